/*
 * Plays XM songs for the SDL build by rendering them with libopenmpt into the mixer's music
 * stream. The constructor hooks RenderHook into an open 16-bit mixer, and the audio thread then
 * calls Render, which reads the song named by playing_ out of songs_. The game's calls and Render
 * share songs_, playing_, volume_ and scratch_ under mutex_. Loading waits for the warm-up thread
 * first, so the player's tables exist before a real module is made.
 */
#include "platform/sdl/openmpt_music.h"

#include <SDL.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <vector>

#include "core/regular_file.h"

namespace velbrix {

namespace {

void RenderHook(void* self, Uint8* stream, int bytes) {
  // The pointer handed to SetMusic is the library itself, so the mixer's calls land in Render.
  static_cast<OpenMptMusicLibrary*>(self)->Render(stream, bytes);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data) {
  RegularFile file(path);
  // A missing, empty or oversized file is refused before reading; the checks after the read refuse
  // data that came out empty or past the limit.
  if (!file.IsOpen() || file.Size() == 0 || file.Size() > kMaxSongFileSize) return false;
  data.reserve(static_cast<size_t>(file.Size()));
  return file.Read(static_cast<size_t>(kMaxSongFileSize) + 1, data) && !data.empty() &&
         data.size() <= kMaxSongFileSize;
}

// The smallest XM module the player takes: a header of one empty order, two channels, no
// pattern, no instrument.
std::vector<uint8_t> EmptyModule() {
  // The buffer ends where the header whose size is written at offset 60 ends: 60 + 276 bytes, all
  // zero except the fields set below.
  std::vector<uint8_t> xm(60 + 276, 0);
  std::memcpy(xm.data(), "Extended Module: ", 17);
  xm[37] = 0x1A;
  xm[58] = 0x04;  // format version 1.04
  xm[59] = 0x01;
  xm[60] = 276 & 0xFF;  // header size
  xm[61] = 276 >> 8;
  xm[64] = 1;    // song length
  xm[68] = 2;    // channels
  xm[76] = 6;    // speed
  xm[78] = 125;  // tempo
  return xm;
}

void WarmUpPlayer() {
  const std::vector<uint8_t> xm = EmptyModule();
  int error = 0;
  // The module is made only so the player builds its tables; it is destroyed at once and any
  // failure is ignored.
  openmpt_module* module = openmpt_module_create_from_memory2(
      xm.data(), xm.size(), &openmpt_log_func_silent, nullptr, &openmpt_error_func_ignore, nullptr,
      &error, nullptr, nullptr);
  if (module != nullptr) openmpt_module_destroy(module);
}

}  // namespace

void OpenMptMusicLibrary::ModuleDeleter::operator()(openmpt_module* module) const {
  openmpt_module_destroy(module);
}

MusicWarmUp::MusicWarmUp() {
  try {
    thread_ = std::thread(WarmUpPlayer);
  } catch (const std::system_error&) {
    // No thread to spare: the first song takes the time instead.
  }
}

OpenMptMusicLibrary::OpenMptMusicLibrary(SdlSoundDevice& device, MusicWarmUp warmUp)
    : mixer_(device.Status()), warm_up_(std::move(warmUp)) {
  // Render writes 16-bit samples only, so other formats get no hook; songs then still load and
  // play, but nothing renders them.
  if (mixer_->Open && mixer_->Format == AUDIO_S16SYS) {
    MixerLock lock(*mixer_);
    mixer_->Mix->SetMusic(&RenderHook, this);
    hooked_ = true;
  }
}

OpenMptMusicLibrary::~OpenMptMusicLibrary() {
  warm_up_.Finish();
  // Not under mutex_: the hook is taken off under the mixer's own lock, which the audio thread
  // holds while it waits for mutex_. A device closed first mixes nothing more.
  if (hooked_ && mixer_->Open) {
    MixerLock lock(*mixer_);
    mixer_->Mix->SetMusic(nullptr, nullptr);
  }
  std::lock_guard lock(mutex_);
  playing_ = 0;
  songs_.clear();
}

MusicLibrary::SongHandle OpenMptMusicLibrary::SongLoadFromFile(const std::string& path) {
  std::vector<uint8_t> data;
  if (!ReadWholeFile(path, data)) return 0;
  warm_up_.Finish();
  int error = 0;
  ModulePtr module(openmpt_module_create_from_memory2(
      data.data(), data.size(), &openmpt_log_func_silent, nullptr, &openmpt_error_func_ignore,
      nullptr, &error, nullptr, nullptr));
  if (!module) return 0;
  const char* type = openmpt_module_get_metadata(module.get(), "type");
  bool xm = type != nullptr && std::strcmp(type, "xm") == 0;
  openmpt_free_string(type);
  if (!xm) return 0;
  openmpt_module_set_repeat_count(module.get(), -1);
  openmpt_module_set_render_param(module.get(), OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL,
                                  kGainMillibel);

  std::lock_guard lock(mutex_);
  // Skips 0, which means no song, and handles still loaded, so after next_ wraps past its largest
  // value a live handle is not handed out twice: with 1 loaded, a wrapped next_ of 0 yields 2.
  while (next_ == 0 || songs_.count(next_) != 0)
    ++next_;
  SongHandle handle = next_++;
  songs_.emplace(handle, std::move(module));
  return handle;
}

void OpenMptMusicLibrary::SongPlay(SongHandle song) {
  std::lock_guard lock(mutex_);
  auto it = songs_.find(song);
  if (it == songs_.end()) return;
  // Each play starts at order 0, row 0; once playing_ changes, the next Render reads this song
  // instead.
  openmpt_module_set_position_order_row(it->second.get(), 0, 0);
  playing_ = song;
}

void OpenMptMusicLibrary::SongFree(SongHandle song) {
  // Declared before the lock_guard, so it is destroyed after the lock is released and the audio
  // thread never waits on openmpt_module_destroy.
  ModulePtr module;  // destroyed after the lock is let go
  std::lock_guard lock(mutex_);
  auto it = songs_.find(song);
  if (it == songs_.end()) return;
  if (playing_ == song) playing_ = 0;
  module = std::move(it->second);
  songs_.erase(it);
}

int32_t OpenMptMusicLibrary::SongGetOrder(SongHandle song) {
  std::lock_guard lock(mutex_);
  auto it = songs_.find(song);
  if (it == songs_.end()) return 0;
  return openmpt_module_get_current_order(it->second.get());
}

MusicLibrary::SongHandle OpenMptMusicLibrary::PlayingSong() const {
  std::lock_guard lock(mutex_);
  return playing_;
}

void OpenMptMusicLibrary::SetVolume(int32_t percent) {
  std::lock_guard lock(mutex_);
  volume_ = std::clamp(percent, 0, 100);
}

void OpenMptMusicLibrary::Render(uint8_t* stream, int bytes) {
  std::memset(stream, 0, static_cast<size_t>(bytes));
  int channels = mixer_->Channels;
  if (channels <= 0) return;
  // For example, 4096 bytes of 16-bit stereo give 4096 / 2 / 2 = 1024 frames.
  size_t frames = static_cast<size_t>(bytes) / sizeof(int16_t) / static_cast<size_t>(channels);
  auto* out = reinterpret_cast<int16_t*>(stream);

  std::lock_guard lock(mutex_);
  auto it = songs_.find(playing_);
  if (it == songs_.end()) return;
  openmpt_module* module = it->second.get();
  int32_t rate = mixer_->Frequency;
  if (channels == 1) {
    openmpt_module_read_mono(module, rate, frames, out);
  } else if (channels == 2) {
    openmpt_module_read_interleaved_stereo(module, rate, frames, out);
  } else {
    // With more than two channels the song is read as stereo and copied into the first two
    // channels of each frame (out[6i] and out[6i + 1] for six); the rest stay zero from the
    // memset.
    scratch_.resize(frames * 2);
    size_t got = openmpt_module_read_interleaved_stereo(module, rate, frames, scratch_.data());
    for (size_t i = 0; i < got; ++i) {
      out[i * channels] = scratch_[i * 2];
      out[i * channels + 1] = scratch_[i * 2 + 1];
    }
  }
  // The music's level multiplies the song's gain.
  if (volume_ < 100) {
    // Integer scaling: a sample of 20000 at volume 50 becomes 10000.
    for (size_t i = 0; i < frames * static_cast<size_t>(channels); ++i)
      out[i] = static_cast<int16_t>(out[i] * volume_ / 100);
  }
}

}  // namespace velbrix
