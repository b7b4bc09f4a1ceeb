/*
 * Tests the text renderer behind TextStyles by drawing onto surfaces filled with a background
 * colour and examining the pixels that changed. InkOf scans a surface for the box and count of
 * changed pixels. Draw gives each draw a fresh filled surface, selects the style and draws one
 * line. The tests compare measured widths and heights with where the ink lands, check how edge
 * pixels blend, and check clipping at every edge and over varied backgrounds. They also cover
 * 8-bit characters and a fontconfig setup with no fonts, where constructing the renderer must
 * throw GameError.
 */
#include "platform/text/font_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include <unistd.h>

#include "core/errors.h"
#include "screens/text_styles.h"

namespace velbrix {
namespace {

constexpr uint16_t kBackground = 0x4208;  // a dark grey that no style uses

// The box around every pixel that differs from kBackground; Right < Left when there is none.
struct Ink {
  // Left and Top start at the largest int32_t, and Right and Bottom start at -1. The first changed
  // pixel therefore sets all four through min and max.
  int32_t Left = std::numeric_limits<int32_t>::max();
  int32_t Top = std::numeric_limits<int32_t>::max();
  int32_t Right = -1;
  int32_t Bottom = -1;
  int64_t Pixels = 0;
  bool Any() const { return Pixels > 0; }
};

// Every pixel is read, so cost grows with the area: the default 400 x 120 surface from Draw means
// 48,000 reads.
Ink InkOf(const Surface& surface) {
  Ink ink;
  for (int32_t y = 0; y < surface.Height(); ++y) {
    for (int32_t x = 0; x < surface.Width(); ++x) {
      if (surface.At(x, y) == kBackground) continue;
      ink.Left = std::min(ink.Left, x);
      ink.Right = std::max(ink.Right, x);
      ink.Top = std::min(ink.Top, y);
      ink.Bottom = std::max(ink.Bottom, y);
      ++ink.Pixels;
    }
  }
  return ink;
}

// Each call draws on a new surface, so ink left over from an earlier draw can never be counted.
Ink Draw(TextStyles& styles, TextStyle style, std::string_view text, int32_t x, int32_t y,
         int32_t width = 400, int32_t height = 120) {
  Surface surface(width, height);
  surface.Fill(kBackground);
  styles.SetTextStyle(style);
  styles.DrawText(surface, text, x, y, false);
  return InkOf(surface);
}

class FontText : public ::testing::Test {
 protected:
  FontTextRenderer renderer;
  TextStyles styles{renderer};
};

TEST_F(FontText, EveryStyleHasAFaceOfItsKind) {
  // The array is indexed by point size, so every Arial style must be between 0 and 30 points. Two
  // Arial styles of the same size leave only the later height.
  int32_t heightBySize[31] = {};
  // Style numbers start at 1, so the loop runs from 1 through kTextStyleCount inclusive.
  for (int32_t n = 1; n <= kTextStyleCount; ++n) {
    SCOPED_TRACE("style " + std::to_string(n));
    const TextStyle style = static_cast<TextStyle>(n);
    styles.SetTextStyle(style);
    EXPECT_GT(styles.TextWidthOf("Level 10"), 0);
    const int32_t height = styles.TextHeightOf("Level 10");
    EXPECT_GT(height, 0);
    EXPECT_TRUE(Draw(styles, style, "Level 10", 5, 5).Any());
    const int32_t size = TextStyleFont(style).PointSize;
    if (TextStyleFont(style).Face == "Arial") heightBySize[size] = height;
  }
  // Arial lines grow with the point size.
  int32_t previous = 0;
  // The array is walked in size order and unused sizes are skipped, so each Arial size must draw
  // taller than the next smaller one. For example, sizes 12 and 16 with heights 14 and 19 pass,
  // while equal heights fail.
  for (int32_t height : heightBySize) {
    if (height == 0) continue;
    EXPECT_GT(height, previous);
    previous = height;
  }

  // Only the file name is compared, so the same font found in another folder reads the same. Each
  // face is accepted under its own name or under one named substitute.
  auto file = [&](const char* face, bool bold) {
    FontSpec spec;
    spec.Face = face;
    spec.PointSize = 20;
    spec.Bold = bold;
    return std::filesystem::path(renderer.FontFileOf(spec)).filename().string();
  };
  const std::string arial = file("Arial", false);
  EXPECT_TRUE(arial.find("Arial") != std::string::npos ||
              arial.find("LiberationSans") != std::string::npos)
      << arial;
  // Bold Arial and Arial Black must resolve to files other than plain Arial's, not fall back to
  // it.
  EXPECT_NE(file("Arial", true), arial);
  EXPECT_NE(file("Arial Black", false), arial);
  const std::string times = file("Times New Roman", true);
  EXPECT_TRUE(times.find("Times") != std::string::npos ||
              times.find("LiberationSerif") != std::string::npos)
      << times;
  const std::string digital = file("DS Crystal", false);
  EXPECT_TRUE(digital.find("DSEG14") != std::string::npos ||
              digital.find("Crystal") != std::string::npos)
      << digital;
  // An unknown face is drawn in a plain one rather than refused.
  EXPECT_FALSE(file("No Such Face At All", false).empty());
}

TEST_F(FontText, WidthIsTheSumOfAdvancesAndMatchesTheInk) {
  for (TextStyle style : {TextStyle::HighScoreRows, TextStyle::Question, TextStyle::SpareBlue,
                          TextStyle::SpareSerif, TextStyle::Announcement, TextStyle::AmmoDigits}) {
    SCOPED_TRACE("style " + std::to_string(TextStyleNumber(style)));
    styles.SetTextStyle(style);
    EXPECT_EQ(styles.TextWidthOf(""), 0);
    EXPECT_LT(styles.TextWidthOf("1"), styles.TextWidthOf("11"));
    EXPECT_LT(styles.TextWidthOf("11"), styles.TextWidthOf("111"));
    // Width must add up across a split. Any adjustment between the last letter of one piece and
    // the first of the next would break the sum.
    EXPECT_EQ(styles.TextWidthOf("Game over"),
              styles.TextWidthOf("Game ") + styles.TextWidthOf("over"));

    const std::string text = "HELLO 42";
    const int32_t width = styles.TextWidthOf(text);
    const int32_t height = styles.TextHeightOf(text);
    const Ink ink = Draw(styles, style, text, 20, 30);
    ASSERT_TRUE(ink.Any());
    // Ink may start one pixel left of x and at most an eighth of the width inside it. For a width
    // of 80 that allows a Left from 19 to 30.
    EXPECT_GE(ink.Left, 20 - 1);
    EXPECT_LE(ink.Left, 20 + width / 8);
    // The right edge must lie within the last eighth of the width. With a width of 80, Right falls
    // between 90 and 100.
    EXPECT_LE(ink.Right, 20 + width);
    EXPECT_GE(ink.Right, 20 + width - width / 8);
    EXPECT_GE(ink.Top, 30);
    EXPECT_LT(ink.Bottom, 30 + height);
  }
}

TEST_F(FontText, DrawsTheStyleColourOverTheSurfaceWithoutABox) {
  for (TextStyle style :
       {TextStyle::HighScoreRows, TextStyle::Score, TextStyle::Question, TextStyle::SpareBlue,
        TextStyle::SpareSerif, TextStyle::Announcement, TextStyle::AmmoDigits}) {
    SCOPED_TRACE("style " + std::to_string(TextStyleNumber(style)));
    const uint32_t colour = TextStyleFont(style).Colour;
    // The style colour is reduced to the surface's 16-bit form. Only a pixel of exactly that value
    // counts as fully covered ink.
    const uint16_t solid = Rgb565(colour);
    Surface surface(300, 80);
    surface.Fill(kBackground);
    styles.SetTextStyle(style);
    const std::string text = "HI 88";
    styles.DrawText(surface, text, 10, 10, false);
    const int32_t width = styles.TextWidthOf(text);
    const int32_t height = styles.TextHeightOf(text);

    int64_t solidPixels = 0, changed = 0;
    for (int32_t y = 0; y < surface.Height(); ++y) {
      for (int32_t x = 0; x < surface.Width(); ++x) {
        const uint16_t p = surface.At(x, y);
        if (p == kBackground) continue;
        ++changed;
        if (p == solid) ++solidPixels;
        // Only inside the line, and every edge pixel a mix of the colour and the background.
        ASSERT_TRUE(x >= 10 - 1 && x <= 10 + width && y >= 10 && y < 10 + height)
            << "pixel at " << x << ", " << y;
        // Each pixel is split into its three fields of 5, 6 and 5 bits. Each field must lie
        // between the style's value and the background's, so a blended pixel never overshoots
        // either end.
        for (int shift : {11, 5, 0}) {
          const int mask = shift == 5 ? 63 : 31;
          const int c = (p >> shift) & mask, s = (solid >> shift) & mask,
                    b = (kBackground >> shift) & mask;
          ASSERT_TRUE(c >= std::min(s, b) && c <= std::max(s, b))
              << "pixel at " << x << ", " << y << " is " << p;
        }
      }
    }
    EXPECT_GT(solidPixels, 0);
    // Text, not a filled box: most of the line stays as it was.
    EXPECT_LT(changed, static_cast<int64_t>(width) * height / 2);
  }
}

TEST_F(FontText, ClipsAtEveryEdgeOfTheSurface) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t X, Y;
    bool Visible;
  };
  // A 30 x 20 surface and a line of 30-point text, which is taller than it.
  const Case cases[] = {
      {-15, -12, true},  {20, 5, true},     {-40, 0, true},      {5, -30, true},
      {27, -5, true},    {5, 10, true},     {30, 0, false},      {0, 20, false},
      {-1000, 0, false}, {0, -1000, false}, {kMax, kMax, false}, {kMin, kMin, false},
      {kMin, 0, false},
  };
  // {30, 0} starts just past the 30-column right edge and {0, 20} just below the 20-row bottom, so
  // neither shows. The coordinates at both ends of int32_t must draw nothing as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + ", " + std::to_string(c.Y));
    const Ink ink = Draw(styles, TextStyle::Question, "WWWWWW", c.X, c.Y, 30, 20);
    EXPECT_EQ(ink.Any(), c.Visible);
  }
}

