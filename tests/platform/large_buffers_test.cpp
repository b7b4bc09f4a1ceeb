// The heap set up for huge pages: a large block made afterwards lies in memory the system may
// back with huge pages, as the pictures decoded at start-up do. Run in a child process, since it
// changes the heap for good.

#include "platform/large_buffers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "support/child_probe.h"

namespace velbrix {
namespace {

using namespace std::chrono_literals;

// Whether a sanitizer has put a heap of its own in place of the C library's.
constexpr bool kSanitizerHeap =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

bool HugePagesOffOrUnknown() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string line;
  return !std::getline(in, line) || line.find("[never]") != std::string::npos;
}

// Whether the mapping that holds `address` may have huge pages ("1" or "0", the THPeligible
// line of /proc/self/smaps); "none" when no mapping holds it.
std::string EligibilityOf(const void* address) {
  const auto where = reinterpret_cast<uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    uintptr_t from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " ", &from, &to) == 2 &&
        line.find(':') > line.find(' ')) {
      inside = from <= where && where < to;
      continue;
    }
    int eligible = 0;
    if (inside && std::sscanf(line.c_str(), "THPeligible: %d", &eligible) == 1) {
      return std::to_string(eligible);
    }
  }
  return "none";
}

TEST(LargeBuffers, ABlockMadeAfterwardsMayLieOnHugePages) {
  if (kSanitizerHeap) GTEST_SKIP() << "the sanitizer brings a heap of its own";
  if (HugePagesOffOrUnknown()) GTEST_SKIP() << "transparent huge pages are off here";
  const testing::ProbeResult r = testing::Probe(20s, []() -> std::string {
    PutLargeBuffersOnHugePages();
    // The size of the largest decoded picture, and a small block made just before it.
    void* small = std::malloc(64);
    void* large = std::malloc(size_t{800} * 600 * 4);
    std::memset(large, 1, size_t{800} * 600 * 4);
    // Asked of its middle: in a child forked from the tests, the heap grown after the fork is
    // a mapping apart from the heap the parent had, and the block's first bytes may lie in the
    // last few pages of that, too little for a huge page.
    std::string said = EligibilityOf(static_cast<char*>(large) + size_t{800} * 600 * 2);
    std::free(large);
    std::free(small);
    return said;
  });
  ASSERT_TRUE(r.Finished) << r.Errors;
  EXPECT_EQ(r.Output, "1");
}

}  // namespace
}  // namespace velbrix
