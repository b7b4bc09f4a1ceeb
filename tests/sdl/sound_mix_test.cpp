// The mix as the player hears it: the generated waves converted as the SDL device converts them,
// the race song rendered as the music player renders it, added up the way the mixer adds them.

#include <SDL.h>
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "media/wave_collection.h"
#include "platform/sdl/openmpt_music.h"
#include "platform/sdl/sdl_sound.h"
#include "stereo_mixer.h"

namespace velbrix {
namespace {

constexpr int kRate = 44100;

// Stereo frames as numbers from -1 to 1, left and right interleaved.
using Stereo = std::vector<float>;

Stereo FromPcm16(const std::vector<uint8_t>& bytes) {
  Stereo out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    int16_t v = 0;
    std::memcpy(&v, &bytes[i * 2], 2);
    out[i] = static_cast<float>(v / 32768.0);
  }
  return out;
}

double Db(double level) {
  return 20.0 * std::log10(std::max(level, 1e-9));
}

double Rms(const Stereo& s, size_t from = 0, size_t count = SIZE_MAX) {
  count = std::min(count, s.size() - std::min(from, s.size()));
  double sum = 0.0;
  for (size_t i = from; i < from + count; ++i)
    sum += static_cast<double>(s[i]) * s[i];
  return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

// The RMS of the loudest 100 ms.
double Loudness(const Stereo& s) {
  const size_t window = std::min<size_t>(s.size(), kRate / 10 * 2);
  double best = 0.0;
  for (size_t from = 0; from + window <= s.size(); from += 2 * 441)
    best = std::max(best, Rms(s, from, window));
  return best;
}

class GameMix : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::filesystem::path data = std::filesystem::path(VELBRIX_DATA_DIR) / "Data";
    if (!std::filesystem::exists(data / "Res" / "Sounds.dxw") ||
        !std::filesystem::exists(data / "Music" / "Race.xm"))
      return;
    TWaveCollection sounds;
    sounds.LoadFromFile((data / "Res" / "Sounds.dxw").string());
    const MixerStatus mixer = StereoMixer(kRate);
    for (const char* name : {"Engine", "Shot", "ShotR", "WallExplosion", "PlayerExplosion", "Bonus",
                             "BonusLost", "Tick"}) {
      const TWaveCollectionItem* item = sounds.Lookup(name);
      if (item == nullptr) continue;
      waves_[name] = FromPcm16(ConvertWaveForMixer(name, item->Wave, mixer, item->Looped));
    }

    // The race song once through, at the music player's gain.
    std::ifstream in(data / "Music" / "Race.xm", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    openmpt_module* module = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), &openmpt_log_func_silent, nullptr, &openmpt_error_func_ignore,
        nullptr, nullptr, nullptr, nullptr);
    if (module == nullptr) return;
    openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL,
                                    OpenMptMusicLibrary::kGainMillibel);
    std::vector<int16_t> block(2 * 1024);
    for (;;) {
      const size_t frames =
          openmpt_module_read_interleaved_stereo(module, kRate, 1024, block.data());
      if (frames == 0) break;
      for (size_t i = 0; i < 2 * frames; ++i)
        song_.push_back(static_cast<float>(block[i] / 32768.0));
    }
    openmpt_module_destroy(module);
  }
  static void TearDownTestSuite() {
    waves_.clear();
    song_.clear();
  }

  void SetUp() override {
    if (waves_.size() < 8 || song_.empty())
      GTEST_SKIP() << "the game data has not been generated in " << VELBRIX_DATA_DIR;
  }

  static std::map<std::string, Stereo> waves_;
  static Stereo song_;
};

std::map<std::string, Stereo> GameMix::waves_;
Stereo GameMix::song_;

