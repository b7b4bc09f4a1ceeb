#pragma once

// What each part of the data generator produces. main.cpp writes it into the game's data files.

#include <cstdint>
#include <string>
#include <vector>

#include "media/asset_manifest.h"
#include "media/picture_item.h"
#include "platform/platform.h"

namespace velbrix::datagen {

// The key colour of generated pictures: pixels of this colour are not drawn.
inline constexpr uint32_t kKeyRgb = 0xFF00FF;

// Throws when `items` (the `what` pictures) are not exactly the pictures of `needs` with what
// the game needs of each: a name missing, made twice or not in the list, a picture that is not
// a whole number of patterns, too few patterns, a size that does not fit.
void CheckPictures(const std::vector<TPictureCollectionItem>& items,
                   const std::vector<PictureNeed>& needs, const std::string& what);

// Every picture of the menu collection ("Data\Res\Res1.dxg").
std::vector<TPictureCollectionItem> GenerateMenuImages();
// Every picture of the race collection ("Data\Res\Res3.dxg").
std::vector<TPictureCollectionItem> GenerateRaceImages();

struct GeneratedSound {
  std::string Name;
  bool Looped = false;
  int32_t MaxPlayingCount = 0;
  WaveData Wave;
};
// Every sound effect of the sound collection ("Data\Res\Sounds.dxw").
std::vector<GeneratedSound> GenerateSounds();

// The two songs, as complete XM module files.
std::vector<uint8_t> ComposeMenuSong();
std::vector<uint8_t> ComposeRaceSong();

}  // namespace velbrix::datagen
