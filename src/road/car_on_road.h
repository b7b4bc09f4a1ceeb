#pragma once

#include <cstdint>

#include "sprites/projectile.h"
#include "sprites/sprite.h"

namespace velbrix {

// What a road object knows of the player's car and does to it: where it is and how it drives,
// and what hitting a bonus, a hazard, a wall, traffic or a hostile shot does to it. The race
// gives the road its car in this shape.
class CarOnRoad {
 public:
  // The car's sprite: what road objects and shots touch.
  virtual TSprite& Body() = 0;

  // How far the car went this frame; the road scrolls by a quarter of it.
  virtual double Step() const = 0;
  // How far it has driven in the level.
  virtual double Distance() const = 0;
  virtual double Speed() const = 0;
  virtual int32_t Energy() const = 0;
  // On the road, neither wrecked nor past the finish line.
  virtual bool Driving() const = 0;
  virtual bool Wrecked() const = 0;
  // It has crossed the finish line: the road no longer touches it.
  virtual bool OverFinishLine() const = 0;

  // The car picks up a bonus.
  virtual void TakeBonus(Bonus type) = 0;
  // The car slows down to `targetSpeed`.
  virtual void SlowTo(double targetSpeed) = 0;
  // The car skids to one side for `ms`, slowing down to `targetSpeed`.
  virtual void Skid(bool left, double ms, double targetSpeed) = 0;
  // Spikes brake the car down to `targetSpeed` and hold it there for `ms`.
  virtual void Spike(double targetSpeed, double ms) = 0;
  virtual void TakeDamage(int32_t n) = 0;
  virtual void Crash() = 0;
  // Points for something the player destroyed.
  virtual void AddScore(uint16_t n) = 0;

 protected:
  ~CarOnRoad() = default;
};

}  // namespace velbrix