TEST_F(FontText, MixesAlikeWhetherTheTextIsWholeOrCut) {
  // Text over pixels of every sort of colour, drawn whole, cut by the left edge and running off
  // the right edge: where a pixel shows the same place of the text over the same colour, it
  // must come out the same.
  auto under = [](int32_t x, int32_t y) {
    // A fixed mix of x and y gives each place a repeatable but varied 16-bit value. A cut draw can
    // therefore rebuild exactly the background the whole draw had under the same place of the
    // text.
    uint32_t h = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
    h ^= h >> 15;
    return static_cast<uint16_t>(h * 2246822519u >> 16);
  };
  for (TextStyle style : {TextStyle::Score, TextStyle::BonusSeconds, TextStyle::Question,
                          TextStyle::Announcement, TextStyle::AmmoDigits}) {
    SCOPED_TRACE("style " + std::to_string(TextStyleNumber(style)));
    styles.SetTextStyle(style);
    const std::string text = "W8@%g";
    const int32_t width = styles.TextWidthOf(text), height = styles.TextHeightOf(text);
    // The text at (left, top) of a surface of `w` columns; pixel (x, y) lies over place
    // (x - left, y - top) of the text.
    auto draw = [&](int32_t left, int32_t top, int32_t w) {
      // The 20 rows beyond the text's height hold the whole line at top 10, with room to spare.
      Surface surface(w, height + 20);
      for (int32_t y = 0; y < surface.Height(); ++y) {
        for (int32_t x = 0; x < w; ++x)
          surface.Row(y)[x] = under(x - left, y - top);
      }
      styles.DrawText(surface, text, left, top, false);
      return surface;
    };
    const Surface whole = draw(20, 10, width + 40);
    struct Cut {
      int32_t Left, Top, Width;
    };
    // The cuts put the left edge at -3 and at -11, the second also 4 rows above the top. One
    // surface is exactly `width` wide with the text starting at 20, so its last 20 columns run
    // off. Another surface is about half the text wide.
    for (const Cut& c : {Cut{-3, 10, width + 40}, Cut{-11, -4, width + 40}, Cut{20, 10, width},
                         Cut{5, 3, width / 2 + 5}}) {
      const Surface cut = draw(c.Left, c.Top, c.Width);
      for (int32_t y = 0; y < cut.Height(); ++y) {
        for (int32_t x = 0; x < cut.Width(); ++x) {
          // Maps a cut pixel to the whole draw's pixel over the same place. For example, with Left
          // -3, x 0 is text column 3, which is x 23 in the whole draw drawn at left 20.
          const int32_t wx = x - c.Left + 20, wy = y - c.Top + 10;
          // Pixels of a cut surface with no counterpart in the whole draw are not compared.
          if (wx < 0 || wy < 0 || wx >= whole.Width() || wy >= whole.Height()) continue;
          ASSERT_EQ(cut.At(x, y), whole.At(wx, wy))
              << "at " << x << ", " << y << " drawn from " << c.Left << ", " << c.Top;
        }
      }
    }
  }
}

