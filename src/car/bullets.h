#pragma once

#include <array>
#include <cstdint>

#include "sprites/image_sprite.h"

namespace velbrix {

class TMForm;

// Every bullet and rocket of a race, the player's and the hostile ones, in 30 slots. Moves
// them, tests them against the car and the road objects and draws them with their hit blasts.
// The race set-up makes one per race and keeps it in GameState::Bullets.
class TBullets : public TImageSprite {
 public:
  static constexpr int32_t kSlots = 30;

  explicit TBullets(TMForm& form);

  // Slots 1..30; element 0 is unused.
  std::array<double, kSlots + 1> BulletX{};  // after a hit: offset from the target
  std::array<double, kSlots + 1> BulletY{};
  std::array<int32_t, kSlots + 1> BulletKind{};  // 0 twin-gun bullet, 1 rocket, 2 machine gun
  std::array<double, kSlots + 1> BulletSpeed{};  // along y, positive up the screen
  std::array<int32_t, kSlots + 1> BulletAngle{};
  std::array<uint8_t, kSlots + 1> BulletActive{};
  std::array<uint8_t, kSlots + 1> BulletOwner{};  // 0 the player, 1 hostile
  std::array<int32_t, kSlots + 1> BulletHit{};    // 0 flying, -1 the car, 1..30 a road slot
  std::array<double, kSlots + 1> BlastPos{};

  // The damage a projectile of `kind` does.
  static int32_t DamageOf(int32_t kind);

  // Takes the first free slot; with all 30 in use the projectile is dropped.
  void AddBullet(int32_t angle, int32_t kind, double x, double y, double speed, uint8_t owner);
  void RemoveBullet(int32_t i);
  void ClearBullets();
  void SetBulletHit(int32_t i, int32_t target, int32_t dx, int32_t dy);

  void OnMove(int32_t moveCount) override;
  void OnDraw() override;

 private:
  TMForm& form_;
};

}  // namespace velbrix
