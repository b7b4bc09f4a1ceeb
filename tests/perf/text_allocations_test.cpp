// Drawing text in faces and colours already used takes nothing from the heap.

#include <gtest/gtest.h>

#include <string>

#include "perf/allocation_counter.h"
#include "platform/text/font_text.h"
#include "screens/text_styles.h"

namespace velbrix {
namespace {

// The first pass of frame() is left uncounted, so anything made on the first use of a style or a
// glyph is excluded. The three passes after it must leave the count unchanged.
TEST(TextAllocationTest, WarmDrawingAllocatesNothing) {
  if (!perf::AllocationCounting()) GTEST_SKIP() << "the sanitizers' allocator is not counted";
  FontTextRenderer renderer;
  TextStyles styles{renderer};
  Surface surface(800, 600);
  const std::string score = "1234567890";
  auto frame = [&] {
    for (TextStyle style :
         {TextStyle::Score, TextStyle::Time, TextStyle::Level, TextStyle::BonusSeconds,
          TextStyle::AmmoDigits, TextStyle::Announcement}) {
      styles.SetTextStyle(style);
      styles.DrawTextCentred(surface, score, 65, 183, true, true);
      styles.DrawText(surface, "Level :0123456789", 46, 266, false);
    }
  };
  frame();
  const uint64_t before = perf::AllocationCount();
  // Each repeat draws the same six styles and the same two strings, so a single allocation in any
  // of them fails the equality.
  for (int i = 0; i < 3; ++i)
    frame();
  EXPECT_EQ(perf::AllocationCount(), before);
}

}  // namespace
}  // namespace velbrix
