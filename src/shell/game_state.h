#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"
#include "records/high_scores.h"
#include "records/options.h"
#include "road/course.h"
#include "screens/dialogs.h"
#include "screens/screen_state.h"

namespace velbrix {

class TBullets;
class TCaptionSprite;
class TExplosion;
class TMyCarSprite;
class TWallSprite;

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

  // The dialogs' window and the name entry's cursor.
  TCaptionSprite* DialogWindow = nullptr;
  TCaptionSprite* TextCursor = nullptr;

  // Race sprites, from the race set-up to the race end.
  TMyCarSprite* PlayerCar = nullptr;
  TBullets* Bullets = nullptr;
  TExplosion* EngineFire = nullptr;
  TExplosion* GunFire = nullptr;
  TExplosion* ExplosionMicro = nullptr;
  TExplosion* ExplosionBig = nullptr;
  TCaptionSprite* LeftPanel = nullptr;
  TCaptionSprite* RightPanel = nullptr;
  TCaptionSprite* ProgressMarker = nullptr;
  TCaptionSprite* SpeedNeedle = nullptr;
  TCaptionSprite* LifePanel = nullptr;
  TCaptionSprite* EnergyBarSprite = nullptr;
  std::array<TCaptionSprite*, 8> WeaponPanels{};  // 1..7
  int32_t NeedleJitter = 0;
  int32_t NeedleJitterTimer = 0;
  // --- Player car ---
  double WreckCycleLastPos = 0;  // CyclePos of ExplosionBig seen at the car's previous move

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

  // Screen shake.
  uint8_t ShakeActive = 0;
  int32_t ShakeX = 0;
  int32_t ShakeY = 0;
  int32_t ShakeTimer = 0;
  int32_t ShakeSteps = 0;

  // The game.
  int32_t Score = 0;
  int32_t Lives = 0;
  int32_t LivesShown = 0;
  int32_t SelectedCar = 1;
  std::string PlayerName;

  // Race progression.
  int32_t Level = 0;
  int32_t TimeLeft = 0;  // ms
  double FinishLineY = -100.0;

  // The road: slots 1..30 of live road objects, and the course generator's state.
  std::array<TWallSprite*, 31> RoadSlots{};
  std::array<uint8_t, 31> RoadSlotUsed{};
  std::vector<double> SpawnChance = std::vector<double>(SpawnIndexes() + 1);  // 1..SpawnIndexes()
  double BatchDistance = 0;
  int32_t BatchSpawnCount = 0;

  // The game-wide random generator.
  RandomGenerator Rng;
  int32_t Random(int32_t n) { return Rng.Random(n); }
};

}  // namespace velbrix
