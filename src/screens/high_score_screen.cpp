/*
 * Shows the high-score table over the main menu, with one button to clear it and one to open the
 * world table. HighScoreRowTexts places the three texts of one row, and DrawTable draws every row
 * after the scene each frame. Click opens the clear question or the world table's web page,
 * depending on the selected slot.
 */
#include "screens/high_score_screen.h"

#include <string>

#include "online/score_submission.h"
#include "screens/menu_button.h"

namespace velbrix {

std::vector<PlacedText> HighScoreRowTexts(int32_t n, const THighScore& entry) {
  // Rows are 24 pixels apart below y 128: row 1 is at y 152 and row 10 at y 368.
  const int32_t y = 128 + 24 * n;
  return {PlacedText{TextStyle::HighScoreRows, std::to_string(n), 70, y, true},
          PlacedText{TextStyle::HighScoreRows, entry.Name, 240, y, true},
          PlacedText{TextStyle::HighScoreRows, std::to_string(entry.Score), 436, y, true}};
}

void HighScoreScreen::Open() {
  OpenOverMenu(modes::kHighScores, slots::kWorldTable, slots::kClearTable, slots::kWorldTable,
               slots::kWorldTable);
  ScreenState& s = host_.Screens();
  MakePanel("HSB");
  // Clear sits in slot 7 at the left of the panel's foot and View in slot 8 at the right, in the
  // same places as the help screen's page buttons.
  s.Buttons[slots::kClearTable] = host_.NewButton("ClearHS", "ClearHS", 1, 0, 31, 418);
  s.Buttons[slots::kWorldTable] = host_.NewButton("ViewHS", "ViewHS", 1, 0, 377, 418);
}

void HighScoreScreen::Close() {
  FreePanel();
  FreeButtons(host_.Screens(), slots::kClearTable, slots::kWorldTable);
  host_.SetFramesRunning(false);
}

void HighScoreScreen::Frame(int32_t lagCount) {
  host_.UpdateHighlight();
  host_.NavigateHorizontal(true);
  KeepLit(slots::kHighScores);
  host_.RenderScene(lagCount, true);
  DrawTable();
  host_.PresentFrame();
}

bool HighScoreScreen::Click(bool /*silent*/) {
  const int32_t selected = host_.Screens().Selected;
  if (selected == slots::kClearTable) {
    // The table is not cleared here; the ClearHighScores question opens over the screen instead.
    host_.OpenDialog(Dialog::ClearHighScores);
  } else if (selected == slots::kWorldTable) {
    host_.OpenUrl(WorldHighScoreUrl(host_.ScoreServer()));
  } else {
    return false;
  }
  return true;
}

void HighScoreScreen::DrawTable() {
  Surface* surface = host_.DrawingSurface();
  if (surface == nullptr) return;
  TextStyles& text = host_.Text();
  // HighScores is read from index 1, the same as the rank n passed to the row.
  for (int32_t n = 1; n <= kHighScoreEntries; ++n) {
    for (const PlacedText& line : HighScoreRowTexts(n, host_.HighScores()[static_cast<size_t>(n)]))
      text.Draw(*surface, line);
  }
}

}  // namespace velbrix
