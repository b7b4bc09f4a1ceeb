/*
 * Checks how command-line arguments are parsed into a CommandLine and how that line is laid over
 * the settings from the player's file for a single run. Each table case gives either the fields it
 * expects, with unnamed fields left at their defaults, or the start of the error message it must
 * produce.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace velbrix {
namespace {

TEST(CommandLineTest, OptionsAreReadOrRefusedWithTheirName) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;  // empty: accepted
    CommandLine expected;
  };
  // A later option overrides an earlier one, as --window after --fullscreen does; a value may be
  // the next argument or follow an equals sign.
  const Case cases[] = {
      {{}, "", {}},
      {{"--fullscreen"}, "", {.FullScreen = true}},
      {{"--fullscreen", "--window"}, "", {.FullScreen = false}},
      {{"--scale", "integer"}, "", {.Scale = Scaling::Integer}},
      {{"--scale=linear"}, "", {.Scale = Scaling::Linear}},
      {{"--score-server", "https://s.example.org"}, "", {.ScoreServer = "https://s.example.org"}},
      {{"--data", "/tmp/game", "--no-sound", "--no-music"},
       "",
       {.DataDir = "/tmp/game", .NoSound = true, .NoMusic = true}},
      {{"--help"}, "", {.Help = true}},
      {{"--version"}, "", {.Version = true}},
      {{"--scale", "nearest"}, "--scale takes linear or integer, not \"nearest\"", {}},
      {{"--scale"}, "--scale needs a value", {}},
      {{"--score-server", "ftp://x"}, "--score-server takes an http:// or https:// address", {}},
      {{"--data="}, "--data needs a folder", {}},
      {{"--window=1"}, "--window takes no value", {}},
      {{"--fast"}, "unknown option \"--fast\"", {}},
      {{"level3"}, "unknown option \"level3\"", {}},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string error;
    const bool ok = ParseCommandLine(c.args, line, error);
    const std::string what = c.args.empty() ? "(none)" : std::string(c.args[0]);
    // An empty error marks an accepted case, and then every field is compared. For a refused case
    // only the result and the message are checked, and rfind at 0 matches only a prefix, so the
    // expected fields are ignored.
    if (*c.error == '\0') {
      ASSERT_TRUE(ok) << what << ": " << error;
      EXPECT_EQ(line.FullScreen, c.expected.FullScreen) << what;
      EXPECT_EQ(line.Scale, c.expected.Scale) << what;
      EXPECT_EQ(line.ScoreServer, c.expected.ScoreServer) << what;
      EXPECT_EQ(line.DataDir, c.expected.DataDir) << what;
      EXPECT_EQ(line.NoSound, c.expected.NoSound) << what;
      EXPECT_EQ(line.NoMusic, c.expected.NoMusic) << what;
      EXPECT_EQ(line.Help, c.expected.Help) << what;
      EXPECT_EQ(line.Version, c.expected.Version) << what;
    } else {
      EXPECT_FALSE(ok) << what;
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << what << ": " << error;
    }
  }
}

TEST(CommandLineTest, TheCommandLineGoesOverTheFileForOneRun) {
  PlayerSettings file;
  file.Scale = Scaling::Integer;
  file.MusicVolume = 40;
  file.EffectsVolume = 70;
  file.WindowWidth = 1024;
  CommandLine line;
  line.Scale = Scaling::Linear;
  line.ScoreServer = "http://127.0.0.1:8000";
  line.NoSound = true;
  const PlayerSettings run = SettingsForRun(file, line);
  EXPECT_EQ(run.Scale, Scaling::Linear);
  EXPECT_EQ(run.ScoreServer, "http://127.0.0.1:8000");
  // NoSound silences only the effects; the music volume and the window width still come from the
  // file.
  EXPECT_EQ(run.EffectsVolume, 0);
  EXPECT_EQ(run.MusicVolume, 40);
  EXPECT_EQ(run.WindowWidth, 1024);
  // An empty command line changes nothing, so the file's settings come back equal.
  EXPECT_EQ(SettingsForRun(file, CommandLine{}), file);
}

}  // namespace
}  // namespace velbrix
