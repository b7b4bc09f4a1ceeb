// The SDL sound device and the module player, run on SDL's dummy audio driver.

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../support/tiny_xm.h"
#include "core/errors.h"
#include "media/wave_collection.h"
#include "platform/sdl/openmpt_music.h"
#include "platform/sdl/sdl_sound.h"
#include "stereo_mixer.h"

namespace velbrix {
namespace {

// A wave of `ms` milliseconds of a quiet square tone.
WaveData Tone(int32_t ms, int32_t rate = 22050, int32_t channels = 1, int32_t bits = 16) {
  WaveData w;
  w.SampleRate = rate;
  w.Channels = channels;
  w.BitsPerSample = bits;
  size_t frames = static_cast<size_t>(rate) * ms / 1000;
  size_t sampleBytes = bits / 8;
  w.Samples.resize(frames * channels * sampleBytes);
  for (size_t f = 0; f < frames; ++f) {
    for (int32_t c = 0; c < channels; ++c) {
      uint8_t* s = &w.Samples[(f * channels + c) * sampleBytes];
      bool high = (f / 50) % 2 == 0;
      if (bits == 8) {
        s[0] = high ? 0x90 : 0x70;
      } else {
        s[sampleBytes - 1] = high ? 0x08 : 0xF8;  // the top byte carries the level
      }
    }
  }
  return w;
}

// Waits on the real clock until `done` holds, for at most `ms` milliseconds.
bool WaitFor(const std::function<bool()>& done, uint32_t ms) {
  uint32_t start = SDL_GetTicks();
  while (!done()) {
    if (SDL_GetTicks() - start > ms) return false;
    SDL_Delay(5);
  }
  return true;
}

class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("velbrix_sound_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// These tests never make a sound on the machine they run on: SDL's dummy audio driver is used
// unless the environment names another.
class SdlSoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};
using OpenMptMusicLibraryTest = SdlSoundDeviceTest;

TEST_F(SdlSoundDeviceTest, OpensWithTheDummyDriverAndPlaysAndStopsAChunk) {
  SdlSoundDevice device;
  ASSERT_TRUE(device.Initialized());
  EXPECT_EQ(device.MixingChannels(), SdlSoundDevice::kFirstMixingChannels);

  auto once = device.CreateBuffer("Bonus", Tone(150));
  auto looped = device.CreateBuffer("Engine", Tone(100));
  ASSERT_NE(once, nullptr);
  ASSERT_NE(looped, nullptr);

  once->Play(false);
  looped->Play(true);
  EXPECT_TRUE(once->Playing());
  EXPECT_TRUE(looped->Playing());

  // The sound played once ends by itself; the looped one goes on well past its length.
  EXPECT_TRUE(WaitFor([&] { return !once->Playing(); }, 3000));
  SDL_Delay(250);
  EXPECT_TRUE(looped->Playing());

  looped->Stop();
  EXPECT_FALSE(looped->Playing());
}

TEST_F(SdlSoundDeviceTest, StopSilencesOnlyItsOwnChannel) {
  SdlSoundDevice device;
  ASSERT_TRUE(device.Initialized());
  auto a = device.CreateBuffer("Shot", Tone(100));
  auto b = device.CreateBuffer("Engine", Tone(100));
  a->Play(true);
  b->Play(true);
  a->Stop();
  EXPECT_FALSE(a->Playing());
  EXPECT_TRUE(b->Playing());

  // A short sound that has ended leaves its channel to others: stopping it later must not
  // silence the sound that took the channel over.
  auto shortOne = device.CreateBuffer("Tick", Tone(20));
  shortOne->Play(false);
  ASSERT_TRUE(WaitFor([&] { return !shortOne->Playing(); }, 3000));
  auto next = device.CreateBuffer("Water", Tone(100));
  next->Play(true);
  shortOne->Stop();
  EXPECT_TRUE(next->Playing());
  EXPECT_TRUE(b->Playing());
}

TEST_F(SdlSoundDeviceTest, PlayingAgainWhilePlayingKeepsOneChannel) {
  SdlSoundDevice device;
  ASSERT_TRUE(device.Initialized());
  auto buffer = device.CreateBuffer("Engine", Tone(100));
  buffer->Play(true);
  buffer->Play(true);
  buffer->Rewind();
  EXPECT_TRUE(buffer->Playing());
  buffer->Stop();
  EXPECT_FALSE(buffer->Playing());
}

TEST_F(SdlSoundDeviceTest, AddsMixingChannelsWhenAllAreBusy) {
  SdlSoundDevice device;
  ASSERT_TRUE(device.Initialized());
  std::vector<std::unique_ptr<SoundBuffer>> buffers;
  for (int i = 0; i < SdlSoundDevice::kFirstMixingChannels + 8; ++i) {
    buffers.push_back(device.CreateBuffer("Copy" + std::to_string(i), Tone(50)));
    buffers.back()->Play(true);
  }
  EXPECT_GT(device.MixingChannels(), SdlSoundDevice::kFirstMixingChannels);
  for (const auto& b : buffers)
    EXPECT_TRUE(b->Playing());
}

TEST_F(SdlSoundDeviceTest, ConvertsEveryPlayableFormatAndRefusesOthers) {
  SdlSoundDevice device;
  ASSERT_TRUE(device.Initialized());
  struct Format {
    int32_t Rate, Channels, Bits;
  };
  for (Format f : {Format{11025, 1, 8}, Format{22050, 2, 8}, Format{22050, 1, 16},
                   Format{44100, 2, 16}, Format{48000, 1, 24}, Format{8000, 6, 32}}) {
    SCOPED_TRACE(std::to_string(f.Rate) + " Hz, " + std::to_string(f.Channels) + " ch, " +
                 std::to_string(f.Bits) + " bits");
    // Converted to the device's rate and channels, a wave lasts as long as the same length in
    // the device's own format, started with it (a mistake in either would halve or double it).
    auto buffer = device.CreateBuffer("Tone", Tone(400, f.Rate, f.Channels, f.Bits));
    auto reference = device.CreateBuffer("Reference", Tone(400, 44100, 2, 16));
    ASSERT_NE(buffer, nullptr);
    buffer->Play(false);
    reference->Play(false);
    EXPECT_TRUE(buffer->Playing());
    uint32_t start = SDL_GetTicks();
    uint32_t bufferEnd = 0, referenceEnd = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
          uint32_t now = SDL_GetTicks() - start;
          if (bufferEnd == 0 && !buffer->Playing()) bufferEnd = now;
          if (referenceEnd == 0 && !reference->Playing()) referenceEnd = now;
          return bufferEnd != 0 && referenceEnd != 0;
        },
        5000));
    EXPECT_NEAR(static_cast<double>(bufferEnd), static_cast<double>(referenceEnd), 100.0);
  }

  // An empty wave makes a buffer that never sounds.
  WaveData empty = Tone(0);
  auto silent = device.CreateBuffer("Empty", empty);
  ASSERT_NE(silent, nullptr);
  silent->Play(true);
  EXPECT_FALSE(silent->Playing());

  for (Format f : {Format{22050, 0, 16}, Format{22050, 9, 16}, Format{22050, 1, 12},
                   Format{22050, 1, 64}, Format{0, 1, 16}, Format{1000000, 1, 16}}) {
    WaveData bad = Tone(10);
    bad.SampleRate = f.Rate;
    bad.Channels = f.Channels;
    bad.BitsPerSample = f.Bits;
    try {
      device.CreateBuffer("Broken", bad);
      ADD_FAILURE() << "accepted " << f.Rate << " Hz, " << f.Channels << " ch, " << f.Bits;
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find("Wave 'Broken'"), std::string::npos) << e.what();
    }
  }
}

