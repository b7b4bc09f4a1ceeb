// Pattern geometry of image items and the two ways of drawing a pattern: the plain colour-keyed
// copy and the turned, scaled copy.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "media/picture_collection.h"
#include "media/picture_item.h"

namespace velbrix {
namespace {

// The colour key for every item MakeItem builds; tests that need keyed pixels write this value
// into the picture.
constexpr uint32_t kKeyRgb = 0xFF00FF;
constexpr uint16_t kBackground = 0xFFFF;  // white: no test picture uses it

// A picture whose pixels all differ (in 16-bit colour too), except where `keyed` says.
RgbImage DistinctPicture(int width, int height) {
  RgbImage image;
  image.Width = width;
  image.Height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Numbering starts at 1, so pixel (0, 0) gets n = 1 and no pixel gets n = 0.
      const uint32_t n = static_cast<uint32_t>(y * width + x) + 1;
      // The low 5, middle 6 and high 5 bits of n go to the top of the red, green and blue bytes. A
      // conversion that keeps those top bits therefore keeps distinct n distinct; e.g. n = 33
      // gives red field 1, green field 1, blue field 0.
      image.Pixels.push_back(((n & 31) << 19) | (((n >> 5) & 63) << 10) | (((n >> 11) & 31) << 3));
    }
  }
  return image;
}

// Restore is called only after every field is set. The tests read SurfacePixels and draw only
// after it.
TPictureCollectionItem MakeItem(RgbImage picture, bool transparent = true) {
  TPictureCollectionItem item;
  item.Name = "Test";
  item.Picture = std::move(picture);
  item.Transparent = transparent;
  item.TransparentColor = RgbToTColor(kKeyRgb);
  item.Restore();
  return item;
}

// The index uses the whole picture's width, so x and y are picture coordinates, not coordinates
// within one pattern.
uint16_t PixelOf(const TPictureCollectionItem& item, int x, int y) {
  return item.SurfacePixels()[static_cast<size_t>(y) * item.Picture.Width + x];
}

// Every pixel starts as kBackground, so any pixel a draw touches shows up in ChangedPixels.
Surface Blank(int width = 40, int height = 30) {
  Surface s(width, height);
  s.Fill(kBackground);
  return s;
}

// Counts a drawn pixel only if its value differs from kBackground, which is why no test picture
// may convert to it.
int ChangedPixels(const Surface& s) {
  int n = 0;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x)
      n += s.At(x, y) != kBackground;
  }
  return n;
}

// Reads Width * Height pixels from both surfaces, so b must be at least as large as a; every
// caller makes both with the same Blank size.
bool SameSurface(const Surface& a, const Surface& b) {
  return std::equal(a.Pixels(), a.Pixels() + a.Width() * a.Height(), b.Pixels());
}

// ---------------------------------------------------------------------------------------------

TEST(PatternGeometry, ColumnsRowsAndCount) {
  struct Case {
    int pictureWidth, pictureHeight;
    int32_t patternWidth, patternHeight, skipWidth, skipHeight;
    int32_t columns, rows;
  };
  // The expected counts follow (picture + skip) / (pattern + skip), with a step of zero or less
  // giving no patterns. For example, 124 wide gives (124 + 2) / 42 = 3, and 123 wide gives 125 /
  // 42 = 2. In the last case both steps are negative, and the test requires zero patterns rather
  // than a positive product of two negative counts.
  const Case cases[] = {
      {124, 30, 40, 0, 2, 0, 3, 1},     // three 40-wide patterns with 2-pixel gaps
      {124, 63, 40, 30, 2, 3, 3, 2},    // a 3 x 2 grid
      {123, 30, 40, 0, 2, 0, 2, 1},     // one pixel short of the third pattern
      {50, 20, 0, 0, 0, 0, 1, 1},       // no pattern size: the whole picture
      {50, 20, -3, -1, 0, 0, 1, 1},     // negative sizes count as none
      {50, 20, 60, 0, 0, 0, 0, 1},      // a pattern wider than the picture
      {50, 20, 10, 10, -10, 0, 0, 2},   // the gap eats the pattern: no patterns
      {50, 20, 10, 5, -20, -10, 0, 0},  // both gaps negative beyond the size: none, not a grid
  };
  for (const Case& c : cases) {
    TPictureCollectionItem item;
    item.Picture = DistinctPicture(c.pictureWidth, c.pictureHeight);
    item.PatternWidth = c.patternWidth;
    item.PatternHeight = c.patternHeight;
    item.SkipWidth = c.skipWidth;
    item.SkipHeight = c.skipHeight;
    const std::string where =
        std::to_string(c.pictureWidth) + "x" + std::to_string(c.pictureHeight) + " pattern " +
        std::to_string(c.patternWidth) + " skip " + std::to_string(c.skipWidth);
    EXPECT_EQ(item.Columns(), c.columns) << where;
    EXPECT_EQ(item.Rows(), c.rows) << where;
    // The count is always columns times rows, including the zero cases.
    EXPECT_EQ(item.PatternCount(), c.columns * c.rows) << where;
  }
}

