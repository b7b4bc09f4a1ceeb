#include "shell/form.h"

namespace velbrix {

void TMForm::ResetInputFlags() {
  State.PausePressed = State.EscPressed = State.YesPressed = State.NoPressed = 0;
  State.PauseHeld = State.EscHeld = State.YesHeld = State.NoHeld = 0;
}

void TMForm::UpdateInputFlags() {
  auto edge = [](bool heldNow, uint8_t& pressed, uint8_t& heldBefore) {
    pressed = heldNow && !heldBefore ? 1 : 0;
    heldBefore = heldNow ? 1 : 0;
  };
  edge(Input[InputState::Button4], State.PausePressed, State.PauseHeld);
  edge(Input[InputState::Button5], State.EscPressed, State.EscHeld);
  edge(Input[InputState::Button6], State.YesPressed, State.YesHeld);
  edge(Input[InputState::Button7], State.NoPressed, State.NoHeld);
}

void TMForm::FormKeyDown(int32_t key, bool alt, bool /*ctrl*/) {
  if (key == keys::kCtrl) State.CtrlDown = 1;
  if (alt && key == keys::kEnter) ToggleFullScreen();
}

void TMForm::FormKeyUp(int32_t key) {
  if (key == keys::kCtrl) State.CtrlDown = 0;
}

void TMForm::FormKeyPress(uint8_t /*key*/) {}

void TMForm::NavigateVertical(bool /*wrap*/) {}
void TMForm::NavigateHorizontal(bool /*wrap*/) {}
void TMForm::SelectNext(bool /*wrap*/) {}
void TMForm::SelectPrevious(bool /*wrap*/) {}
void TMForm::HitTestButtons() {}
void TMForm::ButtonClick(bool /*silent*/) {}

void TMForm::MDXDrawMouseMove(int32_t x, int32_t y) {
  State.MouseX = x;
  State.MouseY = y;
}

void TMForm::MDXDrawClick() {}

void TMForm::FormCloseQuery() {
  Terminate();
}

void TMForm::MinimiseCommand() {}

}  // namespace velbrix
