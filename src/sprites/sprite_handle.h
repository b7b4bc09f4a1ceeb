#pragma once

#include <utility>

#include "core/call_site.h"
#include "sprites/sprite.h"

namespace velbrix {

// The one owner of a sprite in the tree: when the handle dies, or is reset or given another
// sprite, the sprite it holds is freed and leaves the tree. Like FreeSprite, never inside a walk.
template <typename T>
class SpriteHandle {
 public:
  SpriteHandle() = default;
  explicit SpriteHandle(T* sprite) : sprite_(sprite) {}
  ~SpriteHandle() { reset(); }

  SpriteHandle(const SpriteHandle&) = delete;
  SpriteHandle& operator=(const SpriteHandle&) = delete;
  SpriteHandle(SpriteHandle&& other) noexcept : sprite_(std::exchange(other.sprite_, nullptr)) {}
  SpriteHandle& operator=(SpriteHandle&& other) noexcept {
    if (this != &other) {
      reset();
      sprite_ = std::exchange(other.sprite_, nullptr);
    }
    return *this;
  }

  // Frees the sprite held, if any, and holds `sprite` instead.
  void reset(T* sprite = nullptr, CallSite where = CallSite::Here()) {
    T* old = sprite_;
    FreeSprite(old, where);
    sprite_ = sprite;
  }

  T* get() const { return sprite_; }
  T* operator->() const { return sprite_; }
  T& operator*() const { return *sprite_; }
  explicit operator bool() const { return sprite_ != nullptr; }

 private:
  T* sprite_ = nullptr;
};

}  // namespace velbrix