TEST(PatternGeometry, PatternsAreNumberedRowByRow) {
  TPictureCollectionItem item;
  item.Picture = DistinctPicture(124, 63);
  item.PatternWidth = 40;
  item.PatternHeight = 30;
  item.SkipWidth = 2;
  item.SkipHeight = 3;
  // Patterns run left to right and then down. Each step adds pattern plus skip, and Right and
  // Bottom are one past the last pixel, so pattern 2 starts at 2 * 42 = 84.
  EXPECT_EQ(item.PatternRect(0), (Rect{0, 0, 40, 30}));
  EXPECT_EQ(item.PatternRect(2), (Rect{84, 0, 124, 30}));
  // With three columns, pattern 4 is row 4 / 3 = 1 and column 4 % 3 = 1, so it starts at (42, 33).
  EXPECT_EQ(item.PatternRect(4), (Rect{42, 33, 82, 63}));  // column 1 of row 1

  // With no pattern size set, the single pattern and the item's size are the whole picture.
  TPictureCollectionItem whole;
  whole.Picture = DistinctPicture(50, 20);
  EXPECT_EQ(whole.Width(), 50);
  EXPECT_EQ(whole.Height(), 20);
  EXPECT_EQ(whole.PatternRect(0), (Rect{0, 0, 50, 20}));
}

// ---------------------------------------------------------------------------------------------

TEST(DrawPattern, ClipsAtEveryEdge) {
  // The item is opaque, so every pixel of the 5 x 4 picture is drawn and the expected image is a
  // plain clipped copy.
  const TPictureCollectionItem item = MakeItem(DistinctPicture(5, 4), false);
  struct Case {
    int x, y;
  };
  // The positions cover partial overlap at each edge and corner, placements just off each edge by
  // exactly the picture's size (the far edge at 0, or the near edge at 40 or 30), a far negative
  // position, and one near the top of the int range.
  const Case cases[] = {{3, 3},   {-2, 5},        {38, 5},        {10, -3}, {10, 28},
                        {-4, -3}, {37, 27},       {-5, 5},        {40, 5},  {10, -4},
                        {10, 30}, {-1000, -1000}, {2147483600, 5}};
  for (const Case& c : cases) {
    Surface surface = Blank();
    Draw(item, surface, c.x, c.y, 0);
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) {
        // The offsets are computed in 64 bits, so the expected value stays exact for the far-off
        // positions too.
        const int64_t px = int64_t{x} - c.x, py = int64_t{y} - c.y;
        const bool inside = px >= 0 && px < 5 && py >= 0 && py < 4;
        const uint16_t expected =
            inside ? PixelOf(item, static_cast<int>(px), static_cast<int>(py)) : kBackground;
        ASSERT_EQ(surface.At(x, y), expected)
            << "drawn at " << c.x << "," << c.y << ": pixel " << x << "," << y;
      }
    }
  }
}

TEST(DrawPattern, LeavesOutTheColourKeyOnlyWhenTransparent) {
  RgbImage picture = DistinctPicture(3, 2);
  // In a 3-wide picture, index 1 is pixel (1, 0) and index 5 is pixel (2, 1); drawn at (4, 6),
  // they land at (5, 6) and (6, 7).
  picture.Pixels[1] = kKeyRgb;
  picture.Pixels[5] = kKeyRgb;
  for (const bool transparent : {true, false}) {
    const TPictureCollectionItem item = MakeItem(picture, transparent);
    Surface surface = Blank();
    Draw(item, surface, 4, 6, 0);
    EXPECT_EQ(surface.At(4, 6), PixelOf(item, 0, 0));
    // When opaque, a key pixel is drawn as the 16-bit form of the key colour.
    EXPECT_EQ(surface.At(5, 6), transparent ? kBackground : Rgb565(kKeyRgb));
    EXPECT_EQ(surface.At(6, 7), transparent ? kBackground : Rgb565(kKeyRgb));
    EXPECT_EQ(surface.At(5, 7), PixelOf(item, 1, 1));
    // Six pixels are drawn when opaque; four when the two key pixels are left out.
    EXPECT_EQ(ChangedPixels(surface), transparent ? 4 : 6);
  }
}

