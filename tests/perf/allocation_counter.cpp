/*
 * Counts heap allocations by defining malloc, calloc and realloc in this program. Each wrapper
 * bumps one shared atomic counter and then hands the call to the C library's own entry point of
 * the same kind. AllocationCount reads the counter, and AllocationCounting says whether the
 * wrappers were built. Under the address or thread sanitizer the wrappers are left out, so nothing
 * in this file raises the count and AllocationCounting returns false.
 */
#include "perf/allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC marks sanitizer builds with these macros. Clang reports them through __has_feature instead,
// checked below.
#define VELBRIX_NO_ALLOCATION_COUNT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELBRIX_NO_ALLOCATION_COUNT 1
#endif
#endif

namespace {
// Relaxed order is enough here, because the value is only a tally read for totals and orders no
// other memory.
std::atomic<uint64_t> allocations{0};
}  // namespace

#ifndef VELBRIX_NO_ALLOCATION_COUNT
// The C library's own allocator, under the names it exports for programs that wrap it.
extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* p, size_t size) noexcept;

void* malloc(size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
}
#endif

namespace velbrix::perf {

uint64_t AllocationCount() {
  return allocations.load(std::memory_order_relaxed);
}

bool AllocationCounting() {
#ifdef VELBRIX_NO_ALLOCATION_COUNT
  return false;
#else
  return true;
#endif
}

}  // namespace velbrix::perf
