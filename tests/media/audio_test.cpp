// Sound effects and music as the game asks for them, heard through the recording device and the
// fake music library.

#include "media/audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data_root.h"
#include "core/errors.h"
#include "media/wave_collection.h"
#include "platform/headless/recording_sound.h"
#include "shell/game_state.h"
#include "support/tiny_xm.h"

namespace velbrix {
namespace {

class StepClock : public Clock {
 public:
  uint32_t Milliseconds() override { return now; }
  uint32_t now = 5000;
};

WaveData Silence(int32_t ms) {
  WaveData w;
  w.SampleRate = 22050;
  w.Channels = 1;
  w.BitsPerSample = 16;
  w.Samples.assign(static_cast<size_t>(22050) * ms / 1000 * 2, 0);
  return w;
}

using MusicEvent = FakeMusicLibrary::Event;
const std::string kMenu = "Data/Music/Menu.xm";
const std::string kRace = "Data/Music/Race.xm";

// A fresh game's audio on a data folder of its own, with the two songs in Data/Music.
class GameAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("velbrix_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "Data" / "Music");
    root_ = DataRoot(dir_.string());
    WriteSong("Menu.xm", 3);
    WriteSong("Race.xm", 2);

    AddSound("Bonus", false, 200);
    AddSound("Engine", true, 300);
    AddSound("Shot", true, 100);
    waves_.Restore(device_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void WriteSong(const std::string& name, int orders) {
    testing::WriteBytes(root_.Path("Data/Music/" + name), testing::TinyXm(orders));
  }
  void AddSound(const std::string& name, bool looped, int32_t ms) {
    TWaveCollectionItem item;
    item.Name = name;
    item.Looped = looped;
    item.Wave = Silence(ms);
    waves_.Add(std::move(item));
  }
  // Runs frames of `step` ms for `ms` ms of clock time.
  void RunFrames(uint32_t ms, uint32_t step = 100) {
    for (uint32_t t = 0; t < ms; t += step) {
      clock_.now += step;
      audio_.UpdateMusic();
    }
  }
  int32_t CountMusic(MusicEvent::Kind kind, const std::string& path) {
    int32_t n = 0;
    for (const MusicEvent& e : music_.Events())
      n += e.What == kind && e.Path == root_.Path(path);
    return n;
  }

  std::filesystem::path dir_;
  DataRoot root_;
  StepClock clock_;
  RecordingSoundDevice device_{clock_};
  TWaveCollection waves_;
  FakeMusicLibrary music_{clock_};
  GameState state_;
  // The switches as the form hands them over: read from the state at each call.
  GameAudio::Switches Switches() {
    return {state_.SoundOn, state_.MusicOn, [this] { return state_.GameMode == modes::kRace; }};
  }
  GameAudio audio_{Switches(), waves_, music_, root_};
};

TEST_F(GameAudioTest, SoundOnlyWhenSoundIsOnAndNoLookupWhenOff) {
  // With sound on, a name missing from the collection is a broken data file.
  try {
    audio_.PlaySound("Nitro");
    ADD_FAILURE() << "no error for a missing sound";
  } catch (const GameError& e) {
    EXPECT_STREQ(e.what(), "Wave 'Nitro' not found");
  }
  EXPECT_THROW(audio_.StopSound("Nitro"), GameError);

  audio_.PlaySound("Engine");
  for (uint8_t off : {0, 2}) {
    SCOPED_TRACE("SoundOn " + std::to_string(off));
    state_.SoundOn = off;
    device_.ClearEvents();
    // Nothing is looked up, so a missing name goes unnoticed; a sound already playing is left
    // alone, StopSound included.
    EXPECT_NO_THROW(audio_.PlaySound("Nitro"));
    EXPECT_NO_THROW(audio_.StopSound("Nitro"));
    audio_.PlaySound("Bonus");
    audio_.StopSound("Engine");
    EXPECT_TRUE(device_.Events().empty());
    EXPECT_EQ(device_.PlayingCount(), 1);
  }

  state_.SoundOn = 1;
  audio_.StopSound("engine");  // letter case does not matter
  EXPECT_EQ(device_.PlayingCount(), 0);
}

TEST_F(GameAudioTest, PlaySoundRestartsASoundThatIsPlayingInsteadOfAddingACopy) {
  audio_.PlaySound("Bonus");
  clock_.now += 150;
  audio_.PlaySound("Bonus");
  EXPECT_EQ(FindSound(waves_, "Bonus").CopyCount(), 1);
  EXPECT_EQ(device_.PlayingCount(), 1);
  // It sounds its whole length again from the second start.
  clock_.now += 199;
  EXPECT_EQ(device_.PlayingCount(), 1);
  clock_.now += 1;
  EXPECT_EQ(device_.PlayingCount(), 0);

  audio_.PlaySound("Engine");
  audio_.PlaySound("Engine");
  audio_.StopSound("Engine");

  std::vector<SoundEvent> expected = {
      {"Bonus", SoundEvent::Play, 5000},  {"Bonus", SoundEvent::Stop, 5150},
      {"Bonus", SoundEvent::Play, 5150},  {"Engine", SoundEvent::PlayLooped, 5350},
      {"Engine", SoundEvent::Stop, 5350}, {"Engine", SoundEvent::PlayLooped, 5350},
      {"Engine", SoundEvent::Stop, 5350},
  };
  EXPECT_EQ(device_.Events(), expected);
}

TEST_F(GameAudioTest, SoundBeforeTheDeviceIsUpIsSilent) {
  TWaveCollection unrestored;
  TWaveCollectionItem item;
  item.Name = "Tick";
  item.Wave = Silence(50);
  unrestored.Add(std::move(item));
  GameAudio audio(Switches(), unrestored, music_, root_);
  audio.PlaySound("Tick");
  audio.StopSound("Tick");
  EXPECT_TRUE(device_.Events().empty());
}

TEST_F(GameAudioTest, ModeMusicFollowsGameMode) {
  struct Case {
    int32_t Mode;
    const std::string& Song;
  };
  std::string playing;
  for (Case c :
       {Case{modes::kStartUp, kMenu}, Case{modes::kMainMenu, kMenu}, Case{modes::kRace, kRace},
        Case{modes::kOptions, kMenu}, Case{modes::kHighScores, kMenu}, Case{modes::kHelp, kMenu},
        Case{modes::kCarSelection, kMenu}}) {
    SCOPED_TRACE("GameMode " + std::to_string(c.Mode));
    MusicLibrary::SongHandle before = audio_.CurrentSong;
    music_.ClearEvents();
    state_.GameMode = c.Mode;
    audio_.LastSongOrder = 7;
    audio_.PlayModeMusic();
    ASSERT_NE(audio_.CurrentSong, 0u);
    EXPECT_EQ(audio_.LastSongOrder, 0);
    // The old song is freed before the new one is loaded and started.
    std::vector<MusicEvent> expected;
    if (before != 0) {
      expected.push_back({MusicEvent::Free, playing, before});
    }
    expected.push_back({MusicEvent::Load, root_.Path(c.Song), audio_.CurrentSong});
    expected.push_back({MusicEvent::Play, root_.Path(c.Song), audio_.CurrentSong});
    EXPECT_EQ(music_.Events(), expected);
    EXPECT_EQ(music_.LoadedCount(), 1);
    playing = root_.Path(c.Song);
  }

  audio_.StopMusic();
  audio_.StopMusic();
  EXPECT_EQ(audio_.CurrentSong, 0u);
  EXPECT_EQ(music_.LoadedCount(), 0);
}

TEST_F(GameAudioTest, WithMusicOffPlayMusicOnlyResetsTheOrder) {
  state_.MusicOn = 0;
  audio_.LastSongOrder = 2;
  audio_.PlayModeMusic();
  EXPECT_EQ(audio_.LastSongOrder, 0);
  EXPECT_EQ(audio_.CurrentSong, 0u);
  EXPECT_TRUE(music_.Events().empty());

  // A song that already plays is left alone.
  state_.MusicOn = 1;
  audio_.PlayModeMusic();
  MusicLibrary::SongHandle menu = audio_.CurrentSong;
  state_.MusicOn = 0;
  state_.GameMode = modes::kRace;
  music_.ClearEvents();
  audio_.PlayModeMusic();
  EXPECT_EQ(audio_.CurrentSong, menu);
  EXPECT_TRUE(music_.IsLoaded(menu));
  EXPECT_TRUE(music_.Events().empty());
}

TEST_F(GameAudioTest, AFailedLoadLeavesNoSongAndTheNextModeMusicTriesAgain) {
  audio_.PlayModeMusic();
  MusicLibrary::SongHandle menu = audio_.CurrentSong;
  std::filesystem::remove(root_.Path(kRace));
  state_.GameMode = modes::kRace;
  audio_.PlayModeMusic();
  EXPECT_EQ(audio_.CurrentSong, 0u);
  EXPECT_FALSE(music_.IsLoaded(menu));  // the menu song went all the same
  RunFrames(20000);                     // nothing to watch, nothing to restart
  EXPECT_EQ(CountMusic(MusicEvent::Load, kRace), 1);

  WriteSong("Race.xm", 2);
  audio_.PlayModeMusic();
  EXPECT_NE(audio_.CurrentSong, 0u);
  EXPECT_EQ(music_.PlayingSong(), audio_.CurrentSong);
}

TEST_F(GameAudioTest, ADamagedSongIsLeftOutAndTheOtherStillPlays) {
  std::vector<uint8_t> cut = testing::TinyXm(2);
  cut.resize(cut.size() - 3);
  testing::WriteBytes(root_.Path(kRace), cut);
  ::testing::internal::CaptureStderr();
  audio_.CheckSongFiles();
  const std::string said = ::testing::internal::GetCapturedStderr();
  // One line, naming the file and what is wrong with it.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  EXPECT_NE(said.find("\"" + root_.Path(kRace) + "\""), std::string::npos) << said;
  EXPECT_NE(said.find("the data ends inside pattern 0"), std::string::npos) << said;

  state_.GameMode = modes::kMainMenu;
  audio_.PlayModeMusic();
  const MusicLibrary::SongHandle menu = audio_.CurrentSong;
  EXPECT_NE(menu, 0u);
  state_.GameMode = modes::kRace;
  audio_.PlayModeMusic();
  EXPECT_EQ(audio_.CurrentSong, 0u) << "the race goes on in silence";
  EXPECT_FALSE(music_.IsLoaded(menu));
  EXPECT_EQ(CountMusic(MusicEvent::Load, kRace), 0) << "the damaged file is not even tried";
  RunFrames(20000);
  state_.GameMode = modes::kMainMenu;
  audio_.PlayModeMusic();
  EXPECT_NE(audio_.CurrentSong, 0u);
  EXPECT_EQ(music_.PlayingSong(), audio_.CurrentSong);

  // A missing song is no damage: nothing is said, and it is tried each time as before.
  std::filesystem::remove(root_.Path(kMenu));
  ::testing::internal::CaptureStderr();
  audio_.CheckSongFiles();
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("Menu.xm"), std::string::npos);
}

TEST_F(GameAudioTest, ASongThatComesBackToItsStartIsReloadedForTheCurrentMode) {
  state_.GameMode = modes::kMainMenu;
  audio_.PlayModeMusic();
  // The menu song has 3 orders of 4 s: it comes round after 12 s.
  RunFrames(11900);
  EXPECT_EQ(audio_.LastSongOrder, 2);
  EXPECT_EQ(CountMusic(MusicEvent::Load, kMenu), 1);
  RunFrames(100);
  EXPECT_EQ(CountMusic(MusicEvent::Load, kMenu), 2);
  EXPECT_EQ(audio_.LastSongOrder, 0);
  EXPECT_EQ(music_.LoadedCount(), 1);

  // A race that starts without asking for its music keeps the menu song until it comes round,
  // then switches.
  state_.GameMode = modes::kRace;
  RunFrames(11900);
  EXPECT_EQ(CountMusic(MusicEvent::Load, kRace), 0);
  RunFrames(100);
  EXPECT_EQ(CountMusic(MusicEvent::Load, kRace), 1);
  EXPECT_EQ(music_.PlayingSong(), audio_.CurrentSong);

  // The race song (2 orders) restarts every 8 s.
  RunFrames(24000);
  EXPECT_EQ(CountMusic(MusicEvent::Load, kRace), 4);
  EXPECT_EQ(music_.LoadedCount(), 1);
}

TEST_F(GameAudioTest, OrderJumpsAndForcedOrders) {
  audio_.PlayModeMusic();
  MusicLibrary::SongHandle first = audio_.CurrentSong;
  struct Step {
    int32_t Order;
    bool Restarts;
  };
  // 0 after 0 is no wrap; any order other than 0 counts, however it got there.
  for (Step s : {Step{0, false}, Step{0, false}, Step{2, false}, Step{2, false}, Step{1, false},
                 Step{0, true}}) {
    music_.SetOrder(audio_.CurrentSong, s.Order);
    audio_.UpdateMusic();
    EXPECT_EQ(audio_.CurrentSong != first, s.Restarts) << "order " << s.Order;
  }
}

TEST_F(GameAudioTest, AOneEntrySongNeverRestarts) {
  WriteSong("Menu.xm", 1);
  audio_.PlayModeMusic();
  RunFrames(60000);
  EXPECT_EQ(CountMusic(MusicEvent::Load, kMenu), 1);
  EXPECT_EQ(audio_.LastSongOrder, 0);
}

// A library whose order reading moves on between two calls, as a song playing on its own may.
class DriftingMusic : public MusicLibrary {
 public:
  SongHandle SongLoadFromFile(const std::string&) override { return ++loads; }
  void SongPlay(SongHandle) override {}
  void SongFree(SongHandle) override {}
  int32_t SongGetOrder(SongHandle) override {
    if (orders.empty()) return 0;
    int32_t o = orders.front();
    orders.pop_front();
    return o;
  }
  std::deque<int32_t> orders;
  SongHandle loads = 0;
};

TEST(GameAudioWrapTest, AWrapBetweenTwoReadingsIsNotMissed) {
  const uint8_t soundOn = 1;
  const uint8_t musicOn = 1;
  TWaveCollection waves;
  DriftingMusic music;
  const DataRoot root;
  GameAudio audio({soundOn, musicOn, [] { return false; }}, waves, music, root);
  audio.PlayModeMusic();
  ASSERT_EQ(music.loads, 1u);
  // The song is at its last order, then back at the start at the very next reading.
  music.orders = {1, 0};
  audio.UpdateMusic();
  audio.UpdateMusic();
  EXPECT_EQ(music.loads, 2u);
}

}  // namespace
}  // namespace velbrix
