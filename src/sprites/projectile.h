#pragma once

#include <cstdint>

namespace velbrix {

// What flies: the numbers are the game's own. The player's car and armed traffic both fire them.
enum class Projectile : int32_t {
  TwinGunBullet = 0,
  Rocket = 1,
  MachineGunBullet = 2,
};

}  // namespace velbrix
