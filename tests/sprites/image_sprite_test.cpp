#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/picture_item.h"
#include "sprites/dx_sprite_engine.h"
#include "sprites/image_sprite.h"

namespace velbrix {
namespace {

constexpr uint32_t kKey = 0xFF00FF;  // the picture's see-through colour
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;

// Two 2 x 2 patterns side by side: pattern 0 red with a see-through corner, pattern 1 blue.
TPictureCollectionItem TwoPatternItem() {
  TPictureCollectionItem item;
  item.Name = "Tiny";
  item.PatternWidth = 2;
  item.PatternHeight = 2;
  item.Picture.Width = 4;
  item.Picture.Height = 2;
  item.Picture.Pixels = {kKey, kRed, kBlue, kBlue,  //
                         kRed, kRed, kBlue, kBlue};
  item.Transparent = true;
  item.TransparentColor = RgbToTColor(kKey);
  item.Restore();
  return item;
}

struct AnimationCase {
  bool loops;
  int32_t length;
  double pos, speed;
  int32_t moveCount;
  double expectPos, expectSpeed;
};

TEST(ImageSpriteAnimation, OneStep) {
  const AnimationCase cases[] = {
      // Looping: wrapped into [0, length).
      {true, 4, 3.9, 0.3, 1, 0.2, 0.3},
      {true, 4, 2.0, 1.0, 4, 2.0, 1.0},     // 6 wraps to 2
      {true, 4, 1.0, -0.5, 3, 3.5, -0.5},   // below 0 wraps from the top
      {true, 4, 0.0, 0.05, 12, 0.6, 0.05},  // no wrap needed
      {true, 4, 0.0, 1.0, 4, 0.0, 1.0},     // exactly one round
      {true, 0, 2.5, 1.0, 5, 0.0, 1.0},     // nothing to loop through
      {true, -3, 2.5, 1.0, 5, 0.0, 1.0},
      // One-shot: stops on the last pattern, or on the first when running backwards.
      {false, 5, 3.0, 0.01, 50, 3.5, 0.01},
      {false, 5, 4.9, 0.01, 12, 4.0, 0.0},
      {false, 5, 4.0, 0.0, 12, 4.0, 0.0},
      {false, 5, 1.0, -0.01, 200, 0.0, 0.0},
      {false, 0, 0.0, 0.5, 1, 0.0, 0.0},  // -1 from the end check, then back to 0
  };
  TSpriteEngine engine;
  TImageSprite sprite(&engine);
  for (const AnimationCase& c : cases) {
    sprite.CycleLoops = c.loops;
    sprite.CycleLength = c.length;
    sprite.CyclePos = c.pos;
    sprite.CycleSpeed = c.speed;
    sprite.OnMove(c.moveCount);
    EXPECT_NEAR(sprite.CyclePos, c.expectPos, 1e-9)
        << c.loops << " " << c.length << " " << c.pos << " " << c.speed << " " << c.moveCount;
    EXPECT_EQ(sprite.CycleSpeed, c.expectSpeed) << c.length << " " << c.pos;
  }
}

TEST(ImageSpriteAnimation, OneShotRunsToItsLastPatternAndStops) {
  TSpriteEngine engine;
  auto* sprite = new TImageSprite(&engine);
  sprite->CycleLength = 5;
  sprite->CycleSpeed = 0.01;  // a pattern every 100 ms
  int frames = 0;
  while (sprite->CycleSpeed != 0 && frames < 100) {
    engine.MoveAll(12);
    ++frames;
  }
  EXPECT_EQ(frames, 42);  // 42 x 12 ms = 0.504 s: past the end of pattern 4
  EXPECT_EQ(sprite->CyclePos, 4.0);
  engine.MoveAll(12);
  EXPECT_EQ(sprite->CyclePos, 4.0);
}

TEST(ImageSpriteAnimation, PatternRoundsHalfToEvenFromTheFirst) {
  TSpriteEngine engine;
  TImageSprite sprite(&engine);
  sprite.CycleFirst = 10;
  const struct {
    double pos;
    int32_t pattern;
  } cases[] = {{0, 10}, {0.5, 10}, {1.5, 12}, {2.5, 12}, {2.51, 13}, {3.49, 13}, {-0.5, 10}};
  for (const auto& c : cases) {
    sprite.CyclePos = c.pos;
    EXPECT_EQ(sprite.Pattern(), c.pattern) << c.pos;
  }
}

TEST(ImageSprite, SetImageTakesThePatternSize) {
  const TPictureCollectionItem item = TwoPatternItem();
  TSpriteEngine engine;
  TImageSprite sprite(&engine);
  sprite.SetImage(&item);
  EXPECT_EQ(sprite.Image, &item);
  EXPECT_EQ(sprite.Width, 2);
  EXPECT_EQ(sprite.Height, 2);
  sprite.SetImage(nullptr);
  EXPECT_EQ(sprite.Width, 0);
  EXPECT_EQ(sprite.Height, 0);
}

class ImageSpriteDrawing : public ::testing::Test {
 protected:
  ImageSpriteDrawing() : item_(TwoPatternItem()), screen_(8, 6) {
    screen_.Fill(Rgb565(kGreen));
    display_.DisplayInitialized(&screen_);
    sprite_ = new TImageSprite(&display_.Engine());
    sprite_->SetImage(&item_);
    sprite_->X = 3;
    sprite_->Y = 2;
  }
  // The screen as letters: '.' green, 'R' red, 'B' blue.
  std::vector<std::string> Screen() const {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < screen_.Height(); ++y) {
      std::string row;
      for (int32_t x = 0; x < screen_.Width(); ++x) {
        const uint32_t c = Rgb888(screen_.At(x, y));
        row += c == kGreen ? '.' : c == kRed ? 'R' : c == kBlue ? 'B' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

  TPictureCollectionItem item_;
  Surface screen_;
  TDXSpriteEngine display_;
  TImageSprite* sprite_;
};

TEST_F(ImageSpriteDrawing, DrawsTheCurrentPatternWithItsSeeThroughColour) {
  display_.Draw();
  EXPECT_EQ(display_.Engine().DrawnCount, 1);
  EXPECT_EQ(Screen(), (std::vector<std::string>{"........",  //
                                                "........",  //
                                                "....R...",  //
                                                "...RR...",  //
                                                "........",  //
                                                "........"}));
  sprite_->CyclePos = 1;
  sprite_->X = 6.5;  // rounds to 6, half to even
  sprite_->Y = -1;   // the top row is cut off
  display_.Draw();
  EXPECT_EQ(Screen(), (std::vector<std::string>{"......BB",  //
                                                "........",  //
                                                "....R...",  //
                                                "...RR...",  //
                                                "........",  //
                                                "........"}));
}

TEST_F(ImageSpriteDrawing, PatternsOutsideThePictureDrawNothing) {
  const struct {
    int32_t first;
    double pos;
  } cases[] = {{0, 1.5}, {0, 2}, {-1, 0}, {0, -0.6}, {2, 0}};
  for (const auto& c : cases) {
    sprite_->CycleFirst = c.first;
    sprite_->CyclePos = c.pos;
    display_.Draw();
    // The sprite is on screen, so the hook runs, but there is no such pattern.
    EXPECT_EQ(display_.Engine().DrawnCount, 1) << c.first << " " << c.pos;
    for (const std::string& row : Screen())
      EXPECT_EQ(row, "........") << c.first << " " << c.pos;
  }
}

TEST_F(ImageSpriteDrawing, ThePictureIsCentredInTheSpriteRectangle) {
  // The offset is (sprite size - pattern size) div 2, cut toward zero.
  const struct {
    int32_t width, height;
    const char* row2;
    const char* row3;
  } cases[] = {
      {2, 2, "....R...", "...RR..."},
      {7, 2, "......R.", ".....RR."},  // (7 - 2) div 2 = 2 to the right
      {1, 2, "....R...", "...RR..."},  // (1 - 2) div 2 = 0, not -1
      {6, 2, "......R.", ".....RR."},
  };
  for (const auto& c : cases) {
    screen_.Fill(Rgb565(kGreen));
    sprite_->Width = c.width;
    sprite_->Height = c.height;
    display_.Draw();
    const std::vector<std::string> rows = Screen();
    EXPECT_EQ(rows[2], c.row2) << c.width;
    EXPECT_EQ(rows[3], c.row3) << c.width;
  }
  // Downwards the same way: (5 - 2) div 2 = 1.
  screen_.Fill(Rgb565(kGreen));
  sprite_->Width = 2;
  sprite_->Height = 5;
  sprite_->Y = 0;
  display_.Draw();
  EXPECT_EQ(Screen()[1], "....R...");
  EXPECT_EQ(Screen()[2], "...RR...");
}

TEST_F(ImageSpriteDrawing, NoPictureNoDrawing) {
  sprite_->Image = nullptr;
  display_.Draw();
  EXPECT_EQ(display_.Engine().DrawnCount, 1);
  for (const std::string& row : Screen())
    EXPECT_EQ(row, "........");
}

TEST_F(ImageSpriteDrawing, TheComponentDrawsOnlyWhileTheDisplayIsUp) {
  TSpriteEngine& engine = display_.Engine();
  EXPECT_EQ(engine.ScreenRect, (Rect{0, 0, 8, 6}));
  display_.DisplayFinalized();
  EXPECT_EQ(engine.DrawSurface, nullptr);
  engine.DrawnCount = 7;
  display_.Draw();
  EXPECT_EQ(engine.DrawnCount, 7);  // skipped altogether
  for (const std::string& row : Screen())
    EXPECT_EQ(row, "........");

  display_.DisplayInitialized(&screen_);
  display_.Draw();
  EXPECT_EQ(engine.DrawnCount, 1);
  EXPECT_EQ(Screen()[3], "...RR...");

  // Moving goes through the component too, and runs whether or not the display is up.
  sprite_->CycleLength = 2;
  sprite_->CycleLoops = true;
  sprite_->CycleSpeed = 0.05;
  display_.DisplayFinalized();
  display_.Move(10);
  EXPECT_DOUBLE_EQ(sprite_->CyclePos, 0.5);
}

}  // namespace
}  // namespace velbrix
