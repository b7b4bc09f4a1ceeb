// Playing sound items: which buffer a play uses, how copies are made and reused, and what
// happens while the sound device is down.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "media/wave_collection.h"

namespace velbrix {
namespace {

// What one buffer of the fake device went through.
struct BufferRecord {
  std::string Name;
  bool Alive = true;
  bool Playing = false;
  bool Looped = false;
  int Plays = 0;
  int PollsUntilDone = -1;  // with Wait: Playing() turns false after this many polls
  std::vector<std::string> Calls;
};

class FakeBuffer : public SoundBuffer {
 public:
  explicit FakeBuffer(std::shared_ptr<BufferRecord> record) : record_(std::move(record)) {}
  ~FakeBuffer() override { record_->Alive = false; }
  void Play(bool looped) override {
    record_->Calls.push_back(looped ? "play looped" : "play");
    record_->Playing = true;
    record_->Looped = looped;
    ++record_->Plays;
  }
  void Stop() override {
    record_->Calls.push_back("stop");
    record_->Playing = false;
  }
  void Rewind() override { record_->Calls.push_back("rewind"); }
  bool Playing() const override {
    if (record_->Playing && record_->PollsUntilDone >= 0 && record_->PollsUntilDone-- == 0) {
      record_->Playing = false;
    }
    return record_->Playing;
  }

