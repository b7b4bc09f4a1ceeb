#pragma once

// Counts the heap allocations of this process: every malloc, calloc and realloc, and so every
// operator new, which takes its memory from malloc. Linked only into the programs that measure
// allocations (the allocation test and the benchmarks), never into the game.

#include <cstdint>

namespace velbrix::perf {

// Allocations made so far by any thread.
uint64_t AllocationCount();

// False where another allocator sits in front of the C library's (the sanitizers), so that
// nothing is counted.
bool AllocationCounting();

}  // namespace velbrix::perf
