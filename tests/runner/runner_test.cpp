// The runner end to end: the real velbrix-run binary on the generated data.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/png_io.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int Status = -1;
  std::string Output;  // standard output and error
};

RunResult RunRunner(const std::string& args) {
  const std::string command =
      std::string(VELBRIX_RUNNER) + " --data " + VELBRIX_DATA_DIR + " " + args + " 2>&1";
  RunResult r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p))
    r.Output += buf;
  const int status = pclose(p);
  r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The trace as rows of named fields.
std::vector<std::map<std::string, std::string>> ReadTrace(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<std::string> names;
  std::vector<std::map<std::string, std::string>> rows;
  auto split = [](const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string f; std::getline(ss, f, '\t');)
      out.push_back(f);
    if (!s.empty() && s.back() == '\t') out.push_back("");
    return out;
  };
  if (std::getline(in, line)) names = split(line);
  while (std::getline(in, line)) {
    auto fields = split(line);
    std::map<std::string, std::string> row;
    for (size_t i = 0; i < names.size() && i < fields.size(); ++i)
      row[names[i]] = fields[i];
    rows.push_back(row);
  }
  return rows;
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velbrix-runner-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(RunnerTest, TraceShowsTheMeasuredFrameTiming) {
  struct Case {
    int fps, frames;
    int firstMeasured;  // the first frame whose end sees a measured rate
    const char* before;
    const char* after;
  } cases[] = {{85, 200, 85, "11", "12"}, {60, 150, 60, "11", "17"}};
  for (const Case& c : cases) {
    const fs::path trace = dir_ / ("t" + std::to_string(c.fps) + ".tsv");
    const RunResult r = RunRunner("--fps " + std::to_string(c.fps) + " --frames " +
                                  std::to_string(c.frames) + " --trace " + trace.string());
    ASSERT_EQ(r.Status, 0) << r.Output;
    const auto rows = ReadTrace(trace);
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
  const RunResult r = RunRunner("--frames 5 --shot 3:" + shot.string());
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
    const RunResult r = RunRunner(c.args);
    EXPECT_EQ(r.Status, c.status) << c.args << "\n" << r.Output;
    EXPECT_NE(r.Output.find(c.message), std::string::npos) << c.args << "\n" << r.Output;
  }
}

TEST_F(RunnerTest, MissingDataNamesTheFile) {
  const std::string command =
      std::string(VELBRIX_RUNNER) + " --data " + dir_.string() + " --frames 1 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, p))
    out += buf;
  const int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(out.find("Cannot open file \"Data/Res/Res1.dxg\"."), std::string::npos) << out;
}

}  // namespace
