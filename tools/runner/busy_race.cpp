#include "runner/busy_race.h"

#include <array>
#include <stdexcept>

#include "car/my_car.h"
#include "road/bullets.h"
#include "road/wall_sprite.h"

namespace velbrix::runner {

namespace {

using namespace road_kinds;

// Traffic models that carry weapons; every car of the scene gets one.
constexpr std::array<int32_t, 14> kArmedModels = {5,  7,  8,  9,  10, 11, 13,
                                                  14, 15, 16, 17, 18, 19, 20};
constexpr int32_t kTrafficCars = 18;
constexpr std::array<uint8_t, 12> kOtherKinds = {kGun,   kEngine,      kShield,       kEnergy,
                                                 kGun2,  kRockets,     kRockets2,     kMegaBomb,
                                                 kCrack, kStonesSmall, kSignLeftBlue, kBushRight};
// The left edges of the eight lanes, as the road places traffic.
constexpr std::array<int32_t, 8> kLaneX = {172, 233, 285, 343, 395, 453, 506, 562};
// Road objects start between these lines: below where new ones appear (220 pixels above the
// screen, the tallest 118 pixels high) and clear of the player's car at the bottom.
constexpr int32_t kTopY = -100;
constexpr int32_t kBottomY = 400;
constexpr int32_t kPlaceStep = 4;
constexpr int32_t kGapX = 4;
constexpr int32_t kGapY = 8;

int32_t FirstFreeSlot(const TCourse& s) {
  for (int32_t i = 1; i < static_cast<int32_t>(s.RoadSlots.size()); ++i) {
    if (s.RoadSlotUsed[static_cast<size_t>(i)] == 0) return i;
  }
  return 0;
}

bool Fits(const TWallSprite& o, double x, int32_t y) {
  return !o.OverlapsRoadObject(o.Slot, x - kGapX, y - kGapY, o.Width + 2 * kGapX,
                               o.Height + 2 * kGapY);
}

// Finds room for the new object: down its own column first, then (for objects on the road)
// down the other lanes. False when the road has no room for it.
bool Place(TWallSprite& o) {
  for (int32_t y = kTopY; y + o.Height <= kBottomY; y += kPlaceStep) {
    if (Fits(o, o.X, y)) {
      o.Y = y;
      return true;
    }
  }
  if (o.Roadside == 1) return false;
  for (const int32_t lane : kLaneX) {
    for (int32_t y = kTopY; y + o.Height <= kBottomY; y += kPlaceStep) {
      if (Fits(o, lane, y)) {
        o.X = lane;
        o.Y = y;
        return true;
      }
    }
  }
  return false;
}

// Makes a road object of `kind` through the course generator's own spawn and moves it to a free
// place on the screen. Null when it found none.
TWallSprite* Put(TMForm& form, uint8_t kind) {
  TCourse& s = form.Race->Course;
  const int32_t slot = FirstFreeSlot(s);
  if (slot == 0) return nullptr;
  s.SpawnObject(kind);
  TWallSprite* o = s.RoadSlots[static_cast<size_t>(slot)];
  if (s.RoadSlotUsed[static_cast<size_t>(slot)] != 1 || o == nullptr) return nullptr;
  if (!Place(*o)) {
    delete o;  // gives its slot back
    return nullptr;
  }
  return o;
}

// Takes the game from wherever it is into a fresh race with car 1.
void EnterRace(TMForm& form) {
  GameState& s = form.State;
  if (s.GameMode == modes::kRace) {
    // Dialogs end first; the game-over one may take the race with it.
    for (int i = 0; i < 4 && s.DialogState != Dialog::None; ++i)
      form.CloseDialog();
    if (s.GameMode == modes::kRace) {
      form.EndRace();
      s.GameMode = modes::kMainMenu;
    } else {
      form.RemoveMainMenu();
    }
  } else if (s.GameMode == modes::kMainMenu) {
    form.RemoveMainMenu();
  } else {
    throw std::logic_error("the busy race starts from the main menu or a race");
  }
  s.SelectedCar = 1;
  form.StartRace();
}

}  // namespace

bool BusyRaceRunning(const HeadlessGame& game) {
  const GameState& s = game.Form->State;
  const TRace* race = game.Form->Race.get();
  return s.GameMode == modes::kRace && s.DialogState == Dialog::None && race != nullptr &&
         race->PlayerCar != nullptr && race->PlayerCar->Status == CarStatus::Driving &&
         race->Bullets != nullptr;
}

BusyRaceCounts StageBusyRace(HeadlessGame& game) {
  TMForm& form = *game.Form;
  GameState& s = form.State;
  if (!BusyRaceRunning(game)) EnterRace(form);
  s.Lives = 4;
  s.Score = 123450;
  // Level 1 again: an empty road, no projectiles, the full clock; then straight on without the
  // level's intro.
  form.StartLevel(1);
  form.CloseDialog();

  TRace& race = *form.Race;
  TMyCarSprite& car = *race.PlayerCar;
  car.Energy = 100;
  car.GiveBonus(Bonus::Engine);  // engine: its seconds on the panel
  car.GiveBonus(Bonus::Shield);  // shield
  car.Speed = car.MaxSpeed;
  car.TargetSpeed = car.MaxSpeed;

  // Armed traffic both ways, then bonuses, hazards and scenery.
  for (int32_t i = 0; i < kTrafficCars; ++i) {
    const int32_t model = kArmedModels[static_cast<size_t>(i) % kArmedModels.size()];
    if (TWallSprite* o = Put(form, TrafficKind(model, i % 2 == 1)))
      o->TurretKind = static_cast<Turret>(1 + i % 4);
  }
  for (const uint8_t kind : kOtherKinds)
    Put(form, kind);
  // Whatever room is left takes scenery.
  for (int i = 0; i < 8 && FirstFreeSlot(race.Course) != 0; ++i)
    Put(form, i % 2 == 0 ? kFenseLeft : kFenseRight);

  // Two wrecks going up in flames.
  int32_t exploding = 0;
  const TCourse& road = race.Course;
  for (size_t i = 1; i < road.RoadSlots.size() && exploding < 2; ++i) {
    TWallSprite* o = road.RoadSlots[i];
    if (road.RoadSlotUsed[i] == 1 && o != nullptr && o->IsTraffic == 1) {
      o->Explode();
      ++exploding;
    }
  }

  // Every projectile slot in flight: the player's bullets and rockets (some turned) going up,
  // hostile ones coming down.
  TBullets& bullets = *race.Bullets;
  bullets.ClearBullets();
  for (int32_t i = 0; i < TBullets::kSlots; ++i) {
    const bool hostile = i % 2 == 1;
    const Projectile kind = static_cast<Projectile>(i % 3);
    const int32_t angle = kind == Projectile::Rocket && !hostile ? (i % 4 == 0 ? 8 : 248) : 0;
    const double x = 180 + (i * 37) % 420;
    const double y = 40 + (i * 53) % 380;
    bullets.AddBullet(angle, kind, x, y, hostile ? -20.0 : car.Speed + 40,
                      hostile ? Shooter::Hostile : Shooter::Player);
  }

  // Full throttle, trigger held.
  InputStates& held = game.Platform->Keys().Held();
  held = InputStates{};
  held[InputState::Up] = true;
  held[InputState::Fire] = true;
  game.Sound.ClearEvents();
  game.Music.ClearEvents();
  return CountBusyRace(game);
}

void WarmUpBusyRace(HeadlessGame& game, int32_t frames) {
  StageBusyRace(game);
  for (int32_t i = 0; i < frames; ++i) {
    game.Sound.ClearEvents();
    game.StepFrame();
  }
  // Level, score, clock, ammunition and bonus seconds.
  TMForm& form = *game.Form;
  for (const TextStyle style : {TextStyle::Score, TextStyle::Time, TextStyle::Level,
                                TextStyle::BonusSeconds, TextStyle::AmmoDigits}) {
    form.Text.SetTextStyle(style);
    form.Text.DrawText(form.DrawSurface(), "0123456789:", 0, 0, false);
  }
}

BusyRaceCounts CountBusyRace(const HeadlessGame& game) {
  BusyRaceCounts c;
  const TRace* race = game.Form->Race.get();
  if (race == nullptr) return c;
  const TCourse& s = race->Course;
  for (size_t i = 1; i < s.RoadSlots.size(); ++i) {
    const TWallSprite* o = s.RoadSlots[i];
    if (s.RoadSlotUsed[i] != 1 || o == nullptr) continue;
    ++c.RoadObjects;
    if (o->Exploding == 1) ++c.Exploding;
    if (o->Kind <= kMegaBomb) ++c.Bonuses;
    if (o->IsTraffic == 1) {
      ++c.Traffic;
      if (o->TurretKind != Turret::None) ++c.ArmedTraffic;
      if (o->SameDirection == 0) ++c.Oncoming;
    }
  }
  if (race->Bullets != nullptr) {
    for (int32_t i = 1; i <= TBullets::kSlots; ++i)
      c.Projectiles += race->Bullets->BulletActive[static_cast<size_t>(i)] == 1 ? 1 : 0;
  }
  return c;
}

}  // namespace velbrix::runner
