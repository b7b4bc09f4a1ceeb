#pragma once

// A booted game with the race sprites of the player's side made as the race set-up makes them
// (the car, the projectiles, the flame and muzzle clocks, the wreck explosion), driven move by
// move at 85 frames per second.

#include <string>

#include "car/explosion.h"
#include "car/my_car.h"
#include "race/race.h"
#include "road/bullets.h"
#include "road/wall_sprite.h"
#include "support/game_fixture.h"

namespace velbrix::testing {

class RaceSpritesFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    GameState& s = State();
    s.GameMode = modes::kRace;
    s.FrameInterval = 12;
    s.SpeedFactor = 1.0;
    s.Lives = 4;
    s.Score = 0;
    TRace& race = EmptyRace();
    Car = &race.MakeCar(1);
    Car->ControlsOn = 1;
    Bullets = &race.MakeBullets();
    EngineFire = MakeClock("EngineFire", 6, 50);
    GunFire = MakeClock("GunFire", 7, 55);
    Boom = MakeClock("ExplosionBig", 6, 25);
    race.EngineFire = EngineFire;
    race.GunFire = GunFire;
    race.ExplosionBig = Boom;
    Sound().ClearEvents();
  }

  // The race goes, with its road objects and sprites.
  void TearDown() override {
    Form().Race.reset();
    GameFixture::TearDown();
  }

  // `n` moves of the race sprites, in the order they were made.
  void Move(int n = 1) {
    const int32_t lag = State().FrameInterval;
    for (int i = 0; i < n; ++i) {
      Car->OnMove(lag);
      Bullets->OnMove(lag);
      EngineFire->OnMove(lag);
      GunFire->OnMove(lag);
      Boom->OnMove(lag);
    }
  }

  // A road object of `kind` in road slot `slot`, its top-left corner at (x, y).
  TWallSprite* PutRoadObject(uint8_t kind, int32_t slot, double x, double y) {
    TCourse& road = Race().Course;
    auto* o = new TWallSprite(road, kind, slot);
    o->X = x;
    o->Y = y;
    road.RoadSlots[static_cast<size_t>(slot)] = o;
    road.RoadSlotUsed[static_cast<size_t>(slot)] = 1;
    return o;
  }

  // How often `name` was started since the last ClearEvents.
  int Plays(const std::string& name) {
    int n = 0;
    for (const SoundEvent& e : Sound().Events()) {
      if (e.Name == name && e.What == SoundEvent::Play) ++n;
    }
    return n;
  }

  TMyCarSprite* Car = nullptr;
  TBullets* Bullets = nullptr;
  TExplosion* EngineFire = nullptr;
  TExplosion* GunFire = nullptr;
  TExplosion* Boom = nullptr;

 private:
  TExplosion* MakeClock(const std::string& name, int32_t z, int32_t rate) {
    auto* e = new TExplosion(Form(), name, 400, 300);
    e->SetZ(z);
    e->CycleRate = rate;
    return e;
  }
};

}  // namespace velbrix::testing
