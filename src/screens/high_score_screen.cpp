// The high-score screen: the table of the ten best results, over the main menu.
#include <string>

#include "car/explosion.h"
#include "screens/menu_button.h"
#include "screens/over_menu.h"
#include "shell/form.h"

namespace velbrix {

void TMForm::ShowHighScoreScreen() {
  OpenOverMenu(*this, modes::kHighScores, slots::kWorldTable, slots::kClearTable,
               slots::kWorldTable, slots::kWorldTable);
  GameState& s = State;
  s.ScreenPanel = MakeScreenPanel(*this, "HSB");
  s.Buttons[slots::kClearTable] = new TMenuButton(*this, "ClearHS", "ClearHS", 1, 0, 31, 418);
  s.Buttons[slots::kWorldTable] = new TMenuButton(*this, "ViewHS", "ViewHS", 1, 0, 377, 418);
}

void TMForm::CloseHighScoreScreen() {
  FreeSprite(State.ScreenPanel);
  FreeScreenButtons(State, slots::kClearTable, slots::kWorldTable);
  MDXTimer.SetEnabled(false);
}

void TMForm::HighScoreFrame(int32_t lagCount) {
  UpdateHighlight();
  NavigateHorizontal(true);
  // The main-menu button of this screen stays lit.
  if (TMenuButton* own = State.Buttons[slots::kHighScores]; own != nullptr) own->SetActive();
  RenderScene(lagCount, true);
  DrawHighScoreTable();
  PresentFrame();
}

void TMForm::DrawHighScoreTable() {
  if (!MDXDraw.CanDraw()) return;
  Text.SetTextStyle(TextStyle::HighScoreRows);
  Surface& surface = DrawSurface();
  for (int32_t n = 1; n <= 10; ++n) {
    const int32_t y = 128 + 24 * n;
    const THighScore& entry = State.HighScores[static_cast<size_t>(n)];
    Text.DrawText(surface, std::to_string(n), 70, y, true);
    Text.DrawText(surface, entry.Name, 240, y, true);
    Text.DrawText(surface, std::to_string(entry.Score), 436, y, true);
  }
}

}  // namespace velbrix
