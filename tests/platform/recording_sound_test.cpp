// The headless sound device and music library that tests and the runner listen through.

#include "platform/headless/recording_sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/errors.h"
#include "platform/wave_format.h"
#include "support/tiny_xm.h"

namespace velbrix {
namespace {

// A clock the test moves by hand; it starts at 1000 ms, so every event recorded before the first
// step carries the time 1000.
class StepClock : public Clock {
 public:
  uint32_t Milliseconds() override { return now; }
  uint32_t now = 1000;
};

// Builds a zero-filled wave of frames × channels × (bits / 8) bytes; for example, 2205 frames at
// 22050 Hz, mono, 16 bits gives 4410 bytes, which is 100 ms of sound.
WaveData Silence(int32_t frames, int32_t rate = 22050, int32_t channels = 1, int32_t bits = 16) {
  WaveData w;
  w.SampleRate = rate;
  w.Channels = channels;
  w.BitsPerSample = bits;
  w.Samples.assign(static_cast<size_t>(frames) * channels * (bits / 8), 0);
  return w;
}

// Traced cases: 441 frames at 44100 Hz is exactly 10 ms; 442 frames is about 10.02 ms, which
// rounds up to 11; one 24-bit frame at 48000 Hz is about 0.02 ms, which rounds up to 1; zero
// frames gives 0.
TEST(RecordingSoundDeviceTest, WaveDurationFollowsTheFormatAndRoundsUp) {
  struct Case {
    int32_t Frames, Rate, Channels, Bits;
    uint32_t Ms;
  };
  for (Case c :
       {Case{22050, 22050, 1, 16, 1000}, Case{11025, 22050, 2, 8, 500}, Case{441, 44100, 2, 16, 10},
        Case{442, 44100, 2, 16, 11}, Case{1, 48000, 1, 24, 1}, Case{0, 22050, 1, 16, 0}}) {
    SCOPED_TRACE(std::to_string(c.Frames) + " frames at " + std::to_string(c.Rate));
    EXPECT_EQ(WaveLengthMs(Silence(c.Frames, c.Rate, c.Channels, c.Bits), WaveFrames::Whole,
                           WaveRounding::Up),
              c.Ms);
  }
  // A trailing part of a frame does not count.
  WaveData odd = Silence(441, 44100, 2, 16);
  // Three extra bytes are less than one 4-byte stereo 16-bit frame, so counting whole frames still
  // sees 441.
  odd.Samples.resize(odd.Samples.size() + 3);
  EXPECT_EQ(WaveLengthMs(odd, WaveFrames::Whole, WaveRounding::Up), 10u);
  // Counting every byte and rounding down, as the wait for a sound to end does.
  EXPECT_EQ(WaveLengthMs(odd, WaveFrames::All, WaveRounding::Down), 10u);
  // 1768 bytes are 442 frames, about 10.02 ms, and rounding down gives 10. The odd wave above has
  // 1767 bytes, 441.75 frames, which also rounds down to 10.
  EXPECT_EQ(WaveLengthMs(Silence(442, 44100, 2, 16), WaveFrames::All, WaveRounding::Down), 10u);
}

TEST(RecordingSoundDeviceTest, RecordsPlaysAndTheStopsThatSilenceSomething) {
  StepClock clock;
  RecordingSoundDevice device(clock);
  // Each buffer is 2205 frames at the default 22050 Hz, 100 ms long, and both start playing at
  // clock time 1000.
  auto bonus = device.CreateBuffer("Bonus", Silence(2205));  // 100 ms
  auto engine = device.CreateBuffer("Engine", Silence(2205));

  bonus->Play(false);
  engine->Play(true);
  EXPECT_EQ(device.PlayingCount(), 2);

  // At 1099 ms, 99 ms have passed and the sound is still playing; at 1100 ms the full 100 ms are
  // over, so the end itself no longer counts as playing.
  clock.now += 99;
  EXPECT_TRUE(bonus->Playing());
  clock.now += 1;
  EXPECT_FALSE(bonus->Playing());
  EXPECT_TRUE(engine->Playing());  // looped: until stopped

  bonus->Stop();  // already over: not heard, not recorded
  clock.now += 500;
  // The second Stop on an already stopped buffer records nothing, so only one Stop appears below,
  // stamped 1000 + 99 + 1 + 500 = 1600.
  engine->Stop();
  engine->Stop();
  EXPECT_FALSE(engine->Playing());
  EXPECT_EQ(device.PlayingCount(), 0);

  std::vector<SoundEvent> expected = {{"Bonus", SoundEvent::Play, 1000},
                                      {"Engine", SoundEvent::PlayLooped, 1000},
                                      {"Engine", SoundEvent::Stop, 1600}};
  EXPECT_EQ(device.Events(), expected);
  device.ClearEvents();
  EXPECT_TRUE(device.Events().empty());
}

TEST(RecordingSoundDeviceTest, RewindStartsTheLengthOver) {
  StepClock clock;
  RecordingSoundDevice device(clock);
  auto tick = device.CreateBuffer("Tick", Silence(2205));  // 100 ms
  tick->Play(false);
  clock.now += 80;
  // Rewinding at 1080 restarts the 100 ms from there, so the sound is still playing at 1160 (80 ms
  // in) and over at 1180 (100 ms in).
  tick->Rewind();
  clock.now += 80;
  EXPECT_TRUE(tick->Playing());
  clock.now += 20;
  EXPECT_FALSE(tick->Playing());
}

TEST(RecordingSoundDeviceTest, MissingDeviceAndUnplayableWaves) {
  StepClock clock;
  RecordingSoundDevice device(clock);
  // A device marked uninitialized hands back null instead of a buffer and does not throw, unlike
  // the malformed formats below.
  device.SetInitialized(false);
  EXPECT_FALSE(device.Initialized());
  EXPECT_EQ(device.CreateBuffer("Bonus", Silence(10)), nullptr);
  device.SetInitialized(true);
  EXPECT_NE(device.CreateBuffer("Bonus", Silence(10)), nullptr);

  struct Case {
    int32_t Rate, Channels, Bits;
  };
  // Each case throws GameError: zero or nine channels, 12 or 0 bits, and a rate of 0 or 500000 Hz;
  // the samples stay those of a 16-bit mono wave.
  for (Case c : {Case{22050, 0, 16}, Case{22050, 9, 16}, Case{22050, 1, 12}, Case{22050, 1, 0},
                 Case{0, 1, 16}, Case{500000, 1, 16}}) {
    WaveData bad = Silence(10);
    bad.SampleRate = c.Rate;
    bad.Channels = c.Channels;
    bad.BitsPerSample = c.Bits;
    EXPECT_THROW(device.CreateBuffer("Broken", bad), GameError)
        << c.Rate << " Hz, " << c.Channels << " ch, " << c.Bits << " bits";
  }
}

TEST(RecordingSoundDeviceTest, BuffersMayOutliveTheDevice) {
  // The clock is declared before the buffer, so it outlives the buffer; the device is destroyed at
  // the end of the block while the buffer stays in use.
  StepClock clock;
  std::unique_ptr<SoundBuffer> buffer;
  {
    RecordingSoundDevice device(clock);
    buffer = device.CreateBuffer("Engine", Silence(10));
  }
  buffer->Play(true);
  EXPECT_TRUE(buffer->Playing());
  buffer->Stop();
}

TEST(RecordingSoundDeviceTest, AnEmptyWaveNeverSounds) {
  StepClock clock;
  RecordingSoundDevice device(clock);
  // Zero frames give a length of 0 ms, so even looped play never reports the buffer as playing.
  auto empty = device.CreateBuffer("Empty", Silence(0));
  empty->Play(true);
  EXPECT_FALSE(empty->Playing());
}

class FakeMusicLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the process id, so test processes running side by side do not share
    // files; TearDown removes the whole folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("velbrix_fake_music_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string File(const std::string& name) { return (dir_ / name).string(); }

