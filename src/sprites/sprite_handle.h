#pragma once

#include <utility>

#include "core/call_site.h"
#include "sprites/sprite.h"

namespace velbrix {

// The one owner of a sprite in the tree: when the handle dies, or is reset or given another
// sprite, the sprite it holds is freed and leaves the tree. Reads like a pointer to the sprite,
// and is null when there is none. Like FreeSprite, never inside a walk: there the reset fails
// and the handle keeps the sprite it holds.
template <typename T>
class SpriteHandle {
 public:
  SpriteHandle() = default;
  explicit SpriteHandle(T* sprite) : sprite_(sprite) {}
  ~SpriteHandle() { Reset(); }

  SpriteHandle(const SpriteHandle&) = delete;
  SpriteHandle& operator=(const SpriteHandle&) = delete;
  SpriteHandle(SpriteHandle&& other) noexcept : sprite_(std::exchange(other.sprite_, nullptr)) {}
  SpriteHandle& operator=(SpriteHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      sprite_ = std::exchange(other.sprite_, nullptr);
    }
    return *this;
  }

  // Takes `sprite`, freeing the one held before.
  SpriteHandle& operator=(T* sprite) {
    Reset(sprite);
    return *this;
  }

  // Frees the sprite held (if any) and takes `sprite` instead. Inside a walk it fails and keeps
  // the sprite it holds.
  void Reset(T* sprite = nullptr, CallSite where = CallSite::Here()) {
    if (sprite == sprite_) return;
    if (sprite_ != nullptr && sprite_->Root != nullptr)
      RequireOutsideWalk(*sprite_->Root, "a sprite freed", where);
    delete std::exchange(sprite_, sprite);
  }

  T* Get() const { return sprite_; }
  T* operator->() const { return sprite_; }
  T& operator*() const { return *sprite_; }
  operator T*() const { return sprite_; }

 private:
  T* sprite_ = nullptr;
};

}  // namespace velbrix
