#pragma once

#include <cstdint>

namespace velbrix {

// The game-wide pseudo-random generator: one 32-bit seed, a linear congruential step and the
// high half of the 64-bit product as the result. Every random choice of the game comes from one
// instance of it, in a fixed order, so a seed replays a whole game.
class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 0) : seed_(seed) {}

  // A whole number from 0 to n - 1 (0 when n is 0 or less).
  int32_t Random(int32_t n) {
    seed_ = seed_ * 134775813u + 1u;
    if (n <= 0) return 0;
    return static_cast<int32_t>((static_cast<uint64_t>(seed_) * static_cast<uint32_t>(n)) >> 32);
  }

  uint32_t Seed() const { return seed_; }
  void SetSeed(uint32_t seed) { seed_ = seed; }

 private:
  uint32_t seed_;
};

}  // namespace velbrix
