#pragma once

#include <cstdint>
#include <string>

#include "core/random.h"

namespace velbrix {

// Screens, as GameMode holds them.
namespace modes {
inline constexpr int32_t kStartUp = -1;
inline constexpr int32_t kMainMenu = 0;
inline constexpr int32_t kRace = 1;
inline constexpr int32_t kOptions = 2;
inline constexpr int32_t kHighScores = 3;
inline constexpr int32_t kHelp = 4;
inline constexpr int32_t kCarSelection = 8;
}  // namespace modes

// The program-wide game state: one instance, owned by the form, read and written by every
// screen. Nothing of it lives in static storage, so a test can build a fresh game and throw it
// away.
struct GameState {
  // Screen and dialog.
  int32_t GameMode = modes::kStartUp;
  uint8_t DialogState = 0;

  // Timing of the last frame.
  int32_t FrameRate = 0;
  int32_t FrameInterval = 15;
  double SpeedFactor = 1.0;
  int32_t LagCount = 0;

  // Buttons.
  int32_t Selected = 0;
  int32_t ButtonCount = 0;
  int32_t FirstButton = 0;
  int32_t LastButton = 0;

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
  uint8_t NavReady = 0;
  uint8_t NavAtEnd = 0;

  // Screen shake.
  uint8_t ShakeActive = 0;
  int32_t ShakeX = 0;
  int32_t ShakeY = 0;
  int32_t ShakeTimer = 0;
  int32_t ShakeSteps = 0;

  // The game.
  int32_t Score = 0;
  int32_t Lives = 0;
  int32_t SelectedCar = 1;
  std::string PlayerName;

  // Options.
  uint8_t FullScreen = 0;
  uint8_t MusicOn = 1;
  uint8_t SoundOn = 1;
  std::string AddText;

  // The game-wide random generator.
  RandomGenerator Rng;
  int32_t Random(int32_t n) { return Rng.Random(n); }
};

}  // namespace velbrix
