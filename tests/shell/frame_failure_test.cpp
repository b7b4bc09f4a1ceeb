// A frame that fails in the real program: the error reaches the message box, and the
// high-score table and the options are kept on the way out.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/headless/headless_platform.h"
#include "platform/headless/recording_sound.h"
#include "platform/null_devices.h"
#include "shell/application.h"
#include "support/game_fixture.h"

namespace velbrix {
namespace {

// The game fixture gives the data folder; the program itself runs on a platform of its own.
class FrameFailureTest : public testing::GameFixture {};

TEST_F(FrameFailureTest, AFailingFrameKeepsTheTableAndTheOptions) {
  ManualClock clock;
  RecordingSoundDevice sound(clock);
  FakeMusicLibrary music(clock);
  NullTextRenderer text;
  HeadlessPlatform platform(clock, sound, music, text);
  int flips = 0;
  platform.Screen().OnFlip = [&](const Surface&) {
    if (++flips == 100) throw std::runtime_error("the display went away");
  };
  ASSERT_FALSE(std::filesystem::exists(At("Data/Save/hs")));
  try {
    RunGame(platform, DataRoot(folder_.string()));
    FAIL() << "the failure was swallowed";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the display went away");
  }
  // Saved as a pair: the next start keeps this table.
  EXPECT_TRUE(std::filesystem::exists(At("Data/Save/hs")));
  EXPECT_TRUE(std::filesystem::exists(At("Data/Save/options")));
}

TEST_F(FrameFailureTest, OnlyAStateThatCanBeTrustedIsSaved) {
  Boot();
  Frames(5);
  EXPECT_TRUE(RecordsIntact(State()));
  struct Case {
    const char* What;
    void (*Spoil)(GameState&);
  };
  const Case cases[] = {
      {"still starting", [](GameState& s) { s.GameMode = modes::kStartUp; }},
      {"an unknown screen", [](GameState& s) { s.GameMode = 5; }},
      {"an unknown dialog", [](GameState& s) { s.DialogState = static_cast<Dialog>(11); }},
      {"a switch that is not 0 or 1", [](GameState& s) { s.SoundOn = 7; }},
  };
  for (const Case& c : cases) {
    // The buttons have one owner, so the running game's records and screen are copied into a
    // state of their own, which is whole until spoilt.
    GameState spoilt;
    static_cast<StoredOptions&>(spoilt) = State();
    static_cast<HighScoreRecords&>(spoilt) = State();
    spoilt.GameMode = State().GameMode;
    spoilt.DialogState = State().DialogState;
    ASSERT_TRUE(RecordsIntact(spoilt)) << c.What;
    c.Spoil(spoilt);
    EXPECT_FALSE(RecordsIntact(spoilt)) << c.What;
  }
}

}  // namespace
}  // namespace velbrix