// Adds `wave` into `mix` from frame `at` on, once or looped (a loop starting `phase` frames
// into itself).
void Add(Stereo& mix, const Stereo& wave, size_t at, bool looped = false, size_t phase = 0) {
  const size_t frames = wave.size() / 2;
  for (size_t f = at; f < mix.size() / 2; ++f) {
    size_t w = f - at;
    if (looped) {
      w = (w + phase) % frames;
    } else if (w >= frames) {
      break;
    }
    mix[2 * f] += wave[2 * w];
    mix[2 * f + 1] += wave[2 * w + 1];
  }
}

// The busiest moment of a race: the engine and the gun loop run, rockets fly every 200 ms, a
// road object and the player's own car blow up, a bonus is picked up and the clock ticks, all
// over the race song.
// (The game never lets both explosions sound together, which makes the test stricter.) Every
// start falls at random within half a second, the loops at random points of their turn and the
// song anywhere; over many such moments the mix stays below -1 dBFS.
TEST_F(GameMix, TheBusiestMomentStaysBelowFullScale) {
  constexpr size_t kFrames = kRate * 5 / 2;
  const size_t songFrames = song_.size() / 2;
  std::mt19937 random(20061);
  auto within = [&](size_t frames) {
    return std::uniform_int_distribution<size_t>(0, frames - 1)(random);
  };
  double peak = 0.0;
  for (int trial = 0; trial < 300; ++trial) {
    Stereo mix(2 * kFrames, 0.0f);
    const size_t song = within(songFrames - kFrames);
    std::copy(song_.begin() + 2 * song, song_.begin() + 2 * (song + kFrames), mix.begin());
    Add(mix, waves_["Engine"], 0, true, within(waves_["Engine"].size() / 2));
    Add(mix, waves_["Shot"], 0, true, within(waves_["Shot"].size() / 2));
    const size_t rockets = within(kRate / 5);
    for (size_t at = rockets; at < kFrames; at += kRate / 5) {
      // Each launch cuts the one before it off.
      Stereo launch = waves_["ShotR"];
      launch.resize(std::min<size_t>(launch.size(), 2 * kRate / 5));
      Add(mix, launch, at);
    }
    Add(mix, waves_["WallExplosion"], within(kRate / 2));
    Add(mix, waves_["PlayerExplosion"], within(kRate / 2));
    Add(mix, waves_["Bonus"], within(kRate / 2));
    Add(mix, waves_["Tick"], within(kRate / 2));
    for (float v : mix)
      peak = std::max(peak, static_cast<double>(std::fabs(v)));
  }
  EXPECT_LE(Db(peak), -1.0);
  RecordProperty("busiest_peak_dbfs", std::to_string(Db(peak)));
}

// What the player must not miss is clearly louder than the engine and the gun together: at
// least 6 dB, which is where a sound over a steady, noisy bed stops being partly masked and is
// heard at once. The clock and a bonus lost are measured over their whole length, the player's
// explosion over its loudest 100 ms; the bed over one turn of the gun loop.
TEST_F(GameMix, WarningsStandAboveTheEngineAndTheGun) {
  const Stereo& gun = waves_["Shot"];
  Stereo bed(gun.size(), 0.0f);
  Add(bed, waves_["Engine"], 0, true);
  Add(bed, gun, 0);
  const double bedLevel = Db(Rms(bed));
  struct Warning {
    const char* Name;
    double Level;
  };
  for (const Warning& w : {Warning{"Tick", Db(Rms(waves_["Tick"]))},
                           Warning{"BonusLost", Db(Rms(waves_["BonusLost"]))},
                           Warning{"PlayerExplosion", Db(Loudness(waves_["PlayerExplosion"]))}}) {
    SCOPED_TRACE(w.Name);
    EXPECT_GE(w.Level, bedLevel + 6.0) << "engine and gun at " << bedLevel << " dBFS";
    RecordProperty(std::string(w.Name) + "_over_engine_and_gun_db",
                   std::to_string(w.Level - bedLevel));
  }
  // The player's own car blowing up is louder than any road object doing so.
  EXPECT_GT(Loudness(waves_["PlayerExplosion"]), Loudness(waves_["WallExplosion"]) * 1.5);
}

}  // namespace
}  // namespace velbrix
