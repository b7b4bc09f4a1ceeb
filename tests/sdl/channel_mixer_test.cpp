// The sound card's mix: channels added the way SDL adds audio, chunks that end or go round
// across the audio thread's requests, the music underneath, and channels that fill and grow.

#include "platform/channel_mixer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace velbrix {
namespace {

std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out(samples.size() * 2);
  std::memcpy(out.data(), samples.data(), out.size());
  return out;
}

std::vector<int16_t> Samples(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> out(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

// Mixes `calls` requests of `bytes` bytes each, one after the other, into one stream.
std::vector<int16_t> MixInto(ChannelMixer& mixer, int bytes, int calls) {
  std::vector<uint8_t> all;
  std::vector<uint8_t> stream(static_cast<size_t>(bytes));
  for (int i = 0; i < calls; ++i) {
    mixer.Mix(stream.data(), bytes);
    all.insert(all.end(), stream.begin(), stream.end());
  }
  return Samples(all);
}

TEST(ChannelMixer, AddsSamplesExactlyAsSdlMixesThem) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> sample(-32768, 32767);
  std::vector<int16_t> from(4096), onto(4096);
  for (size_t i = 0; i < from.size(); ++i) {
    from[i] = static_cast<int16_t>(sample(random));
    onto[i] = static_cast<int16_t>(sample(random));
  }
  // The extremes, where the scaling cuts toward zero and the sum clips.
  from[0] = -32768, onto[0] = -32768;
  from[1] = 32767, onto[1] = 32767;
  from[2] = -1, onto[2] = 0;
  for (int volume : {0, 1, 37, 64, 100, 127, 128}) {
    SCOPED_TRACE(volume);
    std::vector<uint8_t> ours = Bytes(onto);
    std::vector<uint8_t> sdl = Bytes(onto);
    const std::vector<uint8_t> source = Bytes(from);
    AddSamples(ours.data(), source.data(), from.size(), volume);
    SDL_MixAudioFormat(sdl.data(), source.data(), AUDIO_S16SYS, static_cast<Uint32>(sdl.size()),
                       volume);
    EXPECT_EQ(ours, sdl);
  }
}

TEST(ChannelMixer, AChunkEndsOrGoesRoundWithoutAGapAcrossRequests) {
  const std::vector<int16_t> wave = {100, -100, 200, -200, 300, -300};  // three stereo frames
  const std::vector<uint8_t> bytes = Bytes(wave);
  ChannelMixer::Chunk chunk{bytes.data(), bytes.size(), ChannelMixer::kFullVolume};

  for (bool looped : {false, true}) {
    SCOPED_TRACE(looped);
    ChannelMixer mixer(4);
    ASSERT_EQ(mixer.Play(&chunk, looped), 0);
    // Requests of two frames each: the chunk's end falls inside the second one.
    const std::vector<int16_t> heard = MixInto(mixer, 8, 5);
    std::vector<int16_t> expected(heard.size(), 0);
    for (size_t i = 0; i < expected.size(); ++i) {
      if (looped || i < wave.size()) expected[i] = wave[i % wave.size()];
    }
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(mixer.Playing(0), looped);
    EXPECT_EQ(mixer.ChunkOn(0), &chunk);  // kept after the end, for its owner to recognise
  }
}

TEST(ChannelMixer, TheMusicGoesUnderTheChannelsAtTheirVolume) {
  ChannelMixer mixer(2);
  auto music = [](void*, uint8_t* stream, int bytes) {
    const std::vector<int16_t> level(static_cast<size_t>(bytes) / 2, 1000);
    std::memcpy(stream, level.data(), static_cast<size_t>(bytes));
  };
  mixer.SetMusic(music, nullptr);
  const std::vector<uint8_t> loud = Bytes({30000, -30000});
  ChannelMixer::Chunk full{loud.data(), loud.size(), ChannelMixer::kFullVolume};
  ChannelMixer::Chunk half{loud.data(), loud.size(), ChannelMixer::kFullVolume / 2};
  mixer.Play(&full, false);
  mixer.Play(&half, false);
  // 1000 + 30000 + 15000 clips to full scale; -30000 + 1000 stays, then -15000 clips.
  EXPECT_EQ(MixInto(mixer, 8, 1), (std::vector<int16_t>{32767, -32768, 1000, 1000}));

  mixer.SetMusic(nullptr, nullptr);
  EXPECT_EQ(MixInto(mixer, 4, 1), (std::vector<int16_t>{0, 0}));
}

TEST(ChannelMixer, ChannelsFillUpGrowAndAreFreedByHalting) {
  const std::vector<uint8_t> bytes = Bytes({1, 1});
  ChannelMixer::Chunk chunk{bytes.data(), bytes.size(), ChannelMixer::kFullVolume};
  ChannelMixer mixer(2);
  EXPECT_EQ(mixer.Play(&chunk, true), 0);
  EXPECT_EQ(mixer.Play(&chunk, true), 1);
  EXPECT_EQ(mixer.Play(&chunk, true), -1);

  mixer.AddChannelsUpTo(3);
  EXPECT_EQ(mixer.Channels(), 3);
  EXPECT_EQ(mixer.Play(&chunk, true), 2);
  EXPECT_TRUE(mixer.Playing(0));  // growing left the others playing

  mixer.Halt(1);
  mixer.Halt(99);  // unknown: ignored
  EXPECT_FALSE(mixer.Playing(1));
  EXPECT_EQ(mixer.Play(&chunk, false), 1);
  mixer.HaltAll();
  for (int c = 0; c < 3; ++c)
    EXPECT_FALSE(mixer.Playing(c));

  const ChannelMixer::Chunk empty{};
  EXPECT_EQ(mixer.Play(&empty, false), -1);
  EXPECT_EQ(mixer.Play(nullptr, false), -1);
}

}  // namespace
}  // namespace velbrix
