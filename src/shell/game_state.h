#pragma once

#include <cstdint>
#include <string>

#include "core/random.h"
#include "records/high_scores.h"
#include "records/options.h"
#include "screens/dialogs.h"
#include "screens/screen_state.h"

namespace velbrix {

// The program-wide game state: one instance, owned by the form, read and written by every
// screen. Nothing of it lives in static storage, so a test can build a fresh game and throw it
// away. The options and the high-score table are the records' own types, which the save files
// are read into and written from; what the screens share with the rest is theirs.
struct GameState : StoredOptions, HighScoreRecords, ScreenState {
  // Timing of the last frame.
  int32_t FrameRate = 0;
  int32_t FrameInterval = 15;
  double SpeedFactor = 1.0;
  int32_t LagCount = 0;

  // Mouse and keyboard.
  int32_t MouseX = 0;
  int32_t MouseY = 0;
  uint8_t PausePressed = 0;
  uint8_t EscPressed = 0;
  uint8_t YesPressed = 0;
  uint8_t NoPressed = 0;
  uint8_t PauseHeld = 0;
  uint8_t EscHeld = 0;
  uint8_t YesHeld = 0;
  uint8_t NoHeld = 0;
  uint8_t CtrlDown = 0;
  // 1 once Enter and Shift have both been seen up in the running race since a dialog last
  // opened or Alt+Enter last switched the display; only then do they set off the mega bomb.
  uint8_t BombKeysReady = 0;

  // The game.
  int32_t Score = 0;
  int32_t Lives = 0;
  int32_t SelectedCar = 1;
  std::string PlayerName;

  // The level reached and its clock; the race itself, with its car and its road, is the
  // form's Race.
  int32_t Level = 0;
  int32_t TimeLeft = 0;  // ms

  // The game-wide random generator.
  RandomGenerator Rng;
  int32_t Random(int32_t n) { return Rng.Random(n); }
};

}  // namespace velbrix
