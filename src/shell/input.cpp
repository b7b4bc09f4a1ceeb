// Keyboard, joystick and mouse: the key edges of each frame, menu navigation, the window's key
// and character events, the mouse, and ButtonClick, the one place where a highlighted button is
// activated.
#include <string>

#include "car/my_car.h"
#include "screens/main_menu.h"
#include "screens/menu_button.h"
#include "screens/name_letters.h"
#include "shell/form.h"

namespace velbrix {

namespace {

// True when (x, y) lies on the button, all four edges included.
bool ButtonContains(const TMenuButton* button, int32_t x, int32_t y) {
  if (button == nullptr) return false;
  return button->X <= x && x <= button->X + button->Width && button->Y <= y &&
         y <= button->Y + button->Height;
}

}  // namespace

// --- Device states ------------------------------------------------------------------------------

void TMForm::ResetInputFlags() {
  State.PausePressed = State.EscPressed = State.YesPressed = State.NoPressed = 0;
  State.PauseHeld = State.EscHeld = State.YesHeld = State.NoHeld = 0;
}

void TMForm::UpdateInputFlags() {
  auto edge = [](bool heldNow, uint8_t& pressed, uint8_t& heldBefore) {
    pressed = heldNow && !heldBefore ? 1 : 0;
    heldBefore = heldNow ? 1 : 0;
  };
  edge(Input[InputState::Pause], State.PausePressed, State.PauseHeld);
  edge(Input[InputState::Finish], State.EscPressed, State.EscHeld);
  edge(Input[InputState::Yes], State.YesPressed, State.YesHeld);
  edge(Input[InputState::No], State.NoPressed, State.NoHeld);
}

// --- Navigation ---------------------------------------------------------------------------------

void TMForm::NavigateVertical(bool wrap) {
  const bool up = Input[InputState::Up];
  const bool down = Input[InputState::Down];
  if (up && State.NavReady != 0) SelectPrevious(wrap);
  if (down && State.NavReady != 0) SelectNext(wrap);
  if (!up && !down) State.NavReady = 1;
}

void TMForm::NavigateHorizontal(bool wrap) {
  const bool right = Input[InputState::Right];
  const bool left = Input[InputState::Left];
  if (right && State.NavReady != 0) SelectNext(wrap);
  if (left && State.NavReady != 0) SelectPrevious(wrap);
  if (!right && !left) State.NavReady = 1;
}

void TMForm::SelectNext(bool wrap) {
  GameState& s = State;
  s.NavAtEnd = 0;
  if (s.Selected < s.FirstButton || s.Selected > s.LastButton) s.Selected = s.FirstButton;
  if (wrap) {
    s.Selected = s.Selected == s.LastButton ? s.FirstButton : s.Selected + 1;
  } else if (s.Selected < s.LastButton) {
    ++s.Selected;
  } else {
    s.NavAtEnd = 1;
  }
  s.NavReady = 0;
}

void TMForm::SelectPrevious(bool wrap) {
  GameState& s = State;
  s.NavAtEnd = 0;
  if (s.Selected < s.FirstButton || s.Selected > s.LastButton) s.Selected = s.FirstButton;
  if (wrap) {
    s.Selected = s.Selected == s.FirstButton ? s.LastButton : s.Selected - 1;
  } else if (s.Selected > s.FirstButton) {
    --s.Selected;
  } else {
    s.NavAtEnd = 1;
  }
  s.NavReady = 0;
}

// --- Mouse --------------------------------------------------------------------------------------

void TMForm::HitTestButtons() {
  GameState& s = State;
  // Slots without a button (freed, or never made) are passed over.
  auto slot = [&s](int32_t i) -> const TMenuButton* {
    return i >= 1 && i <= slots::kLast ? s.Buttons[static_cast<size_t>(i)].Get() : nullptr;
  };
  if (s.DialogState != Dialog::None) {
    // Over a dialog only its own buttons count, and off them nothing is highlighted.
    s.Selected = slots::kNone;
    for (int32_t i = s.FirstButton; i <= s.LastButton; ++i) {
      if (ButtonContains(slot(i), s.MouseX, s.MouseY)) {
        s.Selected = i;
        break;
      }
    }
    return;
  }
  for (int32_t i = slots::kMainMenuFirst; i <= s.ButtonCount; ++i) {
    if (ButtonContains(slot(i), s.MouseX, s.MouseY)) {
      s.Selected = i;
      return;
    }
  }
}

void TMForm::MDXDrawMouseMove(int32_t x, int32_t y) {
  State.MouseX = x;
  State.MouseY = y;
  HitTestButtons();
}

void TMForm::MDXDrawClick() {
  ButtonClick(false);
}

// --- Activating a button ------------------------------------------------------------------------

void TMForm::ButtonClick(bool silent) {
  GameState& s = State;
  if (s.Selected == slots::kQuestionYes || s.Selected == slots::kQuestionNo)
    Audio.PlaySound("B_Act");

  // The exit and clear dialogs, over any screen.
  if (s.DialogState == Dialog::ExitGame) {
    if (s.Selected == slots::kQuestionYes) {
      SaveOptionsAndQuit();
    } else if (s.Selected == slots::kQuestionNo) {
      CloseDialog();
    }
    return;
  }
  if (s.DialogState == Dialog::ClearHighScores) {
    if (s.Selected == slots::kQuestionYes) {
      ResetHighScores();
      CloseDialog();
    } else if (s.Selected == slots::kQuestionNo) {
      CloseDialog();
    }
    return;
  }

  switch (s.GameMode) {
    case modes::kRace:
      switch (s.DialogState) {
        case Dialog::NameEntry:  // the name is entered
          InsertHighScore();
          CloseDialog();
          OpenDialog(Dialog::SendResult);
          break;
        case Dialog::FinishRace:
          // The question closes whatever is lit; only Yes ends the race, No or nothing lit lets
          // it go on.
          CloseDialog();
          if (s.Selected == slots::kRaceYes) {
            if (QualifiesForHighScores()) {
              OpenDialog(Dialog::NameEntry);
            } else {
              EndRace();
              EnterMainMenu(true, MenuEntry::Plain);
            }
          }
          break;
        case Dialog::SendResult:
          if (s.Selected == slots::kRaceYes) {
            CloseDialog();
            OpenDialog(Dialog::Sending);
            // "Sending..." stays on screen while the request runs.
            RaceFrame(s.LagCount);
            SubmitScore();
            CloseDialog();
            EndRace();
            EnterMainMenu(true, MenuEntry::ShowHighScores);
          } else if (s.Selected == slots::kRaceNo) {
            CloseDialog();
            EndRace();
            EnterMainMenu(true, MenuEntry::ShowHighScores);
          }
          break;
        default:
          break;
      }
      return;
    default:
      break;
  }

  // The screens of the menus answer their own buttons. A main-menu button clicked on a screen
  // drawn over the menu closes that screen first, and unless it is the screen's own, does what
  // it does on the menu.
  ScreenRow* row = Screens.Find(s.GameMode);
  if (row == nullptr || row->Screen->Click(silent)) return;
  if (s.Selected >= slots::kMainMenuFirst && s.Selected <= slots::kMainMenuLast) {
    const int32_t button = s.Selected;
    row->Screen->Close();
    Screens.At(modes::kMainMenu).Open();
    if (button != row->OwnButton) Screens.MainMenu().Action(button);
  }
}

// --- Window events ------------------------------------------------------------------------------

void TMForm::FormKeyDown(int32_t key, bool alt, bool /*ctrl*/) {
  if (key == keys::kCtrl) State.CtrlDown = 1;
  if (alt && key == keys::kEnter) {
    // This Enter switches the display; it is not the one that sets off the mega bomb.
    State.BombKeysReady = 0;
    ToggleFullScreen();
  }
}

void TMForm::FormKeyUp(int32_t key) {
  if (key == keys::kCtrl) State.CtrlDown = 0;
}

void TMForm::FormKeyPress(uint8_t key) {
  GameState& s = State;
  ScreenRow* row = Screens.Find(s.GameMode);
  const bool nameEntry = s.GameMode == modes::kRace && s.DialogState == Dialog::NameEntry;
  const bool screenText = row != nullptr && row->Screen->TakesText();
  if (!nameEntry && !screenText && key != keys::kEnter && key != keys::kEsc &&
      key != keys::kBackspace) {
    return;
  }

  if (s.GameMode == modes::kRace) {
    if (key == keys::kEnter) ButtonClick(false);
    if (s.DialogState == Dialog::NameEntry) {
      // Esc (the pad's back button) rubs out a letter too: the name entry cannot be left.
      if ((key == keys::kBackspace || key == keys::kEsc) && !s.PlayerName.empty()) {
        s.PlayerName.pop_back();
      }
      if (key >= keys::kSpace && s.PlayerName.size() < kMaxNameLength) {
        s.PlayerName.push_back(static_cast<char>(key));
      }
    }
    return;
  }
  if (row == nullptr) {
    ButtonClick(true);
    return;
  }
  if (key == keys::kEsc) {
    // Esc picks the screen's own main-menu button, which closes it; on the menu it does nothing.
    if (row->OwnButton == slots::kNone) return;
    s.Selected = row->OwnButton;
    ButtonClick(true);
    return;
  }
  row->Screen->KeyPress(key);
}

void TMForm::FormCloseQuery() {
  // While a race is ending (time over, game over, name entry, the send question, sending) the
  // dialog on screen is answered first: replacing it would lose a life's or a result's place,
  // and "No" would take the player back into a race that is over.
  const Dialog d = State.DialogState;
  if (State.GameMode == modes::kRace &&
      (d == Dialog::TimeOver || d == Dialog::NameEntry || d == Dialog::SendResult ||
       d == Dialog::Sending || d == Dialog::GameOver)) {
    return;
  }
  // The window never closes by itself: the player is asked first.
  OpenDialog(Dialog::ExitGame);
  const bool shaking = Race != nullptr && Race->ShakeActive != 0;
  if (State.GameMode == modes::kRace && !shaking) OpenDialog(Dialog::FinishRace);
}

void TMForm::MinimiseCommand() {
  // The race waits behind the pause dialog. Other race dialogs already hold it, and replacing
  // them would lose their place in the level's or the game's ending.
  if (State.GameMode == modes::kRace &&
      (State.DialogState == Dialog::None || State.DialogState == Dialog::LevelIntro)) {
    OpenDialog(Dialog::Pause);
  }
}

}  // namespace velbrix
