#include "records/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "records/records_fixture.h"
#include "records/save_file.h"
#include "shell/form.h"
#include "sprites/caption_sprite.h"

namespace velbrix {
namespace {

using OptionsTest = testing::FreshFolderFixture;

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

}  // namespace
}  // namespace velbrix