std::vector<int16_t> Pcm16(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> out(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

// Every sample size and channel count keeps its level on the way to the mixer's format.
TEST(ConvertWaveForMixer, KeepsTheLevelOfEveryFormat) {
  struct Format {
    int32_t Rate, Channels, Bits;
    int16_t High;  // the tone's upper level in the mixer's samples
  };
  for (Format f : {Format{22050, 1, 8, 4096}, Format{22050, 2, 16, 2048},
                   Format{48000, 1, 24, 2048}, Format{8000, 6, 32, 2048}}) {
    SCOPED_TRACE(std::to_string(f.Bits) + " bits, " + std::to_string(f.Channels) + " ch");
    const std::vector<int16_t> out = Pcm16(ConvertWaveForMixer(
        "Tone", Tone(100, f.Rate, f.Channels, f.Bits), StereoMixer(f.Rate), false));
    ASSERT_EQ(out.size(), static_cast<size_t>(f.Rate) / 10 * 2);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), f.High);
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), -f.High);
  }
}

// Converting a wave both ways at once gives, byte for byte, each way converted alone: for waves
// shorter than the four samples each converted one is made of, at rates above, below and equal
// to the mixer's, on fewer, as many and more channels than it has. The waves are noise, so that
// a sample taken from the wrong end would show.
TEST(ConvertWaveForMixer, BothWaysAtOnceMatchEachWayAlone) {
  struct Case {
    int32_t Frames, Rate, Channels, Bits;
  };
  const Case cases[] = {
      {1, 22050, 1, 16},    {2, 22050, 1, 16},   {3, 8000, 2, 8},      {4, 44100, 1, 16},
      {7, 48000, 2, 16},    {5, 96000, 1, 16},   {1000, 22050, 1, 16}, {999, 11025, 2, 8},
      {1500, 48000, 6, 24}, {800, 44100, 2, 16}, {640, 32000, 1, 32},
  };
  uint32_t noise = 12345;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Frames) + " frames at " + std::to_string(c.Rate) + " Hz, " +
                 std::to_string(c.Channels) + " ch, " + std::to_string(c.Bits) + " bits");
    WaveData wave;
    wave.SampleRate = c.Rate;
    wave.Channels = c.Channels;
    wave.BitsPerSample = c.Bits;
    wave.Samples.resize(static_cast<size_t>(c.Frames) * c.Channels * (c.Bits / 8));
    for (uint8_t& b : wave.Samples) {
      noise = noise * 1664525u + 1013904223u;
      b = static_cast<uint8_t>(noise >> 24);
    }
    const MixerStatus mixer = StereoMixer(44100);
    const ConvertedWave both = ConvertWaveForMixerBothWays("Noise", wave, mixer);
    EXPECT_EQ(both.Once, ConvertWaveForMixer("Noise", wave, mixer, false));
    EXPECT_EQ(both.Looped, ConvertWaveForMixer("Noise", wave, mixer, true));
    // Long waves resampled reach round their loop at either end.
    if (c.Rate != 44100 && c.Frames >= 100) {
      EXPECT_NE(both.Once, both.Looped);
    }
  }
}

