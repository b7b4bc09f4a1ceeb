// The runner end to end: the real velbrix-run binary on the generated data.

#include <gtest/gtest.h>

#include <sys/stat.h>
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
  std::ofstream(script) << "1 hold Up\n2 jump \x1b[2J\n";
  const fs::path fifo = dir_ / "fifo.script";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"--frobnicate", 2, "unknown option \"--frobnicate\""},
      {"--fps 0", 2, "--fps"},
      {"--shot 3", 2, "--shot"},
      {"--input " + script.string(), 2,
       "bad.script:2: unknown action \"jump\": \"2 jump \\x1b[2J\""},
      {"--input " + (dir_ / "missing.script").string(), 2, "missing.script"},
      // A script is a regular file of a bounded size, like every file the game reads.
      {"--input /dev/zero", 2, "Cannot open file \"/dev/zero\". Not a regular file"},
      {"--input " + fifo.string(), 2, "fifo.script\". Not a regular file but a FIFO"},
      // A tool makes no settings file of its own: a missing one is a mistake.
      {"--settings " + (dir_ / "no/such/settings.ini").string(), 2,
       "--settings \"" + (dir_ / "no/such/settings.ini").string() + "\": no such file"},
  };
  for (const Case& c : cases) {
    // Each is refused before the game starts; one frame is enough for the rest.
    const auto r = RunRunner("--frames 1 " + c.args);
    EXPECT_EQ(r.Status, c.status) << c.args << "\n" << r.Output;
    EXPECT_NE(r.Output.find(c.message), std::string::npos) << c.args << "\n" << r.Output;
  }
  EXPECT_FALSE(fs::exists(dir_ / "no")) << "nothing is made for a missing settings file";
}

// A picture or a trace that could not be written fails the run, which still plays to its end.
TEST_F(RunnerTest, OutputThatCannotBeWrittenFailsTheRun) {
  struct Case {
    std::string args;
    std::string message;
  } const cases[] = {
      {"--trace /dev/full", "cannot write the trace \"/dev/full\""},
      {"--shot 2:" + (dir_ / "missing/shot.png").string(),
       "cannot write \"" + (dir_ / "missing/shot.png").string() + "\""},
      {"--shot 2:/dev/full/shot.png", "cannot write \"/dev/full/shot.png\""},
  };
  for (const Case& c : cases) {
    const velbrix::testing::CommandOutput run =
        velbrix::testing::RunCommand(std::string(VELBRIX_RUNNER) + " --data " + dir_.string() +
                                     " --frames 5 " + c.args + " 2>&1");
    ASSERT_TRUE(run.Started);
    EXPECT_TRUE(WIFEXITED(run.WaitStatus) && WEXITSTATUS(run.WaitStatus) == 1) << c.args << "\n"
                                                                               << run.Output;
    EXPECT_NE(run.Output.find(c.message), std::string::npos) << c.args << "\n" << run.Output;
  }
}

// Under a file size limit (ulimit -f) a save that does not fit fails as on a full disk: it is
// reported, and the run goes on to its end instead of being ended by SIGXFSZ.
TEST_F(RunnerTest, AFileSizeLimitFailsTheSaveNotTheRun) {
  const velbrix::testing::CommandOutput run =
      velbrix::testing::RunCommand("ulimit -f 0 && " + std::string(VELBRIX_RUNNER) + " --data " +
                                   dir_.string() + " --bot 1 --frames 300 2>&1 >/dev/null");
  ASSERT_TRUE(run.Started);
  ASSERT_TRUE(WIFEXITED(run.WaitStatus)) << run.Output;
  EXPECT_EQ(WEXITSTATUS(run.WaitStatus), 0) << run.Output;
  EXPECT_NE(run.Output.find("\": File too large; the old file is kept"), std::string::npos)
      << run.Output;
  EXPECT_FALSE(fs::exists(dir_ / "Data/Save/hs")) << "no part of a file is left";
}

// A settings file that asks for it opens the pause when the window loses the focus in a race;
// without it the race only stands still.
TEST_F(RunnerTest, SettingsFileDecidesWhetherLosingTheFocusPauses) {
  const fs::path settings = dir_ / "settings.ini";
  const std::string script = "20 focus-lost\n22 focus-gained\n";
  struct Case {
    const char* file;
    const char* dialog;
  } const cases[] = {{"", "1"}, {"pause_on_focus_loss = on\n", "2"}};
  for (const Case& c : cases) {
    std::ofstream(settings) << c.file;
    const auto r = folder_.Run(script, "--race 1 --frames 30 --settings " + settings.string());
    ASSERT_EQ(r.Status, 0) << r.Output;
    ASSERT_EQ(r.Trace.size(), 30u);
    EXPECT_EQ(r.Trace[18].at("DialogState"), "1") << "the level's introduction";
    EXPECT_EQ(r.Trace.back().at("DialogState"), c.dialog) << c.file;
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
