// Every text the screens and dialogs draw, measured in the faces the game finds on the machine:
// each of its characters has a picture in its style's face, and each fixed text stays inside
// the panel, window, field or road it is written on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datagen/menu_parts.h"
#include "online/score_submission.h"
#include "platform/text/font_text.h"
#include "records/high_scores.h"
#include "records/options.h"
#include "screens/dialog_windows.h"
#include "screens/help_screen.h"
#include "screens/high_score_screen.h"
#include "screens/options_screen.h"
#include "screens/text_styles.h"

namespace velbrix {
namespace {

namespace art = datagen::menu;

// The characters a typed name may hold: the printable 8-bit characters, as the keyboard gives
// them (Latin-1, without the control codes).
std::string NameCharacters() {
  std::string all;
  for (int c = 0x20; c <= 0xFF; ++c) {
    if (c < 0x7F || c >= 0xA0) all.push_back(static_cast<char>(c));
  }
  return all;
}

// A number with every digit in it, for the level, score and rank figures.
constexpr int32_t kEveryDigit = 1234567890;

// Names hold at most ten characters.
constexpr size_t kNameLength = 10;

constexpr Dialog kAllDialogs[] = {Dialog::LevelIntro,     Dialog::Pause,     Dialog::TimeOver,
                                  Dialog::FinishRace,     Dialog::NameEntry, Dialog::SendResult,
                                  Dialog::Sending,        Dialog::GameOver,  Dialog::ExitGame,
                                  Dialog::ClearHighScores};

// Every text the game draws with its style, the figures and names with every character they
// can hold.
std::vector<PlacedText> EveryText() {
  std::vector<PlacedText> all;
  auto add = [&all](const std::vector<PlacedText>& texts) {
    all.insert(all.end(), texts.begin(), texts.end());
  };
  for (Dialog n : kAllDialogs)
    add(DialogTexts(n, kEveryDigit, kEveryDigit, NameCharacters()));
  for (int32_t page = 1; page <= 5; ++page)
    add(HelpPageTexts(page, kMakerWebSite));
  THighScore entry;
  entry.Name = NameCharacters();
  entry.Score = kEveryDigit;
  add(HighScoreRowTexts(10, entry));
  std::string letters = " ";
  for (char c = 'A'; c <= 'Z'; ++c)
    letters += std::string{c, static_cast<char>(c - 'A' + 'a')};
  add({AddTextPlacement(kDefaultAddText), AddTextPlacement(letters)});
  // The race instruments: figures, and the clock's colon.
  for (TextStyle style : {TextStyle::Score, TextStyle::Time, TextStyle::Level,
                          TextStyle::BonusSeconds, TextStyle::AmmoDigits})
    all.push_back(PlacedText{style, "0123456789:", 0, 0, false});
  return all;
}

class TextFit : public ::testing::Test {
 protected:
  FontTextRenderer renderer;
  TextStyles styles{renderer};

