#pragma once

#include <cstddef>

namespace velbrix {

// Memory for sprites that come and go all the time (the road objects): a block given back is
// kept and handed out again, so that once as many have lived at a time as ever will, making
// and freeing them takes nothing from the heap. Blocks carry their pool, so that a plain
// `delete` finds its way back; blocks of another size than the pool's, and blocks asked for
// without a pool, come from the heap and go back there.
//
// The pool must outlive every block it handed out.
class SpritePool {
 public:
  SpritePool() = default;
  ~SpritePool();
  SpritePool(const SpritePool&) = delete;
  SpritePool& operator=(const SpritePool&) = delete;

  // A block of `size` bytes from `pool`, or from the heap when `pool` is null. Throws
  // std::bad_alloc like operator new.
  static void* Allocate(SpritePool* pool, size_t size);
  // Gives a block from Allocate back to where it came from (null does nothing).
  static void Release(void* block) noexcept;

  // Makes sure the pool owns at least `count` blocks of `size` bytes, so that that many can
  // live at once without the heap. Does nothing when the pool already keeps another size.
  void Reserve(size_t size, size_t count);

  // Blocks the pool owns, handed out or waiting to be.
  size_t Blocks() const { return blocks_; }
  // Blocks waiting to be handed out again.
  size_t KeptBlocks() const { return kept_; }

 private:
  struct Header;
  struct FreeBlock {
    FreeBlock* Next;
  };
  void* NewBlock(size_t size);

  FreeBlock* free_ = nullptr;
  size_t block_size_ = 0;  // set by the first block; 0 before
  size_t blocks_ = 0;
  size_t kept_ = 0;
};

}  // namespace velbrix
