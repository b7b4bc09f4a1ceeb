#pragma once

#include <cstdint>

#include "sprites/image_sprite.h"

namespace velbrix {

class TMForm;

// A point where projectiles leave the car.
struct TMountPoint {
  double X = 0;
  double Y = 0;
};

// The player's car. It stays on a fixed line near the bottom of the screen and moves only
// sideways; its forward speed scrolls the road, the road objects and the projectiles past it.
// The race set-up makes one per race and keeps it in GameState::PlayerCar.
class TMyCarSprite : public TImageSprite {
 public:
  // Builds the car of type `carType` (1..4) from the car-type table.
  TMyCarSprite(TMForm& form, uint8_t carType);

  uint8_t CarType = 1;
  uint8_t Status = 0;  // 0 driving, 1 wrecked, 2 finished
  uint8_t Reappeared = 0;
  int32_t WreckCycles = 0;
  uint8_t FinishSpawned = 0;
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
  int32_t HandlingState = 0;  // 0 normal, -5 spiked, -3 slowing, -2 / 2 skidding left / right
  double StateTime = 0;       // ms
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

  // One volley of the current weapon.
  void FireWeapons();
  // Blows up every traffic car on the road, scoring each.
  void DetonateMegaBomb();
  // A random x on the road.
  void PlaceRandomly();

  // Bonuses, damage and wrecks.
  void GiveBonus(int32_t type);
  void EndBonus(int32_t type, uint8_t withSound);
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
  TMForm& form_;
};

}  // namespace velbrix