// A looped wave goes from its last converted sample to its first in a step no larger than the
// largest step inside it, at every rate the mixer may open at, and keeps the length of its
// loop.
TEST(ConvertWaveForMixer, LoopsJoinAsSmoothlyAsTheyRunInside) {
  std::vector<std::pair<std::string, WaveData>> loops;
  // A sine whose loop holds a whole number of turns: 441 Hz, 40 turns.
  WaveData sine;
  sine.SampleRate = 22050;
  for (int i = 0; i < 2000; ++i) {
    const auto v = static_cast<int16_t>(std::lround(20000.0 * std::sin(2.0 * M_PI * i / 50.0)));
    sine.Samples.push_back(static_cast<uint8_t>(v & 0xFF));
    sine.Samples.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  loops.emplace_back("Sine", sine);
  // And the game's own loops, where the game data has been generated (the threaded tests run
  // without it).
#ifdef VELBRIX_DATA_DIR
  const std::filesystem::path sounds =
      std::filesystem::path(VELBRIX_DATA_DIR) / "Data" / "Res" / "Sounds.dxw";
  if (std::filesystem::exists(sounds)) {
    TWaveCollection collection;
    collection.LoadFromFile(sounds.string());
    for (const char* name : {"Engine", "Shot"}) {
      const TWaveCollectionItem* item = collection.Lookup(name);
      ASSERT_NE(item, nullptr);
      EXPECT_TRUE(item->Looped);
      loops.emplace_back(name, item->Wave);
    }
  }
#endif

  for (const auto& [name, wave] : loops) {
    const size_t sourceFrames = wave.Samples.size() / 2;
    for (int32_t rate : {22050, 44100, 48000}) {
      SCOPED_TRACE(name + " at " + std::to_string(rate) + " Hz");
      const std::vector<int16_t> out =
          Pcm16(ConvertWaveForMixer(name, wave, StereoMixer(rate), true));
      const size_t frames = out.size() / 2;
      EXPECT_EQ(frames, static_cast<size_t>(std::llround(static_cast<double>(sourceFrames) * rate /
                                                         wave.SampleRate)));
      for (size_t c = 0; c < 2; ++c) {
        int inside = 0;
        for (size_t f = 1; f < frames; ++f)
          inside = std::max(inside, std::abs(out[2 * f + c] - out[2 * (f - 1) + c]));
        const int seam = std::abs(out[c] - out[2 * (frames - 1) + c]);
        EXPECT_LE(seam, inside) << "largest step inside " << inside;
      }
    }
  }
}

// A buffer that plays once, then looped, then once again sounds each way in turn.
TEST_F(SdlSoundDeviceTest, ABufferSwitchesBetweenPlayingOnceAndLooping) {
  SdlSoundDevice device;
  ASSERT_TRUE(device.Initialized());
  auto buffer = device.CreateBuffer("Engine", Tone(60));
  for (bool looped : {false, true, false}) {
    buffer->Play(looped);
    EXPECT_TRUE(buffer->Playing());
    SDL_Delay(250);
    EXPECT_EQ(buffer->Playing(), looped);
    buffer->Stop();
  }
}

TEST_F(SdlSoundDeviceTest, BuffersAndMusicThatOutliveTheDeviceGoQuiet) {
  std::optional<SdlSoundDevice> device;
  device.emplace();
  ASSERT_TRUE(device->Initialized());
  TempDir dir;
  testing::WriteBytes(dir.File("Song.xm"), testing::TinyXm(2));
  auto music = std::make_unique<OpenMptMusicLibrary>(*device);
  MusicLibrary::SongHandle song = music->SongLoadFromFile(dir.File("Song.xm"));
  ASSERT_NE(song, 0u);
  music->SongPlay(song);

  auto buffer = device->CreateBuffer("Engine", Tone(100));
  buffer->Play(true);
  device.reset();

  EXPECT_FALSE(buffer->Playing());
  buffer->Play(false);
  buffer->Rewind();
  buffer->Stop();
  EXPECT_FALSE(buffer->Playing());
  buffer.reset();
  music->SongFree(song);
  music.reset();

  // A mixer opened afterwards no longer calls into the player that is gone.
  SdlSoundDevice again;
  ASSERT_TRUE(again.Initialized());
  auto tone = again.CreateBuffer("Tick", Tone(100));
  tone->Play(false);
  EXPECT_TRUE(WaitFor([&] { return !tone->Playing(); }, 3000));
}

// SDL's disk driver, writing what the mixer sends to the sound card into `file`; the driver
// is put back however the test ends.
struct DiskDriver {
  explicit DiskDriver(const std::string& file) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    if (old) saved = old;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  ~DiskDriver() {
    if (saved.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
    unsetenv("SDL_DISKAUDIOFILE");
  }
  std::string saved;
};

std::vector<int16_t> ReadPcm16(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return Pcm16({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// What the mixer sends to the sound card, written to a file by SDL's disk driver: a looped wave
// played for a while repeats without a step larger than any inside it, seam after seam.
TEST_F(SdlSoundDeviceTest, ALoopSoundsWithoutAClickWhereItStartsAgain) {
  TempDir dir;
  const std::string file = dir.File("mixer.raw");
  std::optional<DiskDriver> disk;
  disk.emplace(file);

  // A cosine loop at 22050 Hz, 40 turns of 441 Hz: it starts at its peak, so a loop that met
  // silence at its ends would jump there.
  WaveData wave;
  wave.SampleRate = 22050;
  for (int i = 0; i < 2000; ++i) {
    const auto v = static_cast<int16_t>(std::lround(12000.0 * std::cos(2.0 * M_PI * i / 50.0)));
    wave.Samples.push_back(static_cast<uint8_t>(v & 0xFF));
    wave.Samples.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  int inside = 0;
  {
    SdlSoundDevice device;
    ASSERT_TRUE(device.Initialized());
    const std::vector<int16_t> loop =
        Pcm16(ConvertWaveForMixer("Loop", wave, *device.Status(), true));
    for (size_t f = 1; f < loop.size() / 2; ++f)
      inside = std::max(inside, std::abs(loop[2 * f] - loop[2 * (f - 1)]));
    auto buffer = device.CreateBuffer("Loop", wave);
    auto written = [&] {
      return std::filesystem::exists(file) ? std::filesystem::file_size(file) : uintmax_t{0};
    };
    const uintmax_t before = written();
    buffer->Play(true);
    // Five turns of the loop and more.
    ASSERT_TRUE(WaitFor([&] { return written() > before + 5 * loop.size() * 2; }, 5000));
    buffer->Stop();
  }
  disk.reset();

  const std::vector<int16_t> heard = ReadPcm16(file);
  // From the first sound to the last full stretch before the stop.
  size_t first = 0;
  while (first < heard.size() && heard[first] == 0)
    first += 2;
  ASSERT_LT(first + 2 * 4 * 4000, heard.size());
  int largest = 0;
  for (size_t i = first + 2; i < first + 2 * 4 * 4000; i += 2)
    largest = std::max(largest, std::abs(heard[i] - heard[i - 2]));
  EXPECT_LE(largest, inside);
}

// The levels set on the device: with the effects and the music at 0 nothing reaches the sound
// card although a sound and a song both play; the effects back at full are heard.
TEST_F(SdlSoundDeviceTest, EffectsAtZeroAreSilentWhileTheMusicPlays) {
  TempDir dir;
  const std::string file = dir.File("mixer.raw");
  testing::WriteBytes(dir.File("Song.xm"), testing::TinyXm(2));
  std::optional<DiskDriver> disk;
  disk.emplace(file);
  auto written = [&] {
    return std::filesystem::exists(file) ? std::filesystem::file_size(file) : uintmax_t{0};
  };
  constexpr uintmax_t kSecond = SdlSoundDevice::kFrequency * 2 * 2;
  uintmax_t silentEnd = 0, loudStart = 0;
  {
    SdlSoundDevice device;
    ASSERT_TRUE(device.Initialized());
    OpenMptMusicLibrary music(device);
    const MusicLibrary::SongHandle song = music.SongLoadFromFile(dir.File("Song.xm"));
    ASSERT_NE(song, 0u);
    device.SetEffectsVolume(0);
    music.SetVolume(0);
    auto buffer = device.CreateBuffer("Tone", Tone(200));
    music.SongPlay(song);
    buffer->Play(true);
    // The song moves on: it plays, unheard.
    ASSERT_TRUE(WaitFor([&] { return music.SongGetOrder(song) == 1; }, 5000));
    ASSERT_TRUE(WaitFor([&] { return written() > kSecond / 2; }, 5000));
    EXPECT_TRUE(buffer->Playing());
    silentEnd = written();

    device.SetEffectsVolume(100);
    buffer->Stop();
    buffer->Play(true);
    loudStart = written();
    ASSERT_TRUE(WaitFor([&] { return written() > loudStart + kSecond / 2; }, 5000));
    buffer->Stop();
  }
  disk.reset();

  const std::vector<int16_t> heard = ReadPcm16(file);
  ASSERT_GE(heard.size() * 2, loudStart + kSecond / 2);
  int silentPeak = 0, loudPeak = 0;
  for (size_t i = 0; i < silentEnd / 2; ++i)
    silentPeak = std::max(silentPeak, std::abs(int{heard[i]}));
  // Past what the driver may still have held back when the level changed.
  for (size_t i = (loudStart + kSecond / 10) / 2; i < (loudStart + kSecond / 2) / 2; ++i)
    loudPeak = std::max(loudPeak, std::abs(int{heard[i]}));
  EXPECT_EQ(silentPeak, 0);
  EXPECT_GT(loudPeak, 1000);
}

// With no audio device at all the game goes on silently.
TEST_F(SdlSoundDeviceTest, WithoutAnAudioDeviceEverythingIsSilentAndNothingFails) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    SdlSoundDevice device;
    EXPECT_FALSE(device.Initialized());
    EXPECT_EQ(device.CreateBuffer("Bonus", Tone(50)), nullptr);
    EXPECT_EQ(device.MixingChannels(), 0);

    // Songs still load and play, so the game's logic is the same; they just do not move on.
    TempDir dir;
    testing::WriteBytes(dir.File("Song.xm"), testing::TinyXm(2));
    OpenMptMusicLibrary music(device);
    MusicLibrary::SongHandle song = music.SongLoadFromFile(dir.File("Song.xm"));
    EXPECT_NE(song, 0u);
    music.SongPlay(song);
    SDL_Delay(300);
    EXPECT_EQ(music.SongGetOrder(song), 0);
    music.SongFree(song);
  }
  if (old) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

TEST_F(OpenMptMusicLibraryTest, PlaysASongRoundItsOrderListAndBackToTheStart) {
  SdlSoundDevice device;
  ASSERT_TRUE(device.Initialized());
  OpenMptMusicLibrary music(device);
  TempDir dir;
  // Two orders of 4 rows at 3 ticks and 125 BPM: 240 ms each.
  testing::WriteBytes(dir.File("Race.xm"), testing::TinyXm(2));
  MusicLibrary::SongHandle song = music.SongLoadFromFile(dir.File("Race.xm"));
  ASSERT_NE(song, 0u);
  EXPECT_EQ(music.SongGetOrder(song), 0);
  EXPECT_EQ(music.PlayingSong(), 0u);

  music.SongPlay(song);
  EXPECT_EQ(music.PlayingSong(), song);
  EXPECT_TRUE(WaitFor([&] { return music.SongGetOrder(song) == 1; }, 5000));
  // The song repeats for ever: after its last entry the order reads 0 again.
  EXPECT_TRUE(WaitFor([&] { return music.SongGetOrder(song) == 0; }, 5000));
  EXPECT_TRUE(WaitFor([&] { return music.SongGetOrder(song) == 1; }, 5000));

  // Playing again starts from the beginning.
  music.SongPlay(song);
  EXPECT_EQ(music.SongGetOrder(song), 0);

  music.SongFree(song);
  EXPECT_EQ(music.PlayingSong(), 0u);
  EXPECT_EQ(music.SongGetOrder(song), 0);
}

TEST_F(OpenMptMusicLibraryTest, RefusesMissingAndBrokenFilesWithoutComplaint) {
  SdlSoundDevice device;
  OpenMptMusicLibrary music(device);
  TempDir dir;
  std::vector<uint8_t> truncatedHeader = testing::TinyXm(2);
  truncatedHeader.resize(40);
  struct Case {
    const char* Name;
    std::optional<std::vector<uint8_t>> Bytes;  // none: the file does not exist
  };
  std::vector<Case> cases = {
      {"Missing.xm", std::nullopt},
      {"Empty.xm", std::vector<uint8_t>{}},
      {"Garbage.xm", std::vector<uint8_t>(500, 0x5A)},
      {"Cut.xm", truncatedHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Bytes) testing::WriteBytes(dir.File(c.Name), *c.Bytes);
    EXPECT_EQ(music.SongLoadFromFile(dir.File(c.Name)), 0u);
  }
  // A folder is not a song either.
  EXPECT_EQ(music.SongLoadFromFile(dir.File("")), 0u);
}

TEST_F(OpenMptMusicLibraryTest, HandlesAreSmallDistinctAndSafeToFreeTwice) {
  SdlSoundDevice device;
  OpenMptMusicLibrary music(device);
  TempDir dir;
  testing::WriteBytes(dir.File("Menu.xm"), testing::TinyXm(3));
  MusicLibrary::SongHandle a = music.SongLoadFromFile(dir.File("Menu.xm"));
  MusicLibrary::SongHandle b = music.SongLoadFromFile(dir.File("Menu.xm"));
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_LT(a, 100u);
  EXPECT_LT(b, 100u);

  // Playing one song silences the other.
  music.SongPlay(a);
  music.SongPlay(b);
  EXPECT_EQ(music.PlayingSong(), b);

  music.SongFree(b);
  music.SongFree(b);
  music.SongFree(12345);
  music.SongPlay(b);
  EXPECT_EQ(music.PlayingSong(), 0u);
  EXPECT_EQ(music.SongGetOrder(a), 0);
  music.SongFree(a);
}

}  // namespace
}  // namespace velbrix
