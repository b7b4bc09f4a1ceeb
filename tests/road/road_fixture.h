#pragma once

// A race in the making for the road's tests: the game booted with its data, a player's car and
// the projectiles in place, and the road pictures replaced by plain blocks of known sizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "car/my_car.h"
#include "race/race.h"
#include "road/bullets.h"
#include "road/course.h"
#include "road/wall_sprite.h"
#include "shell/form.h"
#include "support/game_fixture.h"

namespace velbrix::testing {

// Sizes of the stand-in pictures.
inline constexpr int32_t kPieceSize = 20;  // bonuses, hazards, the wall, scenery
inline constexpr int32_t kBonusPatterns = 4;
inline constexpr int32_t kTrafficWidth = 30;
inline constexpr int32_t kTrafficHeight = 60;
inline constexpr int32_t kSmallBlast = 40;  // "ExplosionSmall", 5 patterns
inline constexpr int32_t kBigBlast = 60;    // "ExplosionBig", 6 patterns
inline constexpr int32_t kBombBlast = 80;   // "BombExplosion", 7 patterns
inline constexpr int32_t kMountSize = 4;

// A picture of `patterns` solid w x h patterns side by side.
inline TPictureCollectionItem Block(const std::string& name, int32_t w, int32_t h,
                                    int32_t patterns = 1, uint32_t colour = 0x808080) {
  TPictureCollectionItem item;
  item.Name = name;
  item.Picture.Width = w * patterns;
  item.Picture.Height = h;
  item.Picture.Pixels.assign(static_cast<size_t>(w) * patterns * h, colour);
  item.PatternWidth = w;
  item.PatternHeight = h;
  return item;
}

// The spawn index that rolls `kind`; 0 when no roll has it.
inline int32_t SpawnIndexOf(uint8_t kind) {
  for (int32_t i = 1; i <= SpawnIndexes(); ++i) {
    if (SpawnIndexKind(i) == kind) return i;
  }
  return 0;
}

class RoadTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    GameState& s = State();
    s.FrameInterval = 12;
    s.SpeedFactor = 1.0;
    TPictureCollection& images = Form().MDXImageList3;
    // A stand-in picture for every kind: bonuses pulse, traffic is bigger than the rest.
    for (const RoadKind& row : kRoadKinds) {
      const std::string name(row.Name);
      if (name.empty()) continue;
      if (row.Animated) {
        images.Add(Block(name, kPieceSize, kPieceSize, kBonusPatterns));
      } else if (row.Traffic) {
        images.Add(Block(name, kTrafficWidth, kTrafficHeight));
      } else {
        images.Add(Block(name, kPieceSize, kPieceSize));
      }
    }
    images.Add(Block("ExplosionSmall", kSmallBlast, kSmallBlast, 5));
    images.Add(Block("ExplosionBig", kBigBlast, kBigBlast, 6));
    images.Add(Block("BombExplosion", kBombBlast, kBombBlast, 7));
    TRace& race = EmptyRace();
    Car = &race.MakeCar(1);
    Bullets = &race.MakeBullets();
    s.Level = 1;
    s.Lives = 4;
    s.SoundOn = 1;
    Sound().ClearEvents();
  }

  void TearDown() override {
    Form().Race.reset();
    GameFixture::TearDown();
  }

  // Spawns one road object of `kind` and returns it, or null when it was not placed.
  TWallSprite* Spawn(uint8_t kind) {
    TCourse& s = Road();
    int32_t slot = 1;
    while (slot <= 30 && s.RoadSlotUsed[slot] != 0)
      ++slot;
    s.SpawnObject(kind);
    return slot <= 30 && s.RoadSlotUsed[slot] == 1 ? s.RoadSlots[slot] : nullptr;
  }

  // Spawns an object of `kind` and puts it at (x, y).
  TWallSprite* SpawnAt(uint8_t kind, double x, double y) {
    TWallSprite* o = Spawn(kind);
    EXPECT_NE(o, nullptr) << "kind " << int{kind};
    if (o != nullptr) {
      o->X = x;
      o->Y = y;
    }
    return o;
  }

  // Spawns an object of `kind` right on the player's car.
  TWallSprite* SpawnOnCar(uint8_t kind) { return SpawnAt(kind, Car->X, Car->Y); }

  int32_t LiveObjects() {
    const auto& used = Road().RoadSlotUsed;
    return static_cast<int32_t>(std::count(used.begin() + 1, used.end(), 1));
  }

  int32_t ActiveBullets() const {
    return static_cast<int32_t>(
        std::count(Bullets->BulletActive.begin() + 1, Bullets->BulletActive.end(), 1));
  }

  bool Played(const std::string& name) {
    for (const SoundEvent& e : Sound().Events()) {
      if (e.Name == name && e.What == SoundEvent::Play) return true;
    }
    return false;
  }

  // A seed whose draw number `position` (from 0) is `value`, all draws taken as Random(n).
  static uint32_t SeedDrawing(int32_t n, int32_t value, int32_t position = 0) {
    for (uint32_t seed = 1;; ++seed) {
      RandomGenerator g(seed);
      for (int32_t i = 0; i < position; ++i)
        g.Random(n);
      if (g.Random(n) == value) return seed;
    }
  }

  // How many draws took the generator from `seed` to its present state.
  int32_t DrawsSince(uint32_t seed) {
    RandomGenerator g(seed);
    for (int32_t draws = 0; draws < 100000; ++draws) {
      if (g.Seed() == State().Rng.Seed()) return draws;
      g.Random(2);
    }
    return -1;
  }

  TMyCarSprite* Car = nullptr;
  TBullets* Bullets = nullptr;
};

}  // namespace velbrix::testing
