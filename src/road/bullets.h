#pragma once

#include <array>
#include <cstdint>

#include "sprites/image_sprite.h"
#include "sprites/projectile.h"

namespace velbrix {

class TCourse;

// Who fired it: the player's fire hits road objects, hostile fire the car.
enum class Shooter : uint8_t {
  Player = 0,
  Hostile = 1,
};

// Every bullet and rocket of a race, the player's and the hostile ones, in 30 slots. Moves
// them, tests them against the car and the road objects of `course` and draws them with their
// hit blasts. The race set-up makes one per race.
class TBullets : public TImageSprite {
 public:
  static constexpr int32_t kSlots = 30;

  explicit TBullets(TCourse& course);

  // Slots 1..30; element 0 is unused.
  std::array<double, kSlots + 1> BulletX{};  // after a hit: offset from the target
  std::array<double, kSlots + 1> BulletY{};
  std::array<Projectile, kSlots + 1> BulletKind{};
  std::array<double, kSlots + 1> BulletSpeed{};  // along y, positive up the screen
  std::array<int32_t, kSlots + 1> BulletAngle{};
  std::array<uint8_t, kSlots + 1> BulletActive{};
  std::array<Shooter, kSlots + 1> BulletOwner{};
  std::array<int32_t, kSlots + 1> BulletHit{};  // 0 flying, -1 the car, 1..30 a road slot
  std::array<double, kSlots + 1> BlastPos{};

  // The damage a projectile of `kind` does.
  static int32_t DamageOf(Projectile kind);

  // Takes the first free slot; with all 30 in use the projectile is dropped.
  void AddBullet(int32_t angle, Projectile kind, double x, double y, double speed, Shooter owner);
  void RemoveBullet(int32_t i);
  void ClearBullets();
  void SetBulletHit(int32_t i, int32_t target, int32_t dx, int32_t dy);

  void OnMove(int32_t moveCount) override;
  void OnDraw() override;

 private:
  TCourse& course_;
};

}  // namespace velbrix