 private:
  std::shared_ptr<BufferRecord> record_;
};

class FakeSoundDevice : public SoundDevice {
 public:
  bool Initialized() const override { return up; }
  std::unique_ptr<SoundBuffer> CreateBuffer(const std::string& name, const WaveData&) override {
    if (!up) return nullptr;
    buffers.push_back(std::make_shared<BufferRecord>());
    buffers.back()->Name = name;
    return std::make_unique<FakeBuffer>(buffers.back());
  }
  bool up = true;
  std::vector<std::shared_ptr<BufferRecord>> buffers;  // [0] is the primary buffer
};

TWaveCollectionItem Item(bool looped, int32_t maxPlaying) {
  TWaveCollectionItem item;
  item.Name = "Shot";
  item.Looped = looped;
  item.MaxPlayingCount = maxPlaying;
  item.Wave.Samples.assign(441, 0);  // 10 ms
  return item;
}

TEST(WaveItem, LoopedSoundRestartsItsPrimaryBuffer) {
  FakeSoundDevice device;
  TWaveCollectionItem item = Item(true, 0);
  item.Restore(device);
  item.Play(false);
  item.Play(false);
  ASSERT_EQ(device.buffers.size(), 1u);
  const BufferRecord& primary = *device.buffers[0];
  EXPECT_EQ(primary.Calls, (std::vector<std::string>{"stop", "rewind", "play looped", "stop",
                                                     "rewind", "play looped"}));
  EXPECT_EQ(item.CopyCount(), 0);
  item.Stop();
  EXPECT_FALSE(primary.Playing);
}

TEST(WaveItem, FullListRestartsTheOldestCopy) {
  FakeSoundDevice device;
  TWaveCollectionItem item = Item(false, 2);
  item.Restore(device);
  item.Play(false);  // copy A
  item.Play(false);  // A still sounds: copy B
  ASSERT_EQ(item.CopyCount(), 2);
  ASSERT_EQ(device.buffers.size(), 3u);
  BufferRecord& a = *device.buffers[1];
  BufferRecord& b = *device.buffers[2];
  EXPECT_EQ(b.Name, "Shot");

  item.Play(false);  // both sound: A, the oldest, starts again and goes to the end
  EXPECT_EQ(device.buffers.size(), 3u);
  EXPECT_EQ(a.Plays, 2);
  EXPECT_EQ(a.Calls,
            (std::vector<std::string>{"stop", "rewind", "play", "stop", "rewind", "play"}));
  item.Play(false);  // now B is the oldest
  EXPECT_EQ(b.Plays, 2);
  EXPECT_EQ(a.Plays, 2);
  EXPECT_EQ(device.buffers[0]->Plays, 0);  // the primary buffer only stands by

  b.Playing = false;  // B has finished: a free copy comes first
  a.Playing = false;
  item.Play(false);
  EXPECT_EQ(a.Plays, 3);  // the first free copy in list order, which is now A, B
  EXPECT_EQ(b.Plays, 2);
}

TEST(WaveItem, FreeCopiesAreReusedAndWithoutALimitCopiesGrow) {
  FakeSoundDevice device;
  TWaveCollectionItem item = Item(false, 0);
  item.Restore(device);
  for (int i = 0; i < 5; ++i)
    item.Play(false);
  EXPECT_EQ(item.CopyCount(), 5);
  device.buffers[3]->Playing = false;  // the third copy has finished
  item.Play(false);
  EXPECT_EQ(item.CopyCount(), 5);
  EXPECT_EQ(device.buffers[3]->Plays, 2);

  item.Stop();
  for (const auto& buffer : device.buffers) {
    EXPECT_FALSE(buffer->Playing);
    EXPECT_EQ(buffer->Calls.back(), "stop");
  }
}

TEST(WaveItem, NothingPlaysWhileTheDeviceIsDown) {
  FakeSoundDevice device;
  TWaveCollectionItem item = Item(false, 0);
  item.Play(false);  // never restored
  item.Stop();
  EXPECT_TRUE(device.buffers.empty());

  device.up = false;
  item.Restore(device);  // no primary buffer from a device that is down
  item.Play(false);
  EXPECT_TRUE(device.buffers.empty());

  device.up = true;
  item.Restore(device);
  item.Play(false);
  item.Play(false);
  EXPECT_EQ(item.CopyCount(), 2);
  item.Finalize();
  EXPECT_EQ(item.CopyCount(), 0);
  for (const auto& buffer : device.buffers)
    EXPECT_FALSE(buffer->Alive);
  const size_t made = device.buffers.size();
  item.Play(false);
  EXPECT_EQ(device.buffers.size(), made);
}

TEST(WaveItem, WaitReturnsOnceTheCopyHasStopped) {
  FakeSoundDevice device;
  TWaveCollectionItem item = Item(false, 1);
  item.Restore(device);
  item.Play(false);
  BufferRecord& copy = *device.buffers[1];
  copy.Playing = false;
  copy.PollsUntilDone = 3;
  item.Play(true);
  EXPECT_FALSE(copy.Playing);
  EXPECT_EQ(copy.PollsUntilDone, -1);  // polled until it reported the end

  // A buffer that never reports the end holds the caller only for the sound's length and a
  // second more.
  copy.PollsUntilDone = -1;
  const auto start = std::chrono::steady_clock::now();
  item.Play(true);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(copy.Playing);
  EXPECT_GE(waited, std::chrono::milliseconds(1000));
  EXPECT_LT(waited, std::chrono::milliseconds(3000));
}

TEST(WaveItem, CollectionGivesEveryItemItsBuffers) {
  FakeSoundDevice device;
  TWaveCollection sounds;
  sounds.Add(Item(true, 0));
  TWaveCollectionItem bonus = Item(false, 0);
  bonus.Name = "Bonus";
  sounds.Add(std::move(bonus));
  FindSound(sounds, "bonus").Play(false);
  EXPECT_TRUE(device.buffers.empty());

  sounds.Restore(device);
  EXPECT_EQ(device.buffers.size(), 2u);
  TWaveCollectionItem tick = Item(false, 0);
  tick.Name = "Tick";
  sounds.Add(std::move(tick));  // added while the device is up
  EXPECT_EQ(device.buffers.size(), 3u);
  FindSound(sounds, "TICK").Play(false);
  EXPECT_EQ(FindSound(sounds, "Tick").CopyCount(), 1);
  EXPECT_EQ(device.buffers.back()->Name, "Tick");

  sounds.Finalize();
  for (const auto& buffer : device.buffers)
    EXPECT_FALSE(buffer->Alive);
  FindSound(sounds, "Shot").Play(false);
  FindSound(sounds, "Tick").Play(false);
  EXPECT_EQ(device.buffers.size(), 4u);  // three primary buffers and the copy of "Tick"
}

}  // namespace
}  // namespace velbrix
