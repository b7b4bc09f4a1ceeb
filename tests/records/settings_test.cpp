/*
 * Tests how player settings are read and written. LoadSettingsFile creates a missing file with the
 * defaults and reads a file into a PlayerSettings. SaveSettingsFile writes exactly the text that
 * SettingsFileText gives, and reading it back restores every field, unknown lines included.
 * ParseSettingsText collects one message per broken line, of the form "name:line: ...", and leaves
 * that key at the value it already had. Loading sends these messages to standard error, which the
 * tests capture. File() and the relative path "Data/Save/settings.ini" name the same file, so
 * tests read it back either way.
 */
#include "records/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/records_fixture.h"
#include "shell/form.h"

namespace velbrix {
namespace {

// The first test shows the folder starts without a settings file: its first load has to create
// one.
class SettingsTest : public testing::FreshFolderFixture {
 protected:
  // The game's own settings file in the test's data folder.
  std::string File() { return Form().Root.Path(kSettingsFile); }
};

TEST_F(SettingsTest, MissingFileIsMadeWithTheDefaultsAndReadsBackTheSame) {
  PlayerSettings read;
  ::testing::internal::CaptureStderr();
  // Loading a missing file succeeds, creates the file and prints nothing, so making the file is
  // not reported as a problem.
  ASSERT_TRUE(LoadSettingsFile(File(), read));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(read, PlayerSettings{});
  // The created file must match SettingsFileText for the defaults, so the loader's writer and the
  // text builder cannot drift apart.
  const std::string text = ReadFile("Data/Save/settings.ini");
  EXPECT_EQ(text, SettingsFileText(PlayerSettings{}));
  // Every key is in the file, with a comment somewhere above it.
  for (const SettingKey& key : SettingKeys())
    EXPECT_NE(text.find("\n" + std::string(key.Key) + " = "), std::string::npos) << key.Key;
  // Only that some "# " exists is checked, not where each comment sits.
  EXPECT_NE(text.find("# "), std::string::npos);

  // The second load reads the file the first one made. Starting from a changed volume shows each
  // value is taken from the file, not kept from the struct passed in.
  PlayerSettings again;
  again.MasterVolume = 3;  // overwritten by the file
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(LoadSettingsFile(File(), again));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(again, PlayerSettings{});
}

TEST_F(SettingsTest, WhatIsSavedIsReadBackUnknownKeysIncluded) {
  PlayerSettings changed;
  changed.WindowWidth = 1600;
  changed.WindowHeight = 1200;
  changed.Scale = Scaling::Integer;
  changed.MasterVolume = 80;
  changed.MusicVolume = 0;
  changed.EffectsVolume = 55;
  changed.ScoreServer = "https://scores.example.org:8443";
  changed.PauseOnFocusLoss = true;
  // UnknownLines holds whole raw lines. Saving writes them as they are, and loading reports their
  // key but keeps them, which is why read must equal changed.
  changed.UnknownLines = {"pad_fire = button 3"};
  // Fire moved to F, Alt+F and the north button; pause with no control at all.
  changed.Controls[Action::Fire] = Binding{{{"F"}, {"F", true}}, {PadButton::North}};
  // An empty Binding must come back empty after the round trip, not as some other set of controls.
  changed.Controls[Action::Pause] = Binding{};
  std::string error;
  ASSERT_TRUE(SaveSettingsFile(File(), changed, error)) << error;

  PlayerSettings read;
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(LoadSettingsFile(File(), read));
  const std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(read, changed);
  // The unknown key is reported, and written back as it was.
  EXPECT_NE(messages.find("unknown key \"pad_fire\"; kept"), std::string::npos) << messages;
  // After the load, the file still holds exactly the text for `changed`, with the unknown line on
  // a line of its own.
  EXPECT_EQ(ReadFile("Data/Save/settings.ini"), SettingsFileText(changed));
  EXPECT_NE(ReadFile("Data/Save/settings.ini").find("\npad_fire = button 3\n"), std::string::npos);
}

TEST_F(SettingsTest, EachBrokenLineIsReportedWithItsNumberAndItsKeyKeepsTheDefault) {
  struct Case {
    const char* text;
    const char* message;  // expected after "file:"
    PlayerSettings expected;
  };
  PlayerSettings wide;
  wide.WindowWidth = 1000;
  PlayerSettings quiet;
  quiet.MusicVolume = 20;
  // Each case yields exactly one problem, and lines before or after the broken one still apply.
  // For example, width 1000 is taken while height 100 is refused, so height stays 600. CRLF line
  // ends parse like LF. For a repeated key, the later value 20 is reported and yet taken.
  const Case cases[] = {
      {"# comment\n\nwindow_width 1000\n", "f:3: \"window_width 1000\" is not \"key = value\"", {}},
      {"window_width = 1000\nwindow_height = 100\n",
       "f:2: \"100\" is no value for window_height; it stays 600", wide},
      {"music_volume = 20\r\neffects_volume = 101\r\n",
       "f:2: \"101\" is no value for effects_volume; it stays 100", quiet},
      {"master_volume = -1\n", "f:1: \"-1\" is no value for master_volume", {}},
      {"master_volume = 50%\n", "f:1: \"50%\" is no value for master_volume", {}},
      {"scaling = nearest\n", "f:1: \"nearest\" is no value for scaling; it stays linear", {}},
      {"\n\n\nscore_server = ftp://x\n", "f:4: \"ftp://x\" is no value for score_server", {}},
      {"pause_on_focus_loss = maybe\n", "f:1: \"maybe\" is no value for pause_on_focus_loss", {}},
      {"music_volume = 20\nmusic_volume = x\n",
       "f:2: \"x\" is no value for music_volume; it stays 20", quiet},
      {"music_volume = 90\nmusic_volume = 20\n", "f:2: \"music_volume\" is given again", quiet},
      {"fire = key:Space, pad:nowhere\n",
       "f:1: \"key:Space, pad:nowhere\" is no value for fire",
       {}},
  };
  for (const Case& c : cases) {
    PlayerSettings s;
    std::vector<std::string> problems;
    // "f" is the name each message starts with, followed by the line number counted from 1.
    ParseSettingsText(c.text, "f", s, problems);
    ASSERT_EQ(problems.size(), 1u) << c.text;
    // rfind(message, 0) == 0 checks only the start, so a message may go on past the expected text.
    EXPECT_EQ(problems[0].rfind(c.message, 0), 0u) << problems[0];
    EXPECT_EQ(s, c.expected) << c.text;
  }

  // Through the file: the message names it on standard error.
  WriteFile("Data/Save/settings.ini", "scaling = integer\nwindow_width = huge\n");
  PlayerSettings s;
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(LoadSettingsFile(File(), s));
  const std::string messages = ::testing::internal::GetCapturedStderr();
  // Through LoadSettingsFile, the name in the message is the full path that File() returns.
  EXPECT_NE(messages.find(File() + ":2: \"huge\""), std::string::npos) << messages;
  EXPECT_EQ(s.Scale, Scaling::Integer);
  EXPECT_EQ(s.WindowWidth, 800);
}

// A file of anybody's bytes: every message about it shows them escaped, so none reaches the
// terminal as a control byte or an escape sequence.
TEST_F(SettingsTest, MessagesShowTheFilesBytesEscaped) {
  // Four crafted lines come first: an unknown key and a scaling value that hold control bytes, a
  // line with no "=", and a binding that ends in a control byte.
  std::string noise =
      "\x1b]0;owned\x07 = 1\nscaling = \x1b[2Jlinear\n\x9b\x1b[31m\nfire = pad:\x1b\n";
  // Then come 4096 bytes from a fixed formula. 7919 is odd, so every 256 consecutive i give each
  // byte value once; for example, i = 0 gives 13 and i = 1 gives 252.
  for (int i = 0; i < 4096; ++i)
    noise += static_cast<char>((i * 7919 + 13) % 256);
  PlayerSettings s;
  std::vector<std::string> problems;
  ParseSettingsText(noise, "f", s, problems);
  // The crafted lines give the first problems, in order; the random tail may add any number more.
  ASSERT_GE(problems.size(), 4u);
  // A byte is shown as a backslash, x and two lower-case hex digits, while printable bytes are
  // shown as they are.
  EXPECT_NE(problems[0].find("unknown key \"\\x1b]0;owned\\x07\""), std::string::npos)
      << problems[0];
  EXPECT_NE(problems[1].find("\"\\x1b[2Jlinear\" is no value for scaling"), std::string::npos)
      << problems[1];
  EXPECT_NE(problems[2].find("\"\\x9b\\x1b[31m\" is not \"key = value\""), std::string::npos)
      << problems[2];
  // No message, including those about the random tail, may hold a byte below 0x20 or the byte
  // 0x7f.
  for (const std::string& p : problems) {
    for (const char c : p) {
      const auto byte = static_cast<unsigned char>(c);
      ASSERT_FALSE(byte < 0x20 || byte == 0x7f) << p;
    }
  }
}

}  // namespace
}  // namespace velbrix