TEST(DrawPattern, CopiesTheChosenPatternOfAGrid) {
  TPictureCollectionItem item;
  item.Picture = DistinctPicture(124, 63);
  item.PatternWidth = 40;
  item.PatternHeight = 30;
  item.SkipWidth = 2;
  item.SkipHeight = 3;
  item.Transparent = false;
  item.Restore();
  Surface surface = Blank(60, 40);
  // Pattern 4 of this grid is the source rectangle (42, 33) to (82, 63), placed with its top-left
  // corner at (1, 2).
  Draw(item, surface, 1, 2, 4);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(surface.At(1 + x, 2 + y), PixelOf(item, 42 + x, 33 + y));
  }
  // Only the 40 x 30 pattern is drawn, with nothing from its neighbours or the gaps.
  EXPECT_EQ(ChangedPixels(surface), 40 * 30);
}

TEST(DrawPattern, DrawsNothingForABadPatternOrWithoutASurface) {
  TPictureCollectionItem item = MakeItem(DistinctPicture(6, 4));
  item.PatternWidth = 3;  // two patterns
  // With patterns 0 and 1 valid, -1, 2 and 1000 are out of range for both draw paths. The sizes
  // and angle stay valid, so the bad index alone must stop the draw.
  for (const int32_t pattern : {-1, 2, 1000}) {
    Surface surface = Blank();
    Draw(item, surface, 0, 0, pattern);
    DrawTurned(item, surface, 10, 10, 3, 4, pattern, 0.5, 0.5, 10);
    EXPECT_EQ(ChangedPixels(surface), 0) << pattern;
  }
  // After Finalize, even the valid pattern 0 draws nothing through either path.
  item.Finalize();
  Surface surface = Blank();
  Draw(item, surface, 0, 0, 0);
  DrawTurned(item, surface, 10, 10, 3, 4, 0, 0.5, 0.5, 0);
  EXPECT_EQ(ChangedPixels(surface), 0);
}

// ---------------------------------------------------------------------------------------------

TEST(DrawTurned, UnturnedAtItsOwnSizeIsThePlainDraw) {
  RgbImage picture = DistinctPicture(8, 6);
  // In the 8-wide picture these are pixels (3, 0) and (4, 2). The item is transparent, so both
  // draws must skip them.
  picture.Pixels[3] = kKeyRgb;
  picture.Pixels[20] = kKeyRgb;
  const TPictureCollectionItem item = MakeItem(picture);
  struct Case {
    int x, y;
    double anchorX, anchorY;
    int32_t angle;
  };
  // Angles of ±256 and 512 are whole turns, so they count as unturned. Each anchor is a fraction
  // of the drawn size; e.g. anchor (0.25, 1.0) at (10, 10) puts the top-left corner at (10 - 2, 10
  // - 6) = (8, 4).
  const Case cases[] = {
      {10, 10, 0.0, 0.0, 0},   {10, 10, 0.5, 0.5, 0},  {10, 10, 0.25, 1.0, 256},
      {2, 3, 0.5, 0.5, -256},  {-3, 12, 0.0, 0.0, 0},  {36, 12, 0.0, 0.0, 0},
      {15, -4, 0.0, 0.0, 512}, {15, 27, 0.0, 0.0, 0},  {0, 0, 0.5, 0.5, 0},
      {40, 30, 0.5, 0.5, 0},   {10, 10, -1.0, 0.0, 0}, {10, 10, 1.0, 1.0, 0},
      {20, 20, 0.5, 2.0, 0},
  };
  for (const Case& c : cases) {
    Surface turned = Blank();
    Surface plain = Blank();
    DrawTurned(item, turned, c.x, c.y, 8, 6, 0, c.anchorX, c.anchorY, c.angle);
    // Every anchor times size here is a whole number, so the cast truncates nothing.
    Draw(item, plain, c.x - static_cast<int>(c.anchorX * 8), c.y - static_cast<int>(c.anchorY * 6),
         0);
    EXPECT_TRUE(SameSurface(turned, plain))
        << "at " << c.x << "," << c.y << " anchor " << c.anchorX << "," << c.anchorY;
  }
}

