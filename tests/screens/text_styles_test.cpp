/*
 * Tests TextStyles through a fake renderer whose text is one pixel wide per character and a fixed
 * height high, and which records each font it is given and each text it draws. The tests cover
 * three things: the font each numbered style selects, the refusal of style numbers outside the
 * table, and the arithmetic that centres text. Each check reads what TextStyles passed to the
 * renderer.
 */
#include "screens/text_styles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.h"

namespace velbrix {
namespace {

// Every character is `Advance` pixels wide and every line `Height` pixels high; remembers the
// font it was given and where each text went.
class FakeTextRenderer : public TextRenderer {
 public:
  // One DrawText call, kept in call order so the nth record can be matched to the nth drawing call
  // made on TextStyles.
  struct Drawn {
    int32_t X;
    int32_t Y;
    std::string Text;
  };

  // The count lets a test tell whether a style change reached the renderer; a refused style must
  // leave it untouched.
  void SetFont(const FontSpec& font) override {
    Font = font;
    ++FontChanges;
  }
  // With the default Advance of 1, a string of n characters is n pixels wide, which is how
  // CentringArithmetic picks its widths.
  int32_t TextWidth(std::string_view text) override {
    return static_cast<int32_t>(text.size()) * Advance;
  }
  // The height ignores the text, so a test sets it directly through Height.
  int32_t TextHeight(std::string_view) override { return Height; }
  void DrawText(Surface&, int32_t x, int32_t y, std::string_view text) override {
    Draws.push_back({x, y, std::string(text)});
  }

