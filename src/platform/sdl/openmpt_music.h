#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_sound.h"

struct openmpt_module;

namespace velbrix {

// The player makes its tables once, on its first song, which takes a while. This makes a song
// with nothing in it on a thread of its own from the moment it is made, so that the first real
// song loads at once: made first thing, it runs while the display and the sound device start.
class MusicWarmUp {
 public:
  MusicWarmUp();
  ~MusicWarmUp() { Finish(); }
  MusicWarmUp(MusicWarmUp&&) = default;
  MusicWarmUp& operator=(MusicWarmUp&&) = delete;

  // Waits until the tables are made.
  void Finish() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

// The music player: XM modules rendered into the mixer's music stream from the audio thread,
// one song at a time, each repeating for ever. A mutex keeps the game's calls and the audio
// thread apart.
//
// Without an audio device songs still load, play and free, so the game runs the same; nothing
// renders them, so their order stays 0 and nothing is heard.
class OpenMptMusicLibrary : public MusicLibrary {
 public:
  // The songs' level in the mix, in hundredths of a decibel: a bed under the sound effects,
  // leaving them room to stand out without the sum reaching full scale.
  static constexpr int32_t kGainMillibel = -1400;

  // The player's tables are made by `warmUp`, which is started here unless it comes from earlier.
  explicit OpenMptMusicLibrary(SdlSoundDevice& device, MusicWarmUp warmUp = MusicWarmUp());
  ~OpenMptMusicLibrary() override;
  OpenMptMusicLibrary(const OpenMptMusicLibrary&) = delete;
  OpenMptMusicLibrary& operator=(const OpenMptMusicLibrary&) = delete;

  // 0, with no message, when the file is missing, unreadable or no XM module.
  SongHandle SongLoadFromFile(const std::string& path) override;
  // Starts the song from its beginning; the song that played before falls silent.
  void SongPlay(SongHandle song) override;
  // Unknown handles are ignored.
  void SongFree(SongHandle song) override;
  // 0 for an unknown handle.
  int32_t SongGetOrder(SongHandle song) override;

  // The song that plays now, 0 for none.
  SongHandle PlayingSong() const;

  // The music's level from 0 (silent) to 100 (at kGainMillibel), from the next sound rendered.
  void SetVolume(int32_t percent);

  // Renders `bytes` bytes of the mixer's format into `stream` (the audio thread's side).
  void Render(uint8_t* stream, int bytes);

 private:
  struct ModuleDeleter {
    void operator()(openmpt_module* module) const;
  };
  using ModulePtr = std::unique_ptr<openmpt_module, ModuleDeleter>;

  std::shared_ptr<const MixerStatus> mixer_;
  bool hooked_ = false;
  MusicWarmUp warm_up_;  // waited for before any song is made

  mutable std::mutex mutex_;  // guards everything below
  std::map<SongHandle, ModulePtr> songs_;
  SongHandle next_ = 1;
  SongHandle playing_ = 0;
  int32_t volume_ = 100;
  std::vector<int16_t> scratch_;  // stereo frames for devices with more than two channels
};

}  // namespace velbrix