TEST_F(FontText, EightBitCharactersAboveAsciiAreDrawn) {
  for (TextStyle style :
       {TextStyle::HighScoreRows, TextStyle::SpareSerif, TextStyle::Announcement}) {
    SCOPED_TRACE("style " + std::to_string(TextStyleNumber(style)));
    styles.SetTextStyle(style);
    EXPECT_GT(styles.TextWidthOf("\xE9"), 0);
    const Ink plain = Draw(styles, style, "e", 10, 10);
    // The single byte 0xE9 is e with an acute accent in the 8-bit code page. It must draw, and
    // outside Announcement its ink must start higher than plain e's.
    const Ink accented = Draw(styles, style, "\xE9", 10, 10);
    ASSERT_TRUE(accented.Any());
    if (style != TextStyle::Announcement) {
      EXPECT_LT(accented.Top, plain.Top);  // the accent sits above the letter
    }
    // The accent must still start at or below y, inside the line.
    EXPECT_GE(accented.Top, 10);
  }
  // The Windows code page's euro sign and a letter with a caron.
  EXPECT_TRUE(Draw(styles, TextStyle::HighScoreRows, "\x80", 10, 10).Any());
  EXPECT_TRUE(Draw(styles, TextStyle::HighScoreRows, "\x8A", 10, 10).Any());
}

