#pragma once

// A whole game on the headless platform with the generated data, for tests that drive it
// frame by frame. Each test gets a data folder of its own: the generated pictures, sounds and
// music are linked in and "Data/Save" starts empty, so what one test saves never reaches
// another, even when tests run side by side.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "race/scroll_background.h"
#include "runner/headless_game.h"
#include "support/read_file.h"
#include "support/run_until.h"

namespace velbrix::testing {

class GameFixture : public ::testing::Test {
 protected:
  // Builds the game (not yet started) on a fresh data folder.
  void SetUp() override {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(::testing::TempDir()) / ("velbrix-" + std::to_string(getpid()) + "-" +
                                                info->test_suite_name() + "-" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Data");
    for (const char* sub : {"Res", "Music"}) {
      fs::create_directory_symlink(fs::path(VELBRIX_DATA_DIR) / "Data" / sub,
                                   folder_ / "Data" / sub);
    }
    NewGame();
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(folder_);
  }
  // Text costs time to set up; tests that look at drawn text say so.
  virtual bool RealText() const { return false; }

  // A new game in the same folder, as the next run of the program.
  void Restart() { NewGame(); }

  // Start-up, as the program does it.
  void Boot() { game_->Boot(); }
  // Runs `n` frames (events pushed before are handled first).
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      game_->StepFrame();
  }
  // Runs frames until `holds` is true, at most `maxFrames` of them; see RunUntil.
  ::testing::AssertionResult FramesUntil(const std::function<bool()>& holds, int maxFrames,
                                         const std::string& what) {
    return RunUntil(*game_, holds, maxFrames, what);
  }
  // The main menu once its panels and buttons have slid in.
  ::testing::AssertionResult FramesUntilMenuIsStill() {
    return FramesUntil([this] { return State().MenuSlide == MenuSlideStage::Still; }, 600,
                       "the main menu to slide in");
  }
  void Push(const WindowEvent& e) { game_->Platform->PushEvent(e); }
  InputStates& Held() { return game_->Platform->Keys().Held(); }

  TMForm& Form() { return *game_->Form; }
  GameState& State() { return game_->Form->State; }
  // The race under way; a test that builds the race's parts itself starts with an empty one.
  TRace& Race() { return *game_->Form->Race; }
  TRace& EmptyRace() {
    TMForm& f = Form();
    if (f.Background != nullptr) f.Background->Race = nullptr;
    f.Race = std::make_unique<TRace>(f, f, f.RoadObjectPool);
    if (f.Background != nullptr) f.Background->Race = f.Race.get();
    return *f.Race;
  }
  TCourse& Road() { return Race().Course; }
  HeadlessDisplay& Screen() { return game_->Platform->Screen(); }
  RecordingSoundDevice& Sound() { return game_->Sound; }

  // A path below the data folder, by its path with slashes.
  std::string At(const std::string& path) const { return (folder_ / path).string(); }
  // A file below the data folder, by its path with slashes.
  void WriteFile(const std::string& path, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(At(path)).parent_path());
    std::ofstream(At(path), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& path) const {
    return ::velbrix::testing::ReadFile(At(path));
  }

  // A table that any score above 0 enters, saved as the game saves it; the game is ended, so
  // that the next run (the runner's, say) starts from that table. False when it cannot be saved.
  [[nodiscard]] bool SaveTableAnyScoreEnters() {
    Boot();
    for (int i = 1; i <= 10; ++i)
      State().HighScores[i] = THighScore{"Nobody", 0, 0, 0};
    const bool saved = SaveRecords(Form());
    game_.reset();
    return saved;
  }

  std::unique_ptr<runner::HeadlessGame> game_;
  std::filesystem::path folder_;

 private:
  void NewGame() {
    game_.reset();  // the old game goes before the new one starts in the same folder
    game_ = std::make_unique<runner::HeadlessGame>(runner::HeadlessGame::Options{
        .DataDir = folder_.string(), .Fps = 85, .Seed = 1, .RealText = RealText()});
  }
};

}  // namespace velbrix::testing
