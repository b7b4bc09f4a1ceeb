#pragma once

#include <cstdint>

#include "sprites/projectile.h"

namespace velbrix {

class TExplosion;

// What the player's car needs of the race it drives in: somewhere to fire into, the road's
// traffic for the mega bomb, the effects it shows, the game's lives and score, and the shake
// and the game-over window after a wreck.
class CarRace {
 public:
  // A shot of the player's: a projectile of `kind` from (x, y) at `heading`, flying at `speed`.
  virtual void Shoot(int32_t heading, Projectile kind, double x, double y, double speed) = 0;
  // The mega bomb: blows up every traffic car on the road, scoring each.
  virtual void BombTraffic() = 0;

  // The car's wreck explosion, and the clocks of its engine flames and muzzle flashes; null
  // while the race has none.
  virtual TExplosion* WreckExplosion() = 0;
  virtual const TExplosion* EngineFlames() const = 0;
  virtual const TExplosion* MuzzleFlashes() const = 0;

  // The car went `step` further: the road counts it towards its next batch of objects.
  virtual void Drove(double step) = 0;

  virtual int32_t Lives() const = 0;
  // A wreck costs a life, while there are any.
  virtual void LoseLife() = 0;
  virtual void AddScore(uint16_t n) = 0;
  // The screen shakes after a heavy crash.
  virtual void StartShake() = 0;
  // The last life is wrecked: the game-over window opens, once.
  virtual void GameOver() = 0;

 protected:
  ~CarRace() = default;
};

}  // namespace velbrix
