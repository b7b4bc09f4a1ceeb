#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_root.h"
#include "platform/platform.h"

namespace velbrix {

class TWaveCollection;

// Sound effects by name from the sound collection, switched by SoundOn, and the background
// music, switched by MusicOn: the menu song everywhere but in a race, which has its own. Every
// call comes from the main thread.
class GameAudio {
 public:
  static constexpr const char* kMenuMusic = "Data\\Music\\Menu.xm";
  static constexpr const char* kRaceMusic = "Data\\Music\\Race.xm";

  // The switches the player sets, read at each call, and whether a race is running, which picks
  // the song.
  struct Switches {
    const uint8_t& SoundOn;
    const uint8_t& MusicOn;
    std::function<bool()> InRace;
  };

  // The songs are read from below `root`; the switches and `root` must outlive the object.
  GameAudio(Switches switches, TWaveCollection& waves, MusicLibrary& music, const DataRoot& root);
  GameAudio(Switches, TWaveCollection&, MusicLibrary&, const DataRoot&&) = delete;

  // With sound on: stops every copy of the sound and plays it from the start. A name missing
  // from the collection throws GameError. With sound off nothing is looked up at all.
  void PlaySound(std::string_view name);
  // With sound on: stops every copy of the sound. With sound off does nothing.
  void StopSound(std::string_view name);

  // Walks both song files, as start-up does before anything plays. A song that is damaged or
  // cannot be read is left out for the rest of the run, with one line on standard error naming
  // the file and the damage; a missing song is no damage and is not mentioned.
  void CheckSongFiles();

  // Plays a module file (written with backslashes, below the data root) from its beginning. With
  // music off only LastSongOrder is reset; the song that plays, if any, is left alone. A file that
  // cannot be loaded, or that was found damaged, leaves no song and no message.
  void PlayMusic(const std::string& fileName);
  // Frees the current song, if any.
  void StopMusic();
  // The race song in a race, the menu song otherwise.
  void PlayModeMusic();
  // Once per frame: when the song has come back to its first order entry it is reloaded and
  // started again, and at that moment follows the current GameMode.
  void UpdateMusic();

  // Called before the sounds are looked up: they may still be on their way in.
  std::function<void()> BeforeSounds;

  MusicLibrary::SongHandle CurrentSong = 0;
  // The song's order position seen at the previous frame; 0 whenever a song is (re)started.
  int32_t LastSongOrder = 0;

 private:
  Switches switches_;
  // The songs found damaged, by the names the game plays them by.
  std::vector<std::string> damaged_songs_;
  TWaveCollection& waves_;
  MusicLibrary& music_;
  const DataRoot& root_;
};

}  // namespace velbrix