  // The box a text covers on the screen: its line, from where the screen draws it.
  struct Box {
    int32_t Left, Top, Right, Bottom;
  };
  Box BoxOf(const PlacedText& text) {
    styles.SetTextStyle(text.Style);
    const int32_t width = styles.TextWidthOf(text.Text);
    const int32_t left = text.Centre ? static_cast<int32_t>(text.X - width / 2.0) : text.X;
    return {left, text.Y, left + width, text.Y + styles.TextHeightOf(text.Text)};
  }
  // The box round the pixels a text inks on an 800 x 600 screen.
  Box InkOf(const PlacedText& text) {
    constexpr uint16_t kBackground = 0x4208;
    Surface surface(800, 600);
    surface.Fill(kBackground);
    styles.Draw(surface, text);
    Box ink{800, 600, -1, -1};
    for (int32_t y = 0; y < surface.Height(); ++y) {
      for (int32_t x = 0; x < surface.Width(); ++x) {
        if (surface.At(x, y) == kBackground) continue;
        ink = {std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1),
               std::max(ink.Bottom, y + 1)};
      }
    }
    return ink;
  }
  void ExpectInside(const PlacedText& text, const Box& area, bool ink = false) {
    const Box box = ink ? InkOf(text) : BoxOf(text);
    SCOPED_TRACE("\"" + text.Text + "\" in style " + std::to_string(TextStyleNumber(text.Style)));
    EXPECT_GE(box.Left, area.Left);
    EXPECT_LE(box.Right, area.Right);
    EXPECT_GE(box.Top, area.Top);
    EXPECT_LE(box.Bottom, area.Bottom);
  }
};

TEST_F(TextFit, EveryCharacterHasAPictureInItsStylesFace) {
  for (const PlacedText& text : EveryText()) {
    styles.SetTextStyle(text.Style);
    EXPECT_EQ(renderer.MissingCharacters(text.Text), "")
        << "\"" << text.Text << "\" in style " << TextStyleNumber(text.Style);
  }
  // The announcement face may be a segment face that gives "!" a blank glyph; the mark then
  // comes from the plain face, so "please!" ends in one.
  styles.SetTextStyle(TextStyle::Announcement);
  Surface surface(80, 80);
  surface.Fill(0);
  styles.DrawText(surface, "!", 10, 10, false);
  int32_t inked = 0;
  for (int32_t y = 0; y < surface.Height(); ++y) {
    for (int32_t x = 0; x < surface.Width(); ++x)
      inked += surface.At(x, y) != 0 ? 1 : 0;
  }
  EXPECT_GT(inked, 20);
  // A character no face has is reported; a space never is.
  EXPECT_EQ(renderer.MissingCharacters("\x81 \xA0"), "\x81");
}

TEST_F(TextFit, TheAnnouncementsAreNarrowEnoughForTheRoad) {
  // The road runs from x 167 to 620; the announcements are centred on 399 over it.
  const Box road{167 + 10, 0, 620 - 10, 600};
  for (Dialog n : {Dialog::LevelIntro, Dialog::Pause, Dialog::TimeOver, Dialog::GameOver}) {
    for (const PlacedText& text : DialogTexts(n, 99, 0, ""))
      ExpectInside(text, road);
  }
  // Narrow cells, as on a liquid-crystal display: a figure under two thirds of the line height.
  styles.SetTextStyle(TextStyle::Announcement);
  EXPECT_LT(3 * styles.TextWidthOf("8"), 2 * styles.TextHeightOf("8"));
}

TEST_F(TextFit, FixedTextsStayInsideTheirPanels) {
  // The dark area of the screens' panels, above the buttons' tray.
  const Box panel{art::kPanelX + art::kPanelFrame, art::kPanelY + art::kPanelFrame,
                  art::kPanelX + art::kPanelWidth - art::kPanelFrame,
                  art::kPanelY + art::kPanelTrayY};
  for (int32_t page = 1; page <= 5; ++page) {
    SCOPED_TRACE("help page " + std::to_string(page));
    for (const PlacedText& text : HelpPageTexts(page, kMakerWebSite))
      ExpectInside(text, panel);
  }
  // The high-score rows with the widest name and score they can hold.
  THighScore widest;
  widest.Name = std::string(kNameLength, 'W');
  widest.Score = 99999999;
  for (int32_t n = 1; n <= kHighScoreEntries; ++n) {
    for (const PlacedText& text : HighScoreRowTexts(n, widest))
      ExpectInside(text, panel);
  }

  // The questions, on the light area of the window.
  const Box window{art::kWindowX + art::kWindowTextX, art::kWindowY + art::kWindowTextY,
                   art::kWindowX + art::kWindowTextX + art::kWindowTextWidth,
                   art::kWindowY + art::kWindowTextY + art::kWindowTextHeight};
  for (Dialog n : kAllDialogs) {
    if (IsFramelessDialog(n)) continue;
    for (const PlacedText& text : DialogTexts(n, 1, 99999999, std::string(kNameLength, 'W')))
      ExpectInside(text, window);
  }
}

TEST_F(TextFit, TheOptionsTextHasRoomInItsField) {
  // The field of the last options row: the text's line inside it, and its ink a few pixels
  // clear of every side.
  constexpr int32_t kMargin = 4;
  const int32_t rowY = art::kOptionY[3];
  const Box field{art::kOptionX + art::kFieldX, rowY + art::kFieldY,
                  art::kOptionX + art::kFieldX + art::kFieldWidth,
                  rowY + art::kFieldY + art::kFieldHeight};
  const Box inner{field.Left + kMargin, field.Top + kMargin, field.Right - kMargin,
                  field.Bottom - kMargin};
  // The widest texts the field takes: letters while it is at most 185 pixels wide, then one
  // more; ten spaces.
  styles.SetTextStyle(TextStyle::Options);
  std::string widest;
  while (widest.size() < 10 && styles.TextWidthOf(widest) <= 185)
    widest.push_back('W');
  for (const std::string& text : {std::string(kDefaultAddText), widest, std::string("Tjg")}) {
    ExpectInside(AddTextPlacement(text), field);
    ExpectInside(AddTextPlacement(text), inner, true);
  }
  ExpectInside(AddTextPlacement(std::string(10, ' ')), field);
}

}  // namespace
}  // namespace velbrix
