// The whole game played from bytes, as the fuzzer plays it: every kept input of the game-play
// fuzzer (its seeds and what it found) plays through without a failing frame or a broken rule.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runner/byte_player.h"
#include "support/game_fixture.h"

namespace velbrix {
namespace {

class BytePlayerTest : public testing::GameFixture {
 protected:
  static std::vector<uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(BytePlayerTest, EveryKeptInputPlaysThrough) {
  const std::filesystem::path corpus = VELBRIX_PLAY_CORPUS;
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::vector<uint8_t> bytes = Bytes(entry.path());
    EXPECT_EQ(runner::BytePlayer::Play(bytes.data(), bytes.size(), folder_.string()), "")
        << entry.path().filename();
    ++played;
  }
  EXPECT_GE(played, 4);
}

TEST_F(BytePlayerTest, ReachesTheDeepStatesOfAGame) {
  // Into a race, the last life, a good score, the clock out: game over, then name entry and
  // the send question, answered yes, and the high-score table with the new name.
  const uint8_t bytes[] = {0x00, 0xC0, 0x00, 0x31, 0x00, 0x31, 0x00, 0xF0,  // race
                           0x00, 0x0F, 2,    0x00, 0x0F, 3,    0x00, 0x0F, 0,
                           0x00, 0xF0, 0x00, 0xF0,  // game over
                           0x00, 0x07, 'Z',  0x00, 0x31, 0x00, 0x33, 0x00, 0x50};
  ASSERT_EQ(runner::BytePlayer::Play(bytes, sizeof bytes, folder_.string()), "");
  EXPECT_NE(ReadFile("Data/Save/hs").find("Z\r\n"), std::string::npos);
}

}  // namespace
}  // namespace velbrix
