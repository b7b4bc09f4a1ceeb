#pragma once

#include <cstdint>

#include "car/car_race.h"
#include "sprites/game_services.h"
#include "sprites/image_sprite.h"
#include "sprites/projectile.h"

namespace velbrix {

// Where the car is in its race.
enum class CarStatus : uint8_t {
  Driving = 0,
  Wrecked = 1,
  Finished = 2,  // over the finish line
};

// What the road is doing to the car's handling.
enum class Handling : int32_t {
  Normal = 0,
  Spiked = -5,  // braked down to a crawl for a while
  Slowing = -3,
  SkidLeft = -2,
  SkidRight = 2,
};

// The numbers of the states, for traces.
constexpr int32_t CarStatusNumber(CarStatus status) {
  return static_cast<int32_t>(status);
}
constexpr int32_t HandlingNumber(Handling handling) {
  return static_cast<int32_t>(handling);
}

// A point where projectiles leave the car.
struct TMountPoint {
  double X = 0;
  double Y = 0;
};

// The player's car. It stays on a fixed line near the bottom of the screen and moves only
// sideways; its forward speed scrolls the road, the road objects and the projectiles past it.
// The race set-up makes one per race; the car drives in `race`.
class TMyCarSprite : public TImageSprite {
 public:
  // Builds the car of type `carType` (1..4) from the car-type table.
  TMyCarSprite(GameServices& game, CarRace& race, uint8_t carType);

  uint8_t CarType = 1;
  CarStatus Status = CarStatus::Driving;
  uint8_t Reappeared = 0;
  int32_t WreckCycles = 0;
  // CyclePos of the wreck explosion seen at the car's previous move.
  double WreckCycleLastPos = 0;
  uint8_t Finished = 0;
  uint8_t StoppedAtFinish = 0;
  uint8_t ControlsOn = 0;
  double CentreX = 0;
  double CentreY = 0;
  int32_t Heading = 0;  // 1/256 of a full turn, 0 up the screen, clockwise
  double Speed = 0;
  double SideSpeed = 0;  // negative: to the left
  double Step = 0;       // Speed x SpeedFactor of this frame
  double Distance = 0;   // driven in the level
  double MidX = 0;
  double MidY = 0;
  TMountPoint GunPoint;
  TMountPoint Gun2LeftPoint;
  TMountPoint Gun2RightPoint;
  TMountPoint RocketPoint;
  TMountPoint Rocket2LeftPoint;
  TMountPoint Rocket2RightPoint;
  // Control requests, written by the race frame.
  uint8_t SteerLeft = 0;
  uint8_t SteerRight = 0;
  uint8_t Throttle = 0;
  uint8_t FireHeld = 0;
  uint8_t BombHeld = 0;
  // Weapons (exactly one set) and bonuses.
  uint8_t HasGun = 0;
  uint8_t EngineBoost = 0;
  uint8_t ShieldOn = 0;
  uint8_t HasGun2 = 0;
  uint8_t HasRockets = 0;
  uint8_t HasRockets2 = 0;
  uint8_t HasMegaBomb = 0;
  int32_t EngineTime = 0;  // ms
  int32_t ShieldTime = 0;  // ms
  int32_t Ammo = 0;        // 999 for the machine gun
  int32_t Energy = 0;      // 0..100
  int32_t FireDelay = 0;   // ms
  int32_t FireInterval = 0;
  int32_t BombDelay = 0;
  double Acceleration = 0;
  double Deceleration = 0;
  double Reserve1 = 0;
  double Reserve2 = 0;
  double MaxSpeed = 0;
  Handling HandlingState = Handling::Normal;
  double StateTime = 0;  // ms
  double TargetSpeed = 0;

  // The speed limit without and with the engine bonus.
  static constexpr double kNormalMaxSpeed = 250.0 / 14;
  static constexpr double kBoostMaxSpeed = 300.0 / 14;

  // Speed and steering steps; each does nothing while ControlsOn is 0.
  void Accelerate();
  void Brake();
  void SteerLeftStep();
  void SteerRightStep();
  void SlowDown();

  // What the road does to the handling: slows the car down to `targetSpeed`; a skid to one
  // side for `ms`; spikes that brake it down to `targetSpeed` and hold it there for `ms`.
  void SlowTo(double targetSpeed);
  void Skid(bool left, double ms, double targetSpeed);
  void Spike(double targetSpeed, double ms);

  // One volley of the current weapon.
  void FireWeapons();
  // Blows up every traffic car on the road, scoring each.
  void DetonateMegaBomb();
  // A random x on the road.
  void PlaceRandomly();

  // Bonuses, damage and wrecks.
  void GiveBonus(Bonus type);
  void EndBonus(Bonus type, uint8_t withSound);
  void EndAllBonuses();
  void TickBonuses();
  void TakeDamage(int32_t n);
  void Crash();
  void Respawn();
  void AddScore(uint16_t n);

  // Loads MaxSpeed, Acceleration, Deceleration and the reserves from the table row of
  // `carType`.
  void LoadCarType(uint8_t carType);

  void OnMove(int32_t moveCount) override;
  void OnDraw() override;

 private:
  void UpdateMountPoints();
  // Takes up a weapon: its switch on, its ammunition and how often it fires (ms); the first
  // shot comes after `firstDelay` ms.
  void Arm(uint8_t& weapon, int32_t ammo, int32_t interval, int32_t firstDelay);
  // Puts a weapon down: its switch off, the trigger let go and the ammunition gone; the
  // machine-gun sound stops with the guns and the bomb.
  void Disarm(uint8_t& weapon, bool stopShotSound);
  GameServices& game_;
  CarRace& race_;
};

}  // namespace velbrix