TEST_F(FontText, SoftHyphenAndCodeZeroShowNothing) {
  // The soft hyphen only marks where a word may break: it keeps its room.
  styles.SetTextStyle(TextStyle::HighScoreRows);
  EXPECT_GT(styles.TextWidthOf("\xAD"), 0);
  EXPECT_FALSE(Draw(styles, TextStyle::HighScoreRows, "\xAD", 10, 10).Any());
  // A string_view of length one holds the zero byte. A plain "\0" literal would be read as an
  // empty string.
  EXPECT_FALSE(Draw(styles, TextStyle::HighScoreRows, std::string_view("\0", 1), 10, 10).Any());
  // A hyphen does draw, so the empty results above do not come from the style drawing nothing at
  // all.
  EXPECT_TRUE(Draw(styles, TextStyle::HighScoreRows, "-", 10, 10).Any());
}

TEST(FontTextWithoutFonts, ReportsThatNoFontWasFound) {
  // The file's name carries the process id, so runs in parallel do not share it. It lists no
  // fonts, so the renderer's constructor is expected to throw.
  const std::filesystem::path config = std::filesystem::temp_directory_path() /
                                       ("velbrix-no-fonts-" + std::to_string(getpid()) + ".conf");
  {
    std::FILE* f = std::fopen(config.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
    std::fclose(f);
  }
  const char* old = std::getenv("FONTCONFIG_FILE");
  // The old value is copied, because the pointer getenv returned may not stay valid once setenv
  // changes the variable.
  const std::string saved = old != nullptr ? old : "";
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
  try {
    FontTextRenderer renderer;
    ADD_FAILURE() << "a renderer came up without any font";
  } catch (const GameError& e) {
    EXPECT_NE(std::string(e.what()).find("No font found"), std::string::npos) << e.what();
  }
  // The variable is restored exactly: reset if it had a value, removed if it had none. Later tests
  // in the same process can then find fonts again.
  if (old != nullptr) {
    setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  } else {
    unsetenv("FONTCONFIG_FILE");
  }
  std::filesystem::remove(config);
}

}  // namespace
}  // namespace velbrix
