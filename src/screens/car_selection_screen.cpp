// The car selection: one of four cars to start a game with, over the main menu.
#include <string>

#include "car/explosion.h"
#include "screens/menu_button.h"
#include "screens/over_menu.h"
#include "shell/form.h"

namespace velbrix {

void TMForm::ShowCarSelection() {
  OpenOverMenu(*this, modes::kCarSelection, slots::kLastCar, slots::kFirstCar, slots::kLastCar,
               slots::kFirstCar);
  GameState& s = State;
  s.ScreenPanel = MakeScreenPanel(*this, "SgB");
  const int32_t x[4] = {40, 164, 288, 413};
  for (int32_t car = 1; car <= 4; ++car) {
    const std::string stem = "MenuCar" + std::to_string(car);
    s.Buttons[static_cast<size_t>(slots::kFirstCar + car - 1)] =
        new TMenuButton(*this, stem + "_A", stem + "_I", 0, 0, x[car - 1], 230);
  }
}

void TMForm::CloseCarSelection() {
  FreeSprite(State.ScreenPanel);
  FreeScreenButtons(State, slots::kFirstCar, slots::kLastCar);
  MDXTimer.SetEnabled(false);
}

void TMForm::CarSelectionFrame(int32_t lagCount) {
  NavigateHorizontal(true);
  UpdateHighlight();
  if (TMenuButton* own = State.Buttons[slots::kStartGame]; own != nullptr) own->SetActive();
  RenderScene(lagCount, true);
  PresentFrame();
}

}  // namespace velbrix