TEST(DrawTurned, AnchorsOutsideThePicturePutItBesideThePoint) {
  const TPictureCollectionItem item = MakeItem(DistinctPicture(4, 3), false);
  struct Case {
    double anchorX, anchorY;
    Rect covered;
  };
  // The point is (20, 10) and the size is 4 x 3, so the top-left corner is (20 - anchorX * 4, 10 -
  // anchorY * 3). Anchor (-1, 0) gives 24, 10 and anchor (0, -2) gives 20, 16.
  const Case cases[] = {
      {-1.0, 0.0, {24, 10, 28, 13}},  // right of the point
      {1.0, 1.0, {16, 7, 20, 10}},    // up and to the left, touching it
      {0.5, 2.0, {18, 4, 22, 7}},     // above
      {0.0, -2.0, {20, 16, 24, 19}},  // below
  };
  for (const Case& c : cases) {
    Surface surface = Blank();
    DrawTurned(item, surface, 20, 10, 4, 3, 0, c.anchorX, c.anchorY, 0);
    // 4 * 3 = 12 pixels, the whole opaque picture, with none lost or doubled.
    EXPECT_EQ(ChangedPixels(surface), 12) << c.anchorX << "," << c.anchorY;
    EXPECT_EQ(surface.At(c.covered.Left, c.covered.Top), PixelOf(item, 0, 0));
    EXPECT_EQ(surface.At(c.covered.Right - 1, c.covered.Bottom - 1), PixelOf(item, 3, 2));
  }
}

TEST(DrawTurned, QuarterAndHalfTurns) {
  // The picture     A B C     drawn with its top-left corner as the anchor at (10, 10).
  //                 D E F
  const TPictureCollectionItem item = MakeItem(DistinctPicture(3, 2), false);
  // Maps 'A' to 'F' onto the picture in reading order; 'E' is n = 4, which is pixel (1, 1).
  const auto letter = [&](char c) {
    const int n = c - 'A';
    return PixelOf(item, n % 3, n / 3);
  };
  struct Case {
    std::vector<int32_t> angles;
    int left, top;
    std::vector<std::string> rows;
  };
  // A full turn is 256 units, so every angle in one case is the same turn. The anchor (10, 10) is
  // a pixel corner: a quarter turn puts the picture in columns 8 and 9 with A at (9, 10), and a
  // half turn puts it up and to the left, at x 7 to 9 and y 8 and 9.
  const Case cases[] = {
      // Clockwise: the rightward axis points down, the top row becomes the right column.
      {{64, 320, -192}, 8, 10, {"DA", "EB", "FC"}},
      {{128, -128, 384}, 7, 8, {"FED", "CBA"}},
      {{192, -64}, 10, 7, {"CF", "BE", "AD"}},
  };
  for (const Case& c : cases) {
    for (const int32_t angle : c.angles) {
      Surface surface = Blank();
      DrawTurned(item, surface, 10, 10, 3, 2, 0, 0.0, 0.0, angle);
      // Quarter turns map each source pixel onto exactly one target pixel, so all six are drawn.
      EXPECT_EQ(ChangedPixels(surface), 6) << "angle " << angle;
      for (size_t r = 0; r < c.rows.size(); ++r) {
        for (size_t k = 0; k < c.rows[r].size(); ++k) {
          EXPECT_EQ(surface.At(c.left + static_cast<int>(k), c.top + static_cast<int>(r)),
                    letter(c.rows[r][k]))
              << "angle " << angle << " row " << r << " column " << k;
        }
      }
    }
  }
}

