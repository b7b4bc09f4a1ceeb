// The two generated songs, as the game's music player plays them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <set>
#include <string>
#include <vector>

namespace velbrix {
namespace {

struct SongFacts {
  int Bpm = 0;
  int Restart = -1;
  int Channels = 0;
  int Orders = 0;
  double Seconds = 0.0;
  std::set<int> OrdersReached;
  bool OrdersAdvanceInTurn = true;
  bool BackToStartAtTheEnd = false;
  float Peak = 0.0f;
  double Rms = 0.0;
};

// Loads a song and plays it through once, watching the order position the way the game does.
SongFacts PlayThrough(const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::path(VELBRIX_DATA_DIR) / "Data" / "Music" / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  SongFacts f;
  f.Restart = bytes.at(66) | (bytes.at(67) << 8);
  f.Bpm = bytes.at(78) | (bytes.at(79) << 8);
  openmpt::module player(bytes);
  f.Channels = player.get_num_channels();
  f.Orders = player.get_num_orders();
  f.Seconds = player.get_duration_seconds();

  constexpr int kRate = 22050;
  std::vector<float> left(1024), right(1024);
  int last = 0;
  double sum = 0.0;
  size_t frames = 0;
  for (;;) {
    const size_t n = player.read(kRate, left.size(), left.data(), right.data());
    if (n == 0) break;
    const int order = player.get_current_order();
    if (order != last && order != last + 1 && !(order == 0 && last == f.Orders - 1))
      f.OrdersAdvanceInTurn = false;
    if (order == 0 && last == f.Orders - 1) f.BackToStartAtTheEnd = true;
    f.OrdersReached.insert(order);
    last = order;
    for (size_t i = 0; i < n; ++i) {
      f.Peak = std::max({f.Peak, std::fabs(left[i]), std::fabs(right[i])});
      sum += left[i] * left[i] + right[i] * right[i];
    }
    frames += n;
  }
  f.Rms = std::sqrt(sum / (2.0 * std::max<size_t>(frames, 1)));
  return f;
}

TEST(Songs, PlayThroughEveryOrderAndComeBackToTheStart) {
  SongFacts menu = PlayThrough("Menu.xm");
  SongFacts race = PlayThrough("Race.xm");
  if (menu.Channels == 0 || race.Channels == 0)
    GTEST_SKIP() << "the game data has not been generated in " << VELBRIX_DATA_DIR;
  for (const SongFacts* f : {&menu, &race}) {
    SCOPED_TRACE(f == &menu ? "Menu.xm" : "Race.xm");
    EXPECT_GE(f->Channels, 6);
    EXPECT_GE(f->Orders, 4);
    EXPECT_EQ(f->Restart, 0);
    EXPECT_GE(f->Seconds, 30.0);
    EXPECT_EQ(static_cast<int>(f->OrdersReached.size()), f->Orders);
    EXPECT_TRUE(f->OrdersAdvanceInTurn);
    // The game restarts a song when its order position reads 0 again after the last entry.
    EXPECT_TRUE(f->BackToStartAtTheEnd);
    EXPECT_LT(f->Peak, 1.0f);
    EXPECT_GT(f->Rms, 0.03);
  }
  EXPECT_GT(race.Bpm, menu.Bpm);
  // A race lasts longer than a minute: its song runs a minute and a half before it repeats.
  EXPECT_GE(race.Seconds, 90.0);
}

}  // namespace
}  // namespace velbrix
