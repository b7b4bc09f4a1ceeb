// The window a settings file asks for, cut down to what the largest screen can show.

#include <gtest/gtest.h>

#include <vector>

#include "platform/window_fit.h"

namespace velbrix {
namespace {

// The largest screen is chosen by area: 1920×1080 = 2073600 beats 1280×1440 = 1843200, so
// 1800×1400 is cut to 1800×1080. A screen of 300×200 gives way to the least size of 320×240, and
// with no screens the size is kept. The returned flag is true just when width or height changed.
TEST(WindowBound, TheWindowFitsTheLargestScreenAndNeverFallsBelowItsLeast) {
  struct Case {
    const char* what;
    std::vector<ScreenArea> screens;
    ScreenArea asked, given;
    bool cut;
  } const cases[] = {
      {"fits", {{1024, 768}}, {800, 600}, {800, 600}, false},
      {"too wide", {{1024, 768}}, {16384, 700}, {1024, 700}, true},
      {"too tall and too wide", {{1024, 768}}, {16384, 16384}, {1024, 768}, true},
      {"the largest of two screens by area",
       {{1920, 1080}, {1280, 1440}},
       {1800, 1400},
       {1800, 1080},
       true},
      {"a screen below the least size", {{300, 200}}, {800, 600}, {320, 240}, true},
      {"no screen known", {}, {16384, 16384}, {16384, 16384}, false},
  };
  for (const Case& c : cases) {
    int32_t width = c.asked.Width, height = c.asked.Height;
    EXPECT_EQ(BoundWindowSize(width, height, c.screens, {320, 240}), c.cut) << c.what;
    EXPECT_EQ(width, c.given.Width) << c.what;
    EXPECT_EQ(height, c.given.Height) << c.what;
  }
}

}  // namespace
}  // namespace velbrix
