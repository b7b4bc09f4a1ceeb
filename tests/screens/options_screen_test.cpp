/*
 * Tests the options screen opened over a booted main menu: the music and sound switches, the
 * buttons and captions built from the current settings, the screen's complete teardown on close,
 * and the blinking text cursor while the add text is edited. Each test first lets the menu settle
 * through BootToMenu. It then calls the screen's methods directly or sets game state and runs
 * frames, checking the state, the sprite engine and the recorded music and sound events.
 */
#include <gtest/gtest.h>

#include <string>

#include "records/records_fixture.h"
#include "screens/main_menu.h"
#include "screens/menu_button.h"
#include "screens/options_screen.h"
#include "shell/form.h"
#include "sprites/caption_sprite.h"

namespace velbrix {
namespace {

using testing::FreshFolderFixture;

class OptionsScreenTest : public FreshFolderFixture {
 protected:
  // Boots and lets the main menu come in, as a player sees it before the first click.
  void BootToMenu() {
    Boot();
    // An ASSERT inside a helper returns only from the helper, so the calling test carries on after
    // a failure here.
    ASSERT_TRUE(FramesUntilMenuIsStill());
  }
  std::string CaptionImage(int i) {
    return Form().Screens.Get<OptionsScreen>().Caption(i)->Image->Name;
  }
};

TEST_F(OptionsScreenTest, MusicSwitchStopsAndRestartsTheSong) {
  BootToMenu();
  FakeMusicLibrary& music = game_->Music;
  // Switching music off stops and unloads the song. Switching it back on loads the menu song
  // afresh and plays it, giving exactly two events.
  ASSERT_NE(music.PlayingSong(), 0);
  Form().Screens.Get<OptionsScreen>().ToggleMusic();
  EXPECT_EQ(State().MusicOn, 0);
  EXPECT_EQ(music.PlayingSong(), 0);
  EXPECT_EQ(music.LoadedCount(), 0);
  music.ClearEvents();
  Form().Screens.Get<OptionsScreen>().ToggleMusic();
  EXPECT_EQ(State().MusicOn, 1);
  ASSERT_EQ(music.Events().size(), 2u);  // the menu song, loaded and played from its start
  EXPECT_EQ(music.Events()[0].What, FakeMusicLibrary::Event::Load);
  EXPECT_NE(music.Events()[0].Path.find("Menu.xm"), std::string::npos);
  EXPECT_EQ(music.Events()[1].What, FakeMusicLibrary::Event::Play);
}

TEST_F(OptionsScreenTest, SoundSwitchLeavesAPlayingSoundAlone) {
  BootToMenu();
  // Switching sound off stops nothing already playing: no events are recorded and the playing
  // sound goes on.
  Form().Audio.PlaySound("Engine");
  Sound().ClearEvents();
  Form().Screens.Get<OptionsScreen>().ToggleSound();
  EXPECT_EQ(State().SoundOn, 0);
  EXPECT_TRUE(Sound().Events().empty());
  EXPECT_EQ(Sound().PlayingCount(), 1);
  Form().Screens.Get<OptionsScreen>().ToggleSound();
  EXPECT_EQ(State().SoundOn, 1);
}

TEST_F(OptionsScreenTest, ScreenShowsTheSettingsAndGoesAwayWhole) {
  BootToMenu();
  const int32_t before = Form().MDXSpriteEngine.Engine().SpriteTotal;
  struct Case {
    uint8_t fullScreen, music, sound;
    const char* first;
    const char* second;
    const char* third;
  } cases[] = {
      {0, 1, 1, "Options1_1", "Options2_1", "Options3_1"},
      {1, 0, 0, "Options1_2", "Options2_2", "Options3_2"},
  };
  // The two cases flip every switch, so each of the first three captions is checked with both of
  // its images.
  for (const Case& c : cases) {
    State().FullScreen = c.fullScreen;
    State().MusicOn = c.music;
    State().SoundOn = c.sound;
    Form().Screens.At(modes::kOptions).Open();
    EXPECT_EQ(State().GameMode, modes::kOptions);
    EXPECT_EQ(State().Selected, slots::kFullScreen);
    EXPECT_EQ(State().FirstButton, slots::kOptionsFirst);
    EXPECT_EQ(State().LastButton, slots::kOptionsLast);
    EXPECT_EQ(State().ButtonCount, slots::kOptionsLast);
    EXPECT_FALSE(Form().Screens.MainMenu().Caption()->Visible);
    EXPECT_EQ(CaptionImage(1), c.first);
    EXPECT_EQ(CaptionImage(2), c.second);
    EXPECT_EQ(CaptionImage(3), c.third);
    EXPECT_EQ(CaptionImage(4), "Options4");
    for (int i = 0; i < 4; ++i) {
      const TMenuButton* b = State().Buttons[slots::kOptionsFirst + i];
      EXPECT_EQ(b->X, 32);
      // The four option buttons are stacked 50 pixels apart from y = 148.
      EXPECT_EQ(b->Y, 148 + 50 * i);
      EXPECT_EQ(b->ActiveImageName, "OptButton_A");
    }
    EXPECT_EQ(Form().Screens.Get<OptionsScreen>().Panel()->Z(), 2);
    EXPECT_FALSE(Form().Screens.Get<OptionsScreen>().Cursor()->Visible);
    // The captions follow a switch at the next frame.
    State().FullScreen = 1 - c.fullScreen;
    Frames(1);
    EXPECT_EQ(CaptionImage(1), c.fullScreen == 0 ? "Options1_2" : "Options1_1");
    EXPECT_TRUE(State().Buttons[slots::kOptions]->Image->Name == "MM_2_A")
        << "its menu button stays lit";

    // Closing removes every sprite the screen added, empties its slots and stops the timer.
    // EnterMainMenu(false) then restores the menu for the next case.
    Form().Screens.At(modes::kOptions).Close();
    EXPECT_EQ(Form().MDXSpriteEngine.Engine().SpriteTotal, before);
    EXPECT_EQ(Form().Screens.Get<OptionsScreen>().Cursor(), nullptr);
    for (int i = slots::kOptionsFirst; i <= slots::kOptionsLast; ++i)
      EXPECT_EQ(State().Buttons[i], nullptr);
    EXPECT_FALSE(Form().MDXTimer.Enabled());
    Form().EnterMainMenu(false, MenuEntry::Plain);
  }
}

TEST_F(OptionsScreenTest, TextCursorBlinksAfterTheTextWhileEditing) {
  BootToMenu();
  Form().Screens.At(modes::kOptions).Open();
  State().Selected = slots::kAddText;
  Form().Screens.Get<OptionsScreen>().StartTextEditing();
  EXPECT_EQ(State().TextEditing, 1);
  EXPECT_EQ(State().CursorBlink, 500);
  // At 85 frames a second FrameInterval is 12 once the rate is measured; the cursor shows when
  // its first 500 ms have run out and then turns every 500 ms or so.
  int shown = 0, turns = 0;
  bool visible = false;
  // 400 frames at about 12 ms is about 4800 ms. The cursor first shows at 500 ms and turns every
  // 500 ms after that, which gives about 9 turns and about half the frames shown.
  for (int frame = 0; frame < 400; ++frame) {
    Frames(1);
    if (Form().Screens.Get<OptionsScreen>().Cursor()->Visible != visible) {
      visible = Form().Screens.Get<OptionsScreen>().Cursor()->Visible;
      ++turns;
    }
    shown += visible ? 1 : 0;
  }
  EXPECT_GE(turns, 7);
  EXPECT_LE(turns, 9);
  EXPECT_NEAR(shown, 200, 30);
  // The cursor sits just after the text, at x = 225 plus the text's width.
  EXPECT_EQ(Form().Screens.Get<OptionsScreen>().Cursor()->X,
            225 + Form().Text.TextWidthOf(State().AddText));

  // Leaving the field ends the editing and hides the cursor.
  State().Selected = slots::kSound;
  Frames(1);
  EXPECT_EQ(State().TextEditing, 0);
  EXPECT_FALSE(Form().Screens.Get<OptionsScreen>().Cursor()->Visible);
  // StopTextEditing clears TextEditing whether or not the field is still selected.
  Form().Screens.Get<OptionsScreen>().StartTextEditing();
  Form().Screens.Get<OptionsScreen>().StopTextEditing();
  EXPECT_EQ(State().TextEditing, 0);
}

}  // namespace
}  // namespace velbrix
