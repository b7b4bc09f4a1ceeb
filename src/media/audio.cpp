#include "media/audio.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/errors.h"
#include "media/module_check.h"
#include "media/wave_collection.h"

namespace velbrix {

GameAudio::GameAudio(Switches switches, TWaveCollection& waves, MusicLibrary& music,
                     const DataRoot& root)
    : switches_(std::move(switches)), waves_(waves), music_(music), root_(root) {}

void GameAudio::PlaySound(std::string_view name) {
  if (switches_.SoundOn != 1) return;
  if (BeforeSounds) BeforeSounds();
  TWaveCollectionItem& item = FindSound(waves_, name);
  item.Stop();
  item.Play(false);
}

void GameAudio::StopSound(std::string_view name) {
  if (switches_.SoundOn != 1) return;
  if (BeforeSounds) BeforeSounds();
  FindSound(waves_, name).Stop();
}

void GameAudio::CheckSongFiles() {
  damaged_songs_.clear();
  for (const char* song : {kMenuMusic, kRaceMusic}) {
    // The music player would play a damaged song as silence, or as noise, unnoticed: such a
    // song is left out, and the game plays on without it.
    try {
      CheckSongFile(root_.Path(song));
    } catch (const GameError& e) {
      std::fprintf(stderr, "velbrix: %s; the game plays on without this song\n", e.what());
      damaged_songs_.emplace_back(song);
    }
  }
}

void GameAudio::PlayMusic(const std::string& fileName) {
  LastSongOrder = 0;
  if (switches_.MusicOn == 0) return;
  if (CurrentSong != 0) music_.SongFree(CurrentSong);
  CurrentSong = 0;
  const bool damaged =
      std::find(damaged_songs_.begin(), damaged_songs_.end(), fileName) != damaged_songs_.end();
  if (!damaged) CurrentSong = music_.SongLoadFromFile(root_.Path(fileName));
  if (CurrentSong != 0) music_.SongPlay(CurrentSong);
}

void GameAudio::StopMusic() {
  if (CurrentSong != 0) music_.SongFree(CurrentSong);
  CurrentSong = 0;
}

void GameAudio::PlayModeMusic() {
  PlayMusic(switches_.InRace() ? kRaceMusic : kMenuMusic);
}

void GameAudio::UpdateMusic() {
  if (CurrentSong == 0) return;
  // The order is read once: the song plays on by itself, and a second reading could already
  // be back at 0 and hide the moment the song came round.
  int32_t order = music_.SongGetOrder(CurrentSong);
  if (order == 0 && LastSongOrder != 0) {
    PlayModeMusic();
  } else {
    LastSongOrder = order;
  }
}

}  // namespace velbrix
