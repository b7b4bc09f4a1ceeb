#pragma once

#include <cstdint>
#include <string_view>

#include "media/picture_collection.h"
#include "sprites/sprite.h"

namespace velbrix {

// What the game's sprites ask of the game around them: where they hang in the sprite tree, the
// pictures, the sounds, the timing of the frame and the game's random generator. The form
// provides them; a sprite keeps this and nothing wider.
class GameServices {
 public:
  // The root of the sprite tree that sprites are made under.
  virtual TSpriteEngine& SpriteTree() = 0;

  // The menu pictures and the race pictures; ScreenPictures is the one of the screen that is
  // up, the race's in a race.
  virtual TPictureCollection& MenuPictures() = 0;
  virtual TPictureCollection& RacePictures() = 0;
  virtual bool InRace() const = 0;
  TPictureCollection& ScreenPictures() { return InRace() ? RacePictures() : MenuPictures(); }

  // The sound effects, by name.
  virtual void PlaySound(std::string_view name) = 0;
  virtual void StopSound(std::string_view name) = 0;

  // The last frame's length in milliseconds, and how far the game moved in it against a frame
  // at the nominal rate.
  virtual int32_t FrameInterval() const = 0;
  virtual double SpeedFactor() const = 0;

  // One draw of the game's random generator: 0 .. n-1. Every draw is part of the game's course,
  // so sprites draw in a fixed order.
  virtual int32_t Random(int32_t n) = 0;

 protected:
  ~GameServices() = default;
};

}  // namespace velbrix
