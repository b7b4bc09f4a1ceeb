/*
 * Hands out memory for sprites, each block preceded by a Header that names its pool, so Release
 * needs only the block pointer. Released pool blocks go on an intrusive singly linked free list
 * that Allocate pops first; the first size asked for fixes the pool's block size, and blocks of
 * any other size, or asked for with a null pool, come from the heap with a null Pool in their
 * header. Reserve fills the same free list ahead of time, and the destructor frees what is on it.
 */
#include "sprites/sprite_pool.h"

#include <new>

namespace velbrix {

// In front of every block: the pool it belongs to (null for the heap's).
struct alignas(std::max_align_t) SpritePool::Header {
  SpritePool* Pool;
};

SpritePool::~SpritePool() {
  while (free_ != nullptr) {
    // Each free block sits just after its header, so stepping back one Header gives the address
    // operator new returned.
    FreeBlock* next = free_->Next;
    ::operator delete(reinterpret_cast<Header*>(free_) - 1);
    free_ = next;
  }
}

void* SpritePool::NewBlock(size_t size) {
  // Room for at least the Next link a released block stores in itself: a 4-byte request on a
  // platform with 8-byte pointers gets 8 bytes.
  const size_t room = size < sizeof(FreeBlock) ? sizeof(FreeBlock) : size;
  auto* header = static_cast<Header*>(::operator new(sizeof(Header) + room));
  header->Pool = this;
  return header + 1;
}

void* SpritePool::Allocate(SpritePool* pool, size_t size) {
  if (pool != nullptr && pool->block_size_ == 0) pool->block_size_ = size;
  if (pool == nullptr || size != pool->block_size_) {
    auto* header = static_cast<Header*>(::operator new(sizeof(Header) + size));
    header->Pool = nullptr;
    return header + 1;
  }
  if (pool->free_ != nullptr) {
    FreeBlock* block = pool->free_;
    pool->free_ = block->Next;
    // kept_ counts the blocks on the free list; blocks_ counts every block the pool made, handed
    // out or not.
    --pool->kept_;
    return block;
  }
  void* block = pool->NewBlock(size);
  ++pool->blocks_;
  return block;
}

void SpritePool::Release(void* block) noexcept {
  if (block == nullptr) return;
  Header* header = static_cast<Header*>(block) - 1;
  SpritePool* pool = header->Pool;
  if (pool == nullptr) {
    ::operator delete(header);
    return;
  }
  auto* free = static_cast<FreeBlock*>(block);
  free->Next = pool->free_;
  pool->free_ = free;
  ++pool->kept_;
}

void SpritePool::Reserve(size_t size, size_t count) {
  if (block_size_ == 0) block_size_ = size;
  if (size != block_size_) return;
  // blocks_ includes blocks handed out, so with 3 live, Reserve(size, 8) adds 5.
  while (blocks_ < count) {
    auto* free = static_cast<FreeBlock*>(NewBlock(size));
    ++blocks_;
    free->Next = free_;
    free_ = free;
    ++kept_;
  }
}

}  // namespace velbrix
