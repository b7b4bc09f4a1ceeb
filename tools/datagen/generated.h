#pragma once

// What each part of the data generator produces. main.cpp writes it into the game's data files.

#include <cstdint>
#include <string>
#include <vector>

#include "media/picture_item.h"
#include "platform/platform.h"

namespace velbrix::datagen {

// The key colour of generated pictures: pixels of this colour are not drawn.
inline constexpr uint32_t kKeyRgb = 0xFF00FF;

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
