#pragma once

// A whole game on the headless platform with the generated data, for tests that drive it
// frame by frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "runner/headless_game.h"

namespace velbrix::testing {

class GameFixture : public ::testing::Test {
 protected:
  // Builds the game (not yet started): the working folder is the one holding Data/.
  void SetUp() override {
    std::filesystem::current_path(VELBRIX_DATA_DIR);
    game_ = std::make_unique<runner::HeadlessGame>(runner::HeadlessGame::Options{
        .Fps = 85, .Seed = 1, .RealText = RealText()});
  }
  // Text costs time to set up; tests that look at drawn text say so.
  virtual bool RealText() const { return false; }

  // Start-up, as the program does it.
  void Boot() { game_->Boot(); }
  // Runs `n` frames (events pushed before are handled first).
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game_->StepFrame();
  }
  void Push(const WindowEvent& e) { game_->Platform->PushEvent(e); }
  InputStates& Held() { return game_->Platform->Keys().Held(); }

  TMForm& Form() { return *game_->Form; }
  GameState& State() { return game_->Form->State; }
  HeadlessDisplay& Screen() { return game_->Platform->Screen(); }
  RecordingSoundDevice& Sound() { return game_->Sound; }

  std::unique_ptr<runner::HeadlessGame> game_;
};

}  // namespace velbrix::testing
