#pragma once

#include <cstdint>

#include "screens/over_menu.h"

namespace velbrix {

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
