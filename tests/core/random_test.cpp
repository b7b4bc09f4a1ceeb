/*
 * Pins seed 0 to a fixed sequence, checks that each call advances the seed alike whatever its
 * range and stays in [0, n), and checks Round and Trunc.
 */
#include "core/random.h"

#include <gtest/gtest.h>

#include "core/numeric.h"

namespace velbrix {
namespace {

TEST(Random, KnownSequenceFromSeedZero) {
  RandomGenerator rng(0);
  // seed 1, 134775814, 3698175443, ... : the high half of seed x 100.
  const int32_t expected[] = {0, 3, 86, 20, 27, 67, 31, 16, 37, 42};
  for (int32_t e : expected)
    EXPECT_EQ(rng.Random(100), e);
}

TEST(Random, StaysInRangeAndAdvancesEvenForZero) {
  RandomGenerator a(12345), b(12345);
  // A range of zero still moves the seed one step, just as a range of 7 does.
  a.Random(0);
  b.Random(7);
  EXPECT_EQ(a.Seed(), b.Seed());
  for (int i = 0; i < 1000; ++i) {
    const int32_t v = a.Random(8);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 8);
  }
}

// Halves go to the even neighbour (62.5 to 62, 799.5 to 800); Trunc goes toward zero.
TEST(Numeric, RoundHalfToEvenAndTrunc) {
  struct Case {
    double value;
    int64_t round, trunc;
  } cases[] = {{0.5, 0, 0},       {1.5, 2, 1},    {2.5, 2, 2},     {-0.5, 0, 0},
               {-1.5, -2, -1},    {62.5, 62, 62}, {11.76, 12, 11}, {799.5, 800, 799},
               {798.5, 798, 798}, {-2.7, -3, -2}};
  for (const Case& c : cases) {
    EXPECT_EQ(Round(c.value), c.round) << c.value;
    EXPECT_EQ(Trunc(c.value), c.trunc) << c.value;
  }
}

}  // namespace
}  // namespace velbrix
