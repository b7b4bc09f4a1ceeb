// Start-up on damaged copies of the generated data files: each of the three collections and the
// two songs cut short at points spread over its length, and with single bytes flipped. A cut
// file always stops the start with the message of a broken data file; a flipped byte either
// does so or leaves a game that runs. Nothing crashes or hangs, and the real runner exits with a
// failure status and the message.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/errors.h"
#include "runner/headless_game.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;

const char* const kDataFiles[] = {"Data/Res/Res1.dxg", "Data/Res/Res3.dxg", "Data/Res/Sounds.dxw",
                                  "Data/Music/Menu.xm", "Data/Music/Race.xm"};

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Points to cut a file of `size` bytes at: inside the header, then spread over the whole file.
std::vector<size_t> CutPoints(size_t size) {
  std::set<size_t> cuts = {0, 1, 3, 9, 17, 40, 100, 300, size - 1};
  for (size_t k = 1; k < 8; ++k)
    cuts.insert(size * k / 8);
  std::set<size_t> inside;
  for (size_t c : cuts) {
    if (c < size) inside.insert(c);
  }
  return {inside.begin(), inside.end()};
}

class DamagedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(::testing::TempDir()) /
              ("velbrix-damaged-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Data/Res");
    fs::create_directories(folder_ / "Data/Music");
  }
  void TearDown() override {
    fs::current_path(VELBRIX_DATA_DIR);
    fs::remove_all(folder_);
  }

  // The data folder with `file` replaced by `bytes` and the other files as generated.
  void Lay(const std::string& file, const std::vector<uint8_t>& bytes) {
    for (const char* f : kDataFiles) {
      fs::remove(folder_ / f);
      if (f == file) {
        std::ofstream(folder_ / f, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
      } else {
        fs::create_symlink(fs::path(VELBRIX_DATA_DIR) / f, folder_ / f);
      }
    }
  }

  // Starts the game on the folder and, when it starts, runs a few frames of its main menu.
  // Empty when all went well, else the message of the error.
  std::string Start() {
    fs::current_path(folder_);
    runner::HeadlessGame game({.Fps = 85, .Seed = 1, .RealText = false});
    try {
      game.Boot();
      for (int i = 0; i < 20; ++i)
        game.StepFrame();
      game.Shutdown();
    } catch (const GameError& e) {
      return e.what();
    }
    return "";
  }

  fs::path folder_;
};

TEST_F(DamagedDataTest, EveryCutFileStopsTheStartWithItsName) {
  for (const char* file : kDataFiles) {
    const std::vector<uint8_t> whole = ReadBytes(fs::path(VELBRIX_DATA_DIR) / file);
    ASSERT_GT(whole.size(), 1000u) << file;
    for (size_t cut : CutPoints(whole.size())) {
      Lay(file, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
      const std::string error = Start();
      const bool named = error.find("\"" + std::string(file) + "\"") != std::string::npos;
      // A collection cut inside its first three bytes has no header to read.
      const bool header = error == "Invalid stream format" && cut < 3;
      EXPECT_TRUE(named || header) << file << " cut at " << cut << ": \"" << error << "\"";
    }
  }
}

TEST_F(DamagedDataTest, FlippedBytesStopTheStartWithAMessageOrLeaveAGameThatRuns) {
  for (const char* file : kDataFiles) {
    const std::vector<uint8_t> whole = ReadBytes(fs::path(VELBRIX_DATA_DIR) / file);
    int refused = 0;
    for (size_t at : {size_t{0}, size_t{2}, size_t{20}, size_t{64}, whole.size() / 7,
                      whole.size() / 3, whole.size() / 2, whole.size() * 5 / 6, whole.size() - 1}) {
      std::vector<uint8_t> damaged = whole;
      damaged[at] ^= 0xFF;
      Lay(file, damaged);
      const std::string error = Start();
      if (error.empty()) continue;
      ++refused;
      // The file is named, or the header is not one, or a picture or sound the game asks for
      // by name is missing because its name was hit.
      const bool clear = error.find("\"" + std::string(file) + "\"") != std::string::npos ||
                         error == "Invalid stream format" ||
                         (error.find("' not found") != std::string::npos &&
                          (error.rfind("Image '", 0) == 0 || error.rfind("Wave '", 0) == 0));
      EXPECT_TRUE(clear) << file << " flipped at " << at << ": \"" << error << "\"";
    }
    // A flip of the first byte breaks every one of these files.
    EXPECT_GE(refused, 1) << file;
  }
}

TEST_F(DamagedDataTest, RunnerExitsWithAFailureAndTheMessage) {
  for (const char* file : kDataFiles) {
    const std::vector<uint8_t> whole = ReadBytes(fs::path(VELBRIX_DATA_DIR) / file);
    Lay(file,
        std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
    const std::string command = "timeout 120 " + std::string(VELBRIX_RUNNER) + " --data " +
                                folder_.string() + " --frames 30 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p))
      out += buf;
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << file << ": " << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << file << ": " << out;
    EXPECT_EQ(out.rfind("velbrix-run: Damaged file \"" + std::string(file) + "\": ", 0), 0u)
        << file << ": " << out;
  }
}

}  // namespace
}  // namespace velbrix
