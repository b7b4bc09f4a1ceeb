// Whole games kept byte for byte: a walk through every menu screen, a race to the finish and
// into level 2, a race to game over with the name typed and the result sent, and the random
// player. Each runs through velbrix-run and is compared with the files beside this test: the
// trace, the pictures taken, the save files the game leaves and what reached the score server.
//
// A change that alters the game on purpose regenerates them:
//   VELBRIX_UPDATE_GOLDEN=1 ctest -R Golden      (or scripts/golden.sh)
// and the commit says why they changed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/png_io.h"
#include "support/local_http_server.h"
#include "support/read_file.h"
#include "support/runner_harness.h"

namespace {

namespace fs = std::filesystem;

struct GoldenScenario {
  const char* Name;  // the folder under tests/golden
  const char* Args;  // besides --data, --input, --trace and the pictures
  std::vector<int> Shots;
  bool ScoreServer = false;
};

const GoldenScenario kScenarios[] = {
    {"menu_walk", "--frames 1800", {199, 460, 650, 690, 900, 1290, 1540}},
    {"race_to_level_two", "--seed 0 --frames 5000", {300, 2500, 4700, 4800}},
    {"game_over_and_send", "--seed 0 --fps 25 --frames 10800", {10560, 10630, 10650, 10800}, true},
    {"random_player", "--bot 1 --frames 20000", {7000, 20000}},
};

using velbrix::testing::ReadFile;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool Updating() {
  const char* v = std::getenv("VELBRIX_UPDATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

// Where two texts first part: the line number and both lines, for a message a person can act on.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  for (int line = 1;; ++line) {
    const bool more_e = static_cast<bool>(std::getline(e, le));
    const bool more_a = static_cast<bool>(std::getline(a, la));
    if (!more_e && !more_a) return "they differ only in line endings";
    if (!more_e || !more_a || le != la) {
      return "first difference at line " + std::to_string(line) +
             ":\n  kept: " + (more_e ? le : "(end)") + "\n  now:  " + (more_a ? la : "(end)");
    }
  }
}

// The runner's words, without the lines that measure this machine (memory in use).
std::string StableOutput(const std::string& output) {
  std::istringstream in(output);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("bot: memory", 0) == 0) continue;
    kept += line + "\n";
  }
  return kept;
}

// The request lines that reached the score server; the headers name this run's port.
std::string RequestLines(velbrix::testing::LocalHttpServer& server) {
  std::string lines;
  for (const std::string& request : server.Requests())
    lines += request.substr(0, request.find("\r\n")) + "\n";
  return lines;
}

velbrix::RgbImage DecodeFile(const fs::path& path) {
  const std::string bytes = ReadFile(path);
  velbrix::RgbImage image;
  std::string error;
  if (!velbrix::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image,
                          error)) {
    ADD_FAILURE() << path << ": " << error;
  }
  return image;
}

class GoldenTest : public ::testing::TestWithParam<GoldenScenario> {
 protected:
  // Compares `actual` with the kept file `name`, or keeps it when updating.
  void Check(const fs::path& kept, const std::string& name, const std::string& actual) {
    if (Updating()) {
      WriteFile(kept / name, actual);
      return;
    }
    ASSERT_TRUE(fs::exists(kept / name)) << (kept / name) << " is missing";
    const std::string expected = ReadFile(kept / name);
    EXPECT_TRUE(expected == actual) << name << " changed; " << FirstDifference(expected, actual);
  }

  velbrix::testing::RunnerFolder folder_;
};

TEST_P(GoldenTest, GameIsUnchanged) {
  const GoldenScenario& scenario = GetParam();
  const fs::path kept = fs::path(VELBRIX_GOLDEN_DIR) / scenario.Name;
  const std::string script = ReadFile(kept / "input.script");

  std::string args = scenario.Args;
  for (int frame : scenario.Shots) {
    args += " --shot " + std::to_string(frame) + ":" +
            (folder_.Path() / ("shot-" + std::to_string(frame) + ".png")).string();
  }
  velbrix::testing::LocalHttpServer server;
  if (scenario.ScoreServer) args += " --score-server " + server.Address();

  const auto result = folder_.Run(script, args);
  ASSERT_EQ(result.Status, 0) << result.Output;

  Check(kept, "trace.tsv", folder_.Read("trace.tsv"));
  Check(kept, "output.txt", StableOutput(result.Output));
  Check(kept, "hs", folder_.Read("Data/Save/hs"));
  Check(kept, "options", folder_.Read("Data/Save/options"));
  if (scenario.ScoreServer) Check(kept, "requests.txt", RequestLines(server));

  // The pictures are compared pixel by pixel, so that another PNG encoder changes nothing.
  for (int frame : scenario.Shots) {
    const std::string name = "shot-" + std::to_string(frame) + ".png";
    if (Updating()) {
      fs::copy_file(folder_.Path() / name, kept / name, fs::copy_options::overwrite_existing);
      continue;
    }
    const velbrix::RgbImage expected = DecodeFile(kept / name);
    const velbrix::RgbImage actual = DecodeFile(folder_.Path() / name);
    ASSERT_EQ(expected.Width, actual.Width) << name;
    ASSERT_EQ(expected.Height, actual.Height) << name;
    ASSERT_GT(expected.Width, 0) << name << " cannot be read";
    size_t differing = 0, first = 0;
    for (size_t i = expected.Pixels.size(); i-- > 0;) {
      if (expected.Pixels[i] != actual.Pixels[i]) {
        ++differing;
        first = i;
      }
    }
    const int width = expected.Width;
    EXPECT_EQ(differing, 0u) << name << ": " << differing << " pixels changed, the first at x "
                             << static_cast<int>(first) % width << ", y "
                             << static_cast<int>(first) / width;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GoldenTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<GoldenScenario>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
