/*
 * Shows four car buttons over the main menu. Open fills the car slots, and Frame moves the
 * highlight sideways among them and draws the scene. A click on a car slot closes the screen and
 * starts a game with that car, numbered 1 to 4; a click on any other slot returns false.
 */
#include "screens/car_selection_screen.h"

#include <string>

#include "screens/menu_button.h"

namespace velbrix {

void CarSelectionScreen::Open() {
  OpenOverMenu(modes::kCarSelection, slots::kLastCar, slots::kFirstCar, slots::kLastCar,
               slots::kFirstCar);
  ScreenState& s = host_.Screens();
  MakePanel("SgB");
  const int32_t x[4] = {40, 164, 288, 413};
  for (int32_t car = 1; car <= 4; ++car) {
    const std::string stem = "MenuCar" + std::to_string(car);
    // Car n takes slot kFirstCar + n - 1, with images MenuCarn_A and MenuCarn_I at x[n - 1] on row
    // 230.
    s.Buttons[static_cast<size_t>(slots::kFirstCar + car - 1)] =
        host_.NewButton(stem + "_A", stem + "_I", 0, 0, x[car - 1], 230);
  }
}

void CarSelectionScreen::Close() {
  FreePanel();
  FreeButtons(host_.Screens(), slots::kFirstCar, slots::kLastCar);
  host_.SetFramesRunning(false);
}

void CarSelectionScreen::Frame(int32_t lagCount) {
  host_.NavigateHorizontal(true);
  host_.UpdateHighlight();
  KeepLit(slots::kStartGame);
  host_.RenderScene(lagCount, true);
  host_.PresentFrame();
}

bool CarSelectionScreen::Click(bool /*silent*/) {
  const int32_t selected = host_.Screens().Selected;
  if (selected < slots::kFirstCar || selected > slots::kLastCar) return false;
  // The menu comes back for a moment and goes with the screen, as the race starts.
  const int32_t car = selected - slots::kFirstCar + 1;
  Close();
  host_.OpenScreen(modes::kMainMenu);
  host_.StartGame(car);
  return true;
}

}  // namespace velbrix
