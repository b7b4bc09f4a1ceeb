#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/data_root.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/recording_sound.h"
#include "shell/form.h"

namespace velbrix::runner {

// The whole game on the headless platform, driven frame by frame at a fixed rate: the clock
// moves on by exactly one frame period before each frame, so a run depends only on the seed,
// the frame rate and the input.
class HeadlessGame {
 public:
  struct Options {
    // The folder that holds Data/ (and play.url); empty: the working folder.
    std::string DataDir = "";
    // The data and save folders as the start found them; DataDir's otherwise.
    std::optional<DataRoot> Root = std::nullopt;
    int32_t Fps = 85;
    uint32_t Seed = 0;
    // The real font renderer (slower to start); tests of logic may do without text.
    bool RealText = true;
  };

  explicit HeadlessGame(const Options& options);
  ~HeadlessGame();

  // The start-up sequence, from the data in the data folder.
  void Boot();
  // Hands the pending window events to the game, lets one frame period pass and runs one pass
  // of the idle loop. Returns whether a frame ran.
  bool StepFrame();
  // The shutdown sequence (once).
  void Shutdown();

  int32_t FrameNumber() const { return frame_; }

  ManualClock Clock;
  RecordingSoundDevice Sound{Clock};
  FakeMusicLibrary Music{Clock};
  std::unique_ptr<TextRenderer> Text;
  std::unique_ptr<HeadlessPlatform> Platform;
  std::unique_ptr<TMForm> Form;

 private:
  Options options_;
  int32_t frame_ = 0;
  bool shut_down_ = false;
};

}  // namespace velbrix::runner
