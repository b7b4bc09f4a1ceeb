#pragma once

#include <cstdint>

#include "screens/over_menu.h"

namespace velbrix {

// The car selection: one of four cars to start a game with, over the main menu.
class CarSelectionScreen : public OverMenuScreen {
 public:
  using OverMenuScreen::OverMenuScreen;

  void Open() override;
  void Close() override;
  void Frame(int32_t lagCount) override;
  bool Click(bool silent) override;
};

}  // namespace velbrix
