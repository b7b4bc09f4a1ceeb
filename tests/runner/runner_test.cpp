// The runner end to end: the real velbrix-run binary on the generated data.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/png_io.h"
#include "support/runner_harness.h"

namespace {

namespace fs = std::filesystem;

class RunnerTest : public ::testing::Test {
 protected:
  velbrix::testing::RunnerResult RunRunner(const std::string& args) {
    return folder_.Run("", args);
  }
  velbrix::testing::RunnerFolder folder_;
  const fs::path& dir_ = folder_.Path();
};

TEST_F(RunnerTest, TraceShowsTheMeasuredFrameTiming) {
  struct Case {
    int fps, frames;
    int firstMeasured;  // the first frame whose end sees a measured rate
    const char* before;
    const char* after;
  } cases[] = {{85, 200, 85, "11", "12"}, {60, 150, 60, "11", "17"}};
  for (const Case& c : cases) {
    const auto r =
        RunRunner("--fps " + std::to_string(c.fps) + " --frames " + std::to_string(c.frames));
    ASSERT_EQ(r.Status, 0) << r.Output;
    const auto& rows = r.Trace;
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.frames));
    for (const char* field :
         {"frame", "GameMode", "DialogState", "Selected", "ButtonCount", "FrameRate",
          "FrameInterval", "SpeedFactor", "SpriteTotal", "Sounds"}) {
      EXPECT_EQ(rows[0].count(field), 1u) << field;
    }
    for (int f = 1; f <= c.frames; ++f) {
      const auto& row = rows[f - 1];
      ASSERT_EQ(row.at("frame"), std::to_string(f));
      EXPECT_EQ(row.at("FrameInterval"), f < c.firstMeasured ? c.before : c.after)
          << c.fps << " fps, frame " << f;
      EXPECT_EQ(row.at("GameMode"), "0");
    }
  }
}

TEST_F(RunnerTest, ShotsAreTheSurfaceAsPresented) {
  const fs::path shot = dir_ / "menu.png";
  const auto r = RunRunner("--frames 5 --shot 3:" + shot.string());
  ASSERT_EQ(r.Status, 0) << r.Output;
  std::ifstream in(shot, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  velbrix::RgbImage image;
  std::string error;
  ASSERT_TRUE(velbrix::DecodePng(bytes.data(), bytes.size(), image, error)) << error;
  EXPECT_EQ(image.Width, 800);
  EXPECT_EQ(image.Height, 600);
  // The menu backdrop is on it, not a black screen.
  size_t lit = 0;
  for (uint32_t p : image.Pixels)
    lit += p != 0;
  EXPECT_GT(lit, image.Pixels.size() / 2);
}

TEST_F(RunnerTest, RefusesWhatItCannotUse) {
  const fs::path script = dir_ / "bad.script";
  std::ofstream(script) << "1 hold Up\n2 jump\n";
  struct Case {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"--frobnicate", 2, "unknown option \"--frobnicate\""},
      {"--fps 0", 2, "--fps"},
      {"--shot 3", 2, "--shot"},
      {"--input " + script.string(), 2, "bad.script:2:"},
      {"--input " + (dir_ / "missing.script").string(), 2, "missing.script"},
  };
  for (const Case& c : cases) {
    const auto r = RunRunner(c.args);
    EXPECT_EQ(r.Status, c.status) << c.args << "\n" << r.Output;
    EXPECT_NE(r.Output.find(c.message), std::string::npos) << c.args << "\n" << r.Output;
  }
}

// A settings file that asks for it opens the pause when the window loses the focus in a race;
// without it the race only stands still. A missing file is made with the defaults.
TEST_F(RunnerTest, SettingsFileDecidesWhetherLosingTheFocusPauses) {
  const fs::path settings = dir_ / "settings.ini";
  const std::string script = "20 focus-lost\n22 focus-gained\n";
  struct Case {
    const char* file;  // null: none yet
    const char* dialog;
  } const cases[] = {{nullptr, "1"}, {"pause_on_focus_loss = on\n", "2"}};
  for (const Case& c : cases) {
    fs::remove(settings);
    if (c.file) std::ofstream(settings) << c.file;
    const auto r = folder_.Run(script, "--race 1 --frames 30 --settings " + settings.string());
    ASSERT_EQ(r.Status, 0) << r.Output;
    ASSERT_EQ(r.Trace.size(), 30u);
    EXPECT_EQ(r.Trace[18].at("DialogState"), "1") << "the level's introduction";
    EXPECT_EQ(r.Trace.back().at("DialogState"), c.dialog) << (c.file ? c.file : "no file");
    EXPECT_TRUE(fs::exists(settings));
  }
}

TEST_F(RunnerTest, TheMouseInAResizedWindowPointsAtThePictureUnderIt) {
  // The menu's buttons, pointed at in the window as it is resized: 1000 x 600 puts bars of 100
  // pixels beside the picture, 1600 x 1200 doubles it; then "Start game" is clicked there.
  const auto r = folder_.Run(
      "1 resize 1000 600\n"
      "300 move 770 320\n"  // "Help" at (670, 320) of the picture
      "310 resize 1600 1200\n"
      "320 move 1340 392\n"    // "Options" at (670, 196)
      "330 click 1340 270\n",  // "Start game" at (670, 135)
      "--frames 340");
  ASSERT_EQ(r.Status, 0) << r.Output;
  ASSERT_EQ(r.Trace.size(), 340u);
  EXPECT_EQ(r.Trace[305].at("Selected"), "4");
  EXPECT_EQ(r.Trace[325].at("Selected"), "2");
  EXPECT_EQ(r.Trace[335].at("GameMode"), "8") << "the car selection";
}

TEST_F(RunnerTest, MissingDataNamesTheFile) {
  const fs::path empty = dir_ / "empty";
  fs::create_directories(empty);
  const std::string command =
      std::string(VELBRIX_RUNNER) + " --data " + empty.string() + " --frames 1 2>&1";
  const velbrix::testing::CommandOutput run = velbrix::testing::RunCommand(command);
  ASSERT_TRUE(run.Started);
  const std::string& out = run.Output;
  const int status = run.WaitStatus;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(out.find("Cannot open file \"" + (empty / "Data/Res/Res1.dxg").string() + "\"."),
            std::string::npos)
      << out;
}

}  // namespace