  std::filesystem::path dir_;
  // The clock must be declared before music_, because the library is built over it in member
  // order.
  StepClock clock_;
  FakeMusicLibrary music_{clock_};
};

TEST_F(FakeMusicLibraryTest, OrderMovesOnWithTheClockAndWraps) {
  testing::WriteBytes(File("Race.xm"), testing::TinyXm(3));
  MusicLibrary::SongHandle song = music_.SongLoadFromFile(File("Race.xm"));
  ASSERT_NE(song, 0u);
  EXPECT_EQ(music_.SongLength(song), 3);

  // The clock reads 10000 when SongPlay is called, and each step sets it to 10000 plus After.
  clock_.now += 9000;
  EXPECT_EQ(music_.SongGetOrder(song), 0);  // not playing yet
  music_.SongPlay(song);
  struct Step {
    uint32_t After;
    int32_t Order;
  };
  // With three orders, the order moves on every 4000 ms: 3999 ms still gives 0, 4000 gives 1, 8000
  // gives 2, 12000 wraps to 0, and 16000 gives 1 again.
  for (Step s : {Step{3999, 0}, Step{4000, 1}, Step{8000, 2}, Step{11999, 2}, Step{12000, 0},
                 Step{16000, 1}}) {
    clock_.now = 9000 + 1000 + s.After;
    EXPECT_EQ(music_.SongGetOrder(song), s.Order) << s.After << " ms after SongPlay";
  }

  // A forced order ignores the clock; the next SongPlay starts again from order 0.
  music_.SetOrder(song, 2);
  clock_.now += 4000;
  EXPECT_EQ(music_.SongGetOrder(song), 2);  // forced until the song is played again
  music_.SongPlay(song);
  EXPECT_EQ(music_.SongGetOrder(song), 0);
}

TEST_F(FakeMusicLibraryTest, LoadsOnlyReadableXmModules) {
  std::vector<uint8_t> noOrders = testing::TinyXm(0);
  std::vector<uint8_t> shortHeader = testing::TinyXm(2);
  shortHeader.resize(64);
  std::vector<uint8_t> otherSignature = testing::TinyXm(2);
  otherSignature[0] = 'e';
  testing::WriteBytes(File("NoOrders.xm"), noOrders);
  testing::WriteBytes(File("Short.xm"), shortHeader);
  testing::WriteBytes(File("Other.xm"), otherSignature);
  // An empty name makes File return the folder path itself. Every failed load still logs a Load
  // event with handle 0, which gives five events for the five names.
  for (const char* name : {"Missing.xm", "NoOrders.xm", "Short.xm", "Other.xm", ""}) {
    EXPECT_EQ(music_.SongLoadFromFile(File(name)), 0u) << name;
  }
  EXPECT_EQ(music_.LoadedCount(), 0);
  ASSERT_EQ(music_.Events().size(), 5u);
  EXPECT_EQ(music_.Events()[0],
            (FakeMusicLibrary::Event{FakeMusicLibrary::Event::Load, File("Missing.xm"), 0}));
}

TEST_F(FakeMusicLibraryTest, RecordsLoadsPlaysAndFreesAndForgetsFreedHandles) {
  testing::WriteBytes(File("Menu.xm"), testing::TinyXm(2));
  testing::WriteBytes(File("Race.xm"), testing::TinyXm(5));
  auto menu = music_.SongLoadFromFile(File("Menu.xm"));
  music_.SongPlay(menu);
  auto race = music_.SongLoadFromFile(File("Race.xm"));
  EXPECT_NE(menu, race);
  music_.SongPlay(race);
  EXPECT_EQ(music_.PlayingSong(), race);
  music_.SongFree(race);
  // Freeing the playing song also stops it. The second Free, the unknown handle 999, and the later
  // Play and SetOrder on the dead handle add no events and change nothing.
  music_.SongFree(race);  // dead handles and unknown ones are ignored
  music_.SongFree(999);
  music_.SongPlay(race);
  music_.SetOrder(race, 3);
  EXPECT_EQ(music_.SongGetOrder(race), 0);
  EXPECT_EQ(music_.PlayingSong(), 0u);
  EXPECT_TRUE(music_.IsLoaded(menu));
  EXPECT_FALSE(music_.IsLoaded(race));

  using E = FakeMusicLibrary::Event;
  std::vector<E> expected = {{E::Load, File("Menu.xm"), menu},
                             {E::Play, File("Menu.xm"), menu},
                             {E::Load, File("Race.xm"), race},
                             {E::Play, File("Race.xm"), race},
                             {E::Free, File("Race.xm"), race}};
  EXPECT_EQ(music_.Events(), expected);
}

}  // namespace
}  // namespace velbrix
