#pragma once

#include <cstdint>

namespace velbrix {

// What flies: the numbers are the game's own. The player's car and armed traffic both fire them.
enum class Projectile : int32_t {
  TwinGunBullet = 0,
  Rocket = 1,
  MachineGunBullet = 2,
};

// The bonuses the car can be given; a bonus object on the road gives one of them.
enum class Bonus : int32_t {
  Gun = 0,  // the machine gun, which the car falls back to
  Engine = 1,
  Shield = 2,
  Gun2 = 3,
  Rockets = 4,
  Rockets2 = 5,
  MegaBomb = 6,
  Energy = 7,
};

}  // namespace velbrix
