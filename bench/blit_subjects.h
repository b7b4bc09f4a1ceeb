#pragma once

// The pictures that the blit benchmarks draw, ours and SDL's alike.

#include <cstdint>
#include <memory>
#include <vector>

#include "bench_support.h"

namespace velbrix::bench {

struct Subject {
  const char* Label;
  bool Menu;  // from the menu pictures, else the race pictures
  const char* Image;
  int32_t X;  // where its top left corner goes
  int32_t Y;
};

// A car, a full-screen background and a bullet.
inline constexpr Subject kSubjects[] = {
    {"car", false, "Car1", 371, 380},
    {"background", true, "MMBackground", 0, 0},
    {"bullet", false, "BulletG", 397, 296},
};

// Angles in 1/256 of a turn: none, 22.5, 45 and 90 degrees.
inline constexpr int32_t kAngles[] = {0, 16, 32, 64};

// The picture as both sides see it: colour-keyed, with its 16-bit surface made.
inline const TPictureCollectionItem& Keyed(const Subject& subject) {
  TPictureCollection& pictures = subject.Menu ? MenuPictures() : RacePictures();
  static std::vector<std::unique_ptr<TPictureCollectionItem>> copies;
  for (const auto& copy : copies) {
    if (copy->Name == subject.Image) return *copy;
  }
  auto copy = std::make_unique<TPictureCollectionItem>(FindImage(pictures, subject.Image));
  copy->Transparent = true;
  copy->Restore();
  copies.push_back(std::move(copy));
  return *copies.back();
}

}  // namespace velbrix::bench