TEST(DrawTurned, ScalesWithNearestSampling) {
  const TPictureCollectionItem item = MakeItem(DistinctPicture(4, 4), false);
  {
    Surface surface = Blank();
    // The source pixel for each target centre is (x + 0.5) / 2 across and (y + 0.5) / 3 down,
    // which truncates to x / 2 and y / 3.
    DrawTurned(item, surface, 0, 0, 8, 12, 0, 0.0, 0.0, 0);  // x2 across, x3 down
    EXPECT_EQ(ChangedPixels(surface), 96);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(surface.At(x, y), PixelOf(item, x / 2, y / 3));
    }
  }
  {
    Surface surface = Blank();
    // Target centres 0.5 and 1.5 map to source 1.0 and 3.0, which sample pixels 1 and 3.
    DrawTurned(item, surface, 5, 5, 2, 2, 0, 0.0, 0.0, 0);  // halved: every other pixel
    EXPECT_EQ(ChangedPixels(surface), 4);
    EXPECT_EQ(surface.At(5, 5), PixelOf(item, 1, 1));
    EXPECT_EQ(surface.At(6, 5), PixelOf(item, 3, 1));
    EXPECT_EQ(surface.At(5, 6), PixelOf(item, 1, 3));
    EXPECT_EQ(surface.At(6, 6), PixelOf(item, 3, 3));
  }
}

TEST(DrawTurned, EighthTurnOfASquareIsADiamondTurnedClockwise) {
  // Left half blue, right half red.
  RgbImage picture;
  picture.Width = picture.Height = 20;
  for (int i = 0; i < 400; ++i)
    picture.Pixels.push_back(i % 20 < 10 ? 0x0000FF : 0xFF0000);
  const TPictureCollectionItem item = MakeItem(picture, false);
  Surface surface = Blank(100, 100);
  // An angle of 32 is an eighth of the 256-unit turn. The 20 x 20 square is centred on (50, 50),
  // so its corners lie 10 * sqrt(2), about 14.14, from the centre.
  DrawTurned(item, surface, 50, 50, 20, 20, 0, 0.5, 0.5, 32);
  // A diamond with its corners 14.1 pixels from the centre along the axes: a pixel is drawn when
  // its centre lies inside.
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      // Sums of two half-integer offsets are whole numbers, so no pixel centre falls between 14.0
      // and 14.14 and the cut at 14.0 is exact.
      const double distance = std::abs(x + 0.5 - 50) + std::abs(y + 0.5 - 50);
      ASSERT_EQ(surface.At(x, y) != kBackground, distance <= 14.0) << x << "," << y;
    }
  }
  // The rightward axis now points down and to the right: the red half lies below the centre.
  EXPECT_EQ(surface.At(56, 56), Rgb565(0xFF0000));
  EXPECT_EQ(surface.At(50, 58), Rgb565(0xFF0000));
  EXPECT_EQ(surface.At(43, 43), Rgb565(0x0000FF));
  EXPECT_EQ(surface.At(50, 41), Rgb565(0x0000FF));
}

TEST(DrawTurned, CoversTheWholeSurfaceWhenBiggerThanIt) {
  RgbImage picture;
  picture.Width = picture.Height = 2;
  picture.Pixels.assign(4, 0x00FF00);
  const TPictureCollectionItem item = MakeItem(picture);
  // 13 and 100 are not multiples of a quarter turn, so the oversized picture must still reach
  // every corner when tilted.
  for (const int32_t angle : {0, 13, 64, 100, 200}) {
    Surface surface = Blank(40, 30);
    DrawTurned(item, surface, 20, 15, 3000, 3000, 0, 0.5, 0.5, angle);
    // The single colour is not the key, so every one of the 1200 pixels counts even though the
    // item is transparent.
    EXPECT_EQ(ChangedPixels(surface), 40 * 30) << angle;
  }
}

TEST(DrawTurned, DrawsNothingForEmptyOrNegativeSizes) {
  const TPictureCollectionItem item = MakeItem(DistinctPicture(4, 4));
  struct Case {
    int32_t width, height;
  };
  for (const Case c : {Case{0, 4}, Case{4, 0}, Case{0, 0}, Case{-4, 4}, Case{4, -4}}) {
    Surface surface = Blank();
    DrawTurned(item, surface, 10, 10, c.width, c.height, 0, 0.5, 0.5, 17);
    EXPECT_EQ(ChangedPixels(surface), 0) << c.width << "x" << c.height;
  }
  Surface surface = Blank();
  // A non-finite anchor gives no position, so nothing is drawn.
  DrawTurned(item, surface, 10, 10, 4, 4, 0, NAN, 0.5, 0);
  DrawTurned(item, surface, 10, 10, 4, 4, 0, 0.5, INFINITY, 0);
  EXPECT_EQ(ChangedPixels(surface), 0);
}

}  // namespace
}  // namespace velbrix
