#pragma once

// A race at its busiest, set up directly through the game's own operations, for measuring the
// cost of a race frame: a full road of armed traffic both ways, bonuses, hazards and scenery,
// every projectile slot in flight, an explosion, and the instruments with their figures.

#include <cstdint>

#include "runner/headless_game.h"

namespace velbrix::runner {

// What a staged scene holds.
struct BusyRaceCounts {
  int32_t RoadObjects = 0;
  int32_t Traffic = 0;
  int32_t ArmedTraffic = 0;
  int32_t Oncoming = 0;
  int32_t Bonuses = 0;
  int32_t Projectiles = 0;
  int32_t Exploding = 0;
};

// Stages the busy scene on a booted game: takes it into a race with car 1 when it is not in one
// (or when the last scene ended in a wreck or a dialog), starts level 1 again without its intro,
// and fills the road and the projectile slots. The throttle and the trigger are held.
BusyRaceCounts StageBusyRace(HeadlessGame& game);

// Runs a staged scene through `frames` frames and has every figure the instruments can show
// drawn once in their styles, so that what is made on first use (the glyphs above all) is there
// before frames are measured.
void WarmUpBusyRace(HeadlessGame& game, int32_t frames);

// What is on the road and in flight now.
BusyRaceCounts CountBusyRace(const HeadlessGame& game);

// True while the staged race runs on undisturbed: in the race, no dialog, the car driving.
bool BusyRaceRunning(const HeadlessGame& game);

}  // namespace velbrix::runner