  int32_t Advance = 1;
  int32_t Height = 10;
  FontSpec Font;
  int32_t FontChanges = 0;
  std::vector<Drawn> Draws;
};

TEST(TextStyles, EachStyleSelectsItsFaceSizeWeightAndColour) {
  struct Expected {
    const char* Face;
    int32_t Size;
    bool Bold;
    uint32_t Colour;
  };
  // Row n - 1 describes style number n, because the loop below casts n straight to TextStyle,
  // starting from 1.
  const Expected table[kTextStyleCount] = {
      {"Arial", 16, false, 0xFFCF72},          {"Arial", 10, false, 0x43FF00},
      {"Arial", 20, true, 0xFFB41B},           {"Arial", 10, false, 0x43FF00},
      {"Arial", 10, false, 0x43FF00},          {"Arial", 10, false, 0xFFFFFF},
      {"Arial", 30, false, 0x000000},          {"Arial Black", 30, false, 0x0B27D2},
      {"Arial", 30, false, 0x000000},          {"Arial", 26, false, 0x000000},
      {"Times New Roman", 30, true, 0x2D5BF0}, {"Arial", 24, false, 0x000000},
      {"DS Crystal", 30, false, 0xFFF100},     {"Arial", 8, false, 0x020202},
      {"Arial", 20, false, 0xF7A600},          {"Arial", 16, false, 0xF7A600},
      {"Arial", 12, false, 0xF7A600},          {"Arial", 16, true, 0xF7A600},
  };
  FakeTextRenderer renderer;
  TextStyles styles(renderer);
  // A fresh TextStyles has no style and has not yet called SetFont.
  EXPECT_EQ(styles.CurrentStyle(), TextStyle::None);
  for (int32_t n = 1; n <= kTextStyleCount; ++n) {
    SCOPED_TRACE("style " + std::to_string(n));
    const Expected& e = table[n - 1];
    const TextStyle style = static_cast<TextStyle>(n);
    styles.SetTextStyle(style);
    EXPECT_EQ(TextStyleNumber(styles.CurrentStyle()), n);
    // Each accepted SetTextStyle sets the font exactly once, so after style n the count is n.
    EXPECT_EQ(renderer.FontChanges, n);
    EXPECT_EQ(renderer.Font.Face, e.Face);
    EXPECT_EQ(renderer.Font.PointSize, e.Size);
    EXPECT_EQ(renderer.Font.Bold, e.Bold);
    EXPECT_FALSE(renderer.Font.Italic);
    EXPECT_EQ(renderer.Font.Colour, e.Colour);
    // TextStyleFont must give the same spec without a renderer.
    EXPECT_EQ(TextStyleFont(style), renderer.Font);
  }
}

TEST(TextStyles, UnknownStyleIsRefusedAndKeepsTheCurrentOne) {
  FakeTextRenderer renderer;
  TextStyles styles(renderer);
  styles.SetTextStyle(TextStyle::Announcement);
  const FontSpec before = renderer.Font;
  // Numbers outside the styles must each raise a GameError whose message names the number.
  for (int32_t n : {0, 19, -1, 1000}) {
    SCOPED_TRACE(n);
    try {
      styles.SetTextStyle(static_cast<TextStyle>(n));
      ADD_FAILURE() << "style " << n << " was accepted";
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find("text style " + std::to_string(n)), std::string::npos)
          << e.what();
    }
    EXPECT_EQ(styles.CurrentStyle(), TextStyle::Announcement);
    EXPECT_EQ(renderer.Font, before);
    // Still 1, from the Announcement call, so a refused number never reaches SetFont.
    EXPECT_EQ(renderer.FontChanges, 1);
  }
}

// DrawText starts at x less half the width, cut toward zero; DrawTextCentred rounds half the
// width and half the height with halves going to the even neighbour.
TEST(TextStyles, CentringArithmetic) {
  struct Case {
    int32_t Width, Height, X, Y;
    int32_t CutX;      // DrawText centred
    int32_t RoundedX;  // DrawTextCentred across
    int32_t RoundedY;  // DrawTextCentred down
  };
  // Row one traced: 100 - 7/2 = 96.5, cut to 96; the rounded half of 7 is 4, giving 96; the
  // rounded half of 13 is 6, giving 50 - 6 = 44.
  const Case cases[] = {
      {7, 13, 100, 50, 96, 96, 44},    // 96.5 cut to 96; 3.5 rounds to 4; 6.5 to 6
      {5, 15, 100, 50, 97, 98, 42},    // 97.5 cut to 97; 2.5 rounds to 2; 7.5 to 8
      {9, 14, 100, 50, 95, 96, 43},    // 4.5 rounds to 4; 7 exactly
      {11, 11, 100, 50, 94, 94, 44},   // 5.5 rounds to 6, both ways
      {3, 3, 100, 50, 98, 98, 48},     // 1.5 rounds to 2
      {1, 1, 100, 50, 99, 100, 50},    // 0.5 rounds to 0
      {8, 12, 100, 50, 96, 96, 44},    // even sizes need no rounding
      {0, 0, 100, 50, 100, 100, 50},   // nothing to centre
      {7, 13, -10, -3, -13, -14, -9},  // -13.5 is cut toward zero, to -13
      {7, 13, 2, 0, -1, -2, -6},       // -1.5 is cut to -1
  };
  Surface surface(8, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.Width) + ", height " + std::to_string(c.Height));
    FakeTextRenderer renderer;
    renderer.Height = c.Height;
    TextStyles styles(renderer);
    styles.SetTextStyle(TextStyle::HighScoreRows);
    // A width of Width characters gives Width pixels, since the fake's Advance is 1.
    const std::string text(static_cast<size_t>(c.Width), 'W');
    EXPECT_EQ(styles.TextWidthOf(text), c.Width);
    EXPECT_EQ(styles.TextHeightOf(text), c.Height);

    styles.DrawText(surface, text, c.X, c.Y, false);
    styles.DrawText(surface, text, c.X, c.Y, true);
    // With these results, the last flag centres across and the one before it centres down; false,
    // false leaves the point as given.
    styles.DrawTextCentred(surface, text, c.X, c.Y, false, false);
    styles.DrawTextCentred(surface, text, c.X, c.Y, false, true);
    styles.DrawTextCentred(surface, text, c.X, c.Y, true, false);
    styles.DrawTextCentred(surface, text, c.X, c.Y, true, true);

    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {c.X, c.Y},        {c.CutX, c.Y},     {c.X, c.Y},
        {c.RoundedX, c.Y}, {c.X, c.RoundedY}, {c.RoundedX, c.RoundedY}};
    // Asserted rather than expected, so that the indexing below stays within both vectors.
    ASSERT_EQ(renderer.Draws.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE("draw " + std::to_string(i));
      EXPECT_EQ(renderer.Draws[i].X, expected[i].first);
      EXPECT_EQ(renderer.Draws[i].Y, expected[i].second);
      EXPECT_EQ(renderer.Draws[i].Text, text);
    }
  }
}

}  // namespace
}  // namespace velbrix
