#pragma once

#include <cstdint>
#include <vector>

#include "records/high_scores.h"
#include "screens/over_menu.h"
#include "screens/text_styles.h"

namespace velbrix {

// Row n (1..10) of the high-score table as the screen draws it: the rank, the name and the
// score of `entry`, each centred in its column.
std::vector<PlacedText> HighScoreRowTexts(int32_t n, const THighScore& entry);

// The high-score screen: the table of the ten best results, over the main menu, with buttons
// to clear it and to see the world's table.
class HighScoreScreen : public OverMenuScreen {
 public:
  using OverMenuScreen::OverMenuScreen;

  void Open() override;
  void Close() override;
  void Frame(int32_t lagCount) override;
  bool Click(bool silent) override;

 private:
  void DrawTable();
};

}  // namespace velbrix
