#include "records/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "records/records_fixture.h"
#include "records/save_file.h"
#include "screens/menu_button.h"
#include "shell/form.h"
#include "sprites/caption_sprite.h"

namespace velbrix {
namespace {

using testing::FreshFolderFixture;

class OptionsTest : public FreshFolderFixture {
 protected:
  // Boots and lets the main menu come in, as a player sees it before the first click.
  void BootToMenu() {
    Boot();
    Frames(140);
    ASSERT_EQ(State().MenuSlide, MenuSlideStage::Still);
  }
  std::string CaptionImage(int i) { return State().OptionCaptions[i]->Image->Name; }
};

TEST_F(OptionsTest, FileIsReadLineByLineWithDefaultsForWhatIsMissingOrDamaged) {
  const std::string longLine(3000, 'q');
  struct Case {
    const char* what;
    const char* file;  // null: no file
    int fullScreen, music, sound;
    std::string addText, check;
  } cases[] = {
      {"no file", nullptr, 0, 1, 1, "_______", "kept"},
      {"as saved", "0\r\n1\r\n0\r\nab cd\r\n(x y)\r\n", 0, 1, 0, "ab cd", "(x y)"},
      {"any number but 0 switches on", "2\r\n-1\r\n 7 up\r\n\r\n\r\n", 1, 1, 1, "", ""},
      {"missing lines read as 0", "1\r\n", 1, 0, 0, "", ""},
      {"no numbers", "on\r\noff\r\n\r\nt\r\nc\r\n", 0, 1, 1, "t", "c"},
      {"line feeds only", "1\n0\n0\nabc\nxyz", 1, 0, 0, "abc", "xyz"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(At("Data/Save"));
    if (c.file) WriteFile("Data/Save/options", c.file);
    State().HighScoreCheck = "kept";
    ::testing::internal::CaptureStderr();
    Form().LoadOptions();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(State().FullScreen, c.fullScreen) << c.what;
    EXPECT_EQ(State().MusicOn, c.music) << c.what;
    EXPECT_EQ(State().SoundOn, c.sound) << c.what;
    EXPECT_EQ(State().AddText, c.addText) << c.what;
    EXPECT_EQ(State().HighScoreCheck, c.check) << c.what;
  }
  // Damage that cannot be read as a value: each falls back alone.
  WriteFile("Data/Save/options", longLine + "\r\n0\r\n1\r\n" + longLine + "\r\n" + longLine);
  ::testing::internal::CaptureStderr();
  Form().LoadOptions();
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(State().FullScreen, 0);
  EXPECT_EQ(State().MusicOn, 0);
  EXPECT_EQ(State().AddText, "_______");
  EXPECT_EQ(State().HighScoreCheck, "");
  EXPECT_NE(warnings.find("Data/Save/options, line 4: the line is too long"), std::string::npos)
      << warnings;
  // The longest text that is taken comes back whole, before CR LF, before LF or at the end of
  // the file.
  const std::string longest(kMaxSaveLineLength, 'r');
  for (const char* end : {"\r\n", "\n", ""}) {
    WriteFile("Data/Save/options", "0\r\n1\r\n1\r\n" + longest + "\r\n" + longest + end);
    Form().LoadOptions();
    EXPECT_EQ(State().AddText, longest);
    EXPECT_EQ(State().HighScoreCheck, longest)
        << "ended by " << std::string(end).size() << " bytes";
  }
  // A folder where the file should be counts as no file.
  std::filesystem::remove_all(At("Data/Save"));
  std::filesystem::create_directories(At("Data/Save/options"));
  State().MusicOn = 0;
  Form().LoadOptions();
  EXPECT_EQ(State().MusicOn, 1);
}

TEST_F(OptionsTest, SavedFileHasFiveLinesWithTheTableCheck) {
  // A first line of 2 gives full screen and goes back to the file as 1.
  WriteFile("Data/Save/options", "2\r\n0\r\n1\r\nabc\r\n\r\n");
  Boot();
  EXPECT_EQ(State().FullScreen, 1);
  Form().SaveOptions();
  EXPECT_EQ(ReadFile("Data/Save/options"),
            "1\r\n0\r\n1\r\nabc\r\n" + Form().ComputeHighScoreCheck() + "\r\n");

  // "Yes" in the exit dialog saves and ends the program.
  State().AddText = "bye";
  Form().SaveOptionsAndQuit();
  EXPECT_TRUE(Form().Terminated());
  EXPECT_NE(ReadFile("Data/Save/options").find("\r\nbye\r\n"), std::string::npos);
}

TEST_F(OptionsTest, MusicSwitchStopsAndRestartsTheSong) {
  BootToMenu();
  FakeMusicLibrary& music = game_->Music;
  ASSERT_NE(music.PlayingSong(), 0);
  Form().ToggleMusic();
  EXPECT_EQ(State().MusicOn, 0);
  EXPECT_EQ(music.PlayingSong(), 0);
  EXPECT_EQ(music.LoadedCount(), 0);
  music.ClearEvents();
  Form().ToggleMusic();
  EXPECT_EQ(State().MusicOn, 1);
  ASSERT_EQ(music.Events().size(), 2u);  // the menu song, loaded and played from its start
  EXPECT_EQ(music.Events()[0].What, FakeMusicLibrary::Event::Load);
  EXPECT_NE(music.Events()[0].Path.find("Menu.xm"), std::string::npos);
  EXPECT_EQ(music.Events()[1].What, FakeMusicLibrary::Event::Play);
}

TEST_F(OptionsTest, SoundSwitchLeavesAPlayingSoundAlone) {
  BootToMenu();
  Form().Audio.PlaySound("Engine");
  Sound().ClearEvents();
  Form().ToggleSound();
  EXPECT_EQ(State().SoundOn, 0);
  EXPECT_TRUE(Sound().Events().empty());
  EXPECT_EQ(Sound().PlayingCount(), 1);
  Form().ToggleSound();
  EXPECT_EQ(State().SoundOn, 1);
}

TEST_F(OptionsTest, ScreenShowsTheSettingsAndGoesAwayWhole) {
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
  for (const Case& c : cases) {
    State().FullScreen = c.fullScreen;
    State().MusicOn = c.music;
    State().SoundOn = c.sound;
    Form().ShowOptionsScreen();
    EXPECT_EQ(State().GameMode, modes::kOptions);
    EXPECT_EQ(State().Selected, slots::kFullScreen);
    EXPECT_EQ(State().FirstButton, slots::kOptionsFirst);
    EXPECT_EQ(State().LastButton, slots::kOptionsLast);
    EXPECT_EQ(State().ButtonCount, slots::kOptionsLast);
    EXPECT_FALSE(State().MenuCaption->Visible);
    EXPECT_EQ(CaptionImage(1), c.first);
    EXPECT_EQ(CaptionImage(2), c.second);
    EXPECT_EQ(CaptionImage(3), c.third);
    EXPECT_EQ(CaptionImage(4), "Options4");
    for (int i = 0; i < 4; ++i) {
      const TMenuButton* b = State().Buttons[slots::kOptionsFirst + i];
      EXPECT_EQ(b->X, 32);
      EXPECT_EQ(b->Y, 148 + 50 * i);
      EXPECT_EQ(b->ActiveImageName, "OptButton_A");
    }
    EXPECT_EQ(State().ScreenPanel->Z(), 2);
    EXPECT_FALSE(State().TextCursor->Visible);
    // The captions follow a switch at the next frame.
    State().FullScreen = 1 - c.fullScreen;
    Frames(1);
    EXPECT_EQ(CaptionImage(1), c.fullScreen == 0 ? "Options1_2" : "Options1_1");
    EXPECT_TRUE(State().Buttons[slots::kOptions]->Image->Name == "MM_2_A")
        << "its menu button stays lit";

    Form().CloseOptionsScreen();
    EXPECT_EQ(Form().MDXSpriteEngine.Engine().SpriteTotal, before);
    EXPECT_EQ(State().TextCursor, nullptr);
    for (int i = slots::kOptionsFirst; i <= slots::kOptionsLast; ++i)
      EXPECT_EQ(State().Buttons[i], nullptr);
    EXPECT_FALSE(Form().MDXTimer.Enabled());
    Form().EnterMainMenu(false, MenuEntry::Plain);
  }
}

TEST_F(OptionsTest, TextCursorBlinksAfterTheTextWhileEditing) {
  BootToMenu();
  Form().ShowOptionsScreen();
  State().Selected = slots::kAddText;
  Form().StartTextEditing();
  EXPECT_EQ(State().TextEditing, 1);
  EXPECT_EQ(State().CursorBlink, 500);
  // At 85 frames a second FrameInterval is 12 once the rate is measured; the cursor shows when
  // its first 500 ms have run out and then turns every 500 ms or so.
  int shown = 0, turns = 0;
  bool visible = false;
  for (int frame = 0; frame < 400; ++frame) {
    Frames(1);
    if (State().TextCursor->Visible != visible) {
      visible = State().TextCursor->Visible;
      ++turns;
    }
    shown += visible ? 1 : 0;
  }
  EXPECT_GE(turns, 7);
  EXPECT_LE(turns, 9);
  EXPECT_NEAR(shown, 200, 30);
  EXPECT_EQ(State().TextCursor->X, 225 + Form().Text.TextWidthOf(State().AddText));

  // Leaving the field ends the editing and hides the cursor.
  State().Selected = slots::kSound;
  Frames(1);
  EXPECT_EQ(State().TextEditing, 0);
  EXPECT_FALSE(State().TextCursor->Visible);
  Form().StartTextEditing();
  Form().StopTextEditing();
  EXPECT_EQ(State().TextEditing, 0);
}

}  // namespace
}  // namespace velbrix
