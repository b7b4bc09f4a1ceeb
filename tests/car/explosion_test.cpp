/*
 * Tests the explosion and caption sprites in a headless game whose fixture loads small picture
 * strips: "Menu" into both MDXImageList and MDXImageList3, a 201-pixel "Wide" into the first, and
 * a ten-pattern "Boom" into the second. The explosion tests drive OnMove directly and check how
 * far CyclePos moves per call at two frame rates, and that it stays put without a rate. The
 * caption test checks centring and which collection a caption's pictures come from under each game
 * mode and the UseRes3 flag.
 */
#include "car/explosion.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "runner/headless_game.h"

namespace velbrix {
namespace {

// A picture of `patterns` 10 x 10 patterns side by side.
TPictureCollectionItem Strip(const std::string& name, int32_t patterns) {
  TPictureCollectionItem item;
  item.Name = name;
  item.Picture.Width = 10 * patterns;
  item.Picture.Height = 10;
  // One grey value per pixel; Width patterns of 10 columns by 10 rows.
  item.Picture.Pixels.assign(static_cast<size_t>(item.Picture.Width) * 10, 0x808080);
  item.PatternWidth = 10;
  item.PatternHeight = 10;
  return item;
}

class CaptionAndExplosionTest : public ::testing::Test {
 protected:
  CaptionAndExplosionTest() : game_({.RealText = false}) {
    Form().MDXImageList.Add(Strip("Menu", 1));
    TPictureCollectionItem wide = Strip("Wide", 1);
    // An odd width makes the centring land on a half pixel: 400 - 201 / 2 = 299.5.
    wide.Picture.Width = 201;
    wide.PatternWidth = 0;
    wide.Picture.Pixels.resize(201 * 10);
    Form().MDXImageList.Add(wide);
    Form().MDXImageList3.Add(Strip("Menu", 3));  // same name, other collection
    Form().MDXImageList3.Add(Strip("Boom", 10));
  }
  TMForm& Form() { return *game_.Form; }
  runner::HeadlessGame game_;
};

TEST_F(CaptionAndExplosionTest, ExplosionAnimatesAtItsRateWhateverTheFrameRate) {
  struct Case {
    int32_t frameInterval;
    double speedFactor;
    double perFrame;
  } cases[] = {{12, 1.0, 0.25}, {24, 2.0, 0.5}};
  for (const Case& c : cases) {
    Form().State.FrameInterval = c.frameInterval;
    Form().State.SpeedFactor = c.speedFactor;
    auto* boom = new TExplosion(Form(), "Boom", 5, 6);
    EXPECT_FALSE(boom->Visible);
    EXPECT_EQ(boom->Z(), 4);
    EXPECT_EQ(boom->CycleLength, 10);
    boom->CycleRate = 25;
    // The first call sets the speed and leaves CyclePos at 0; the step shows from the second call
    // on.
    boom->OnMove(c.frameInterval);  // takes up its speed: from the next move on
    EXPECT_EQ(boom->CyclePos, 0);
    boom->OnMove(c.frameInterval);
    EXPECT_DOUBLE_EQ(boom->CyclePos, c.perFrame);
    // Back to 0 once the position reaches 9.5 (give or take the rounding of the steps), and
    // never a blank pattern on the way.
    int frames = 1;
    while (boom->CyclePos != 0 && frames < 1000) {
      boom->OnMove(c.frameInterval);
      ++frames;
      EXPECT_LT(boom->Pattern(), 10);
    }
    // 9.5 / 0.25 = 38 moves of 12 ms and 9.5 / 0.5 = 19 moves of 24 ms, 456 ms either way.
    EXPECT_NEAR(frames, 9.5 / c.perFrame, 1) << c.frameInterval;  // the same time at either rate
    delete boom;
  }
}

TEST_F(CaptionAndExplosionTest, ExplosionWithoutRateStandsStill) {
  Form().State.FrameInterval = 12;
  TExplosion boom(Form(), "Boom", 0, 0);
  for (int i = 0; i < 10; ++i)
    boom.OnMove(12);
  // With no CycleRate set, ten moves leave the explosion on its first pattern.
  EXPECT_EQ(boom.CyclePos, 0);
}

TEST_F(CaptionAndExplosionTest, CaptionIsCentredAndTakesItsCollectionFromTheMode) {
  Form().State.GameMode = modes::kMainMenu;
  TCaptionSprite wide(Form(), "Wide");
  // Centred on the 800 x 600 screen's middle: half of 201 is 100.5, half of the 10-pixel height is
  // 5.
  EXPECT_DOUBLE_EQ(wide.X, 400 - 100.5);
  EXPECT_DOUBLE_EQ(wide.Y, 300 - 5);
  EXPECT_EQ(wide.Z(), 3);

  TCaptionSprite menu(Form(), "Menu");
  // In the main menu a caption finds its picture in MDXImageList, even though MDXImageList3 holds
  // one of the same name.
  EXPECT_EQ(menu.Image, Form().MDXImageList.Lookup("Menu"));
  TCaptionSprite forced(Form(), "Menu", true);
  EXPECT_EQ(forced.Image, Form().MDXImageList3.Lookup("Menu"));
  // The third constructor argument takes only the first picture from MDXImageList3; SetImageByName
  // below then finds "Wide", which only MDXImageList holds.
  EXPECT_EQ(forced.UseRes3, 0) << "later pictures still come from the menu pictures";
  forced.SetImageByName("Wide");
  EXPECT_EQ(forced.Width, 201);

  Form().State.GameMode = modes::kRace;
  TCaptionSprite race(Form(), "Menu");
  EXPECT_EQ(race.Image, Form().MDXImageList3.Lookup("Menu"));
  // In a race the caption comes from MDXImageList3, whose "Menu" strip has 3 patterns.
  EXPECT_EQ(race.CycleLength, 3);
  race.UseRes3 = 1;
  // With UseRes3 set the lookup goes to MDXImageList3, which holds no "Wide", and the failure is a
  // GameError.
  EXPECT_THROW(race.SetImageByName("Wide"), GameError) << "not among the race pictures";
}

}  // namespace
}  // namespace velbrix
