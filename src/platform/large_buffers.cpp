#include "platform/large_buffers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace velbrix {

namespace {

// The stretch of the heap below its first whole huge page, taken for the life of the process.
void* heldBelowHugePages = nullptr;

}  // namespace

void PutLargeBuffersOnHugePages() {
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
  // Every block, however large, comes from the one heap (not from a mapping of its own, nor
  // from a heap of each thread's), and freed memory stays in it for reuse.
  constexpr size_t kLargest = size_t{256} << 20;
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargest));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kLargest));
  // The heap grows once by more than start-up needs (the game's data take about 40 MiB
  // decoded), untouched; the whole 2 MiB stretches of it are marked for huge pages before the
  // block goes back to the heap, where the pictures are then made.
  constexpr size_t kReserve = size_t{128} << 20;
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  void* block = std::malloc(kReserve);
  if (block == nullptr) return;
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t begin = (start + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = (start + kReserve) & ~(kHuge - 1);
  if (end <= begin) {
    std::free(block);
    return;
  }
  ::madvise(static_cast<char*>(block) + (begin - start), end - begin, MADV_HUGEPAGE);
  // The stretch below the first whole huge page stays taken, untouched, so that the blocks
  // made next begin on huge pages: the block is cut down to it where it lies, and the rest
  // goes back to the heap. (A new block of that size might come from a free one elsewhere and
  // leave the stretch to the next blocks.)
  constexpr size_t kChunkHeader = 2 * sizeof(size_t);
  if (begin - start > 2 * kChunkHeader) {
    void* held = std::realloc(block, begin - start - kChunkHeader);
    heldBelowHugePages = held != nullptr ? held : block;
    // The compiler must not leave the call out: the block is never used, only kept.
    asm volatile("" : : "r"(heldBelowHugePages) : "memory");
  } else {
    std::free(block);
  }
#endif
}

}  // namespace velbrix
