// Keyboard, joystick and mouse: the key edges of each frame, menu navigation, the window's key
// and character events, the mouse, and ButtonClick, the one place where a highlighted button is
// activated.
#include <string>

#include "car/my_car.h"
#include "online/score_submission.h"
#include "screens/menu_button.h"
#include "shell/form.h"

namespace velbrix {

namespace {

// The longest player name and options text, in characters, and the widest options text that
// still takes a letter, in pixels of its text style.
constexpr size_t kMaxNameLength = 10;
constexpr size_t kMaxAddTextLength = 10;
constexpr int32_t kMaxAddTextWidth = 185;

bool IsLatinLetter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// True when (x, y) lies on the button, all four edges included.
bool ButtonContains(const TMenuButton* button, int32_t x, int32_t y) {
  if (button == nullptr) return false;
  return button->X <= x && x <= button->X + button->Width && button->Y <= y &&
         y <= button->Y + button->Height;
}

// What a main-menu button does, from the menu itself or from a screen drawn over it.
void MainMenuAction(TMForm& form, int32_t button) {
  switch (button) {
    case slots::kStartGame:
      form.ShowCarSelection();
      break;
    case slots::kOptions:
      form.ShowOptionsScreen();
      break;
    case slots::kHighScores:
      form.ShowHighScoreScreen();
      break;
    case slots::kHelp:
      form.ShowHelpScreen();
      break;
    case slots::kWebSite:
      form.OpenUrl(form.WebSite);
      break;
    case slots::kExitGame:
      form.OpenDialog(Dialog::ExitGame);
      break;
    default:
      break;
  }
}

// Closes the screen drawn over the main menu and shows the menu again as it was.
void CloseScreenOverMenu(TMForm& form) {
  switch (form.State.GameMode) {
    case modes::kOptions:
      form.CloseOptionsScreen();
      break;
    case modes::kHighScores:
      form.CloseHighScoreScreen();
      break;
    case modes::kHelp:
      form.CloseHelpScreen();
      break;
    case modes::kCarSelection:
      form.CloseCarSelection();
      break;
    default:
      return;
  }
  form.EnterMainMenu(false, MenuEntry::Plain);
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
    return i >= 1 && i <= slots::kLast ? s.Buttons[static_cast<size_t>(i)] : nullptr;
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

    case modes::kMainMenu:
      // Nothing while the panels and buttons are still sliding in.
      if (s.MenuSlide != MenuSlideStage::Still) return;
      if (s.Selected >= slots::kMainMenuFirst && s.Selected <= slots::kMainMenuLast && !silent)
        Audio.PlaySound("B_Act");
      MainMenuAction(*this, s.Selected);
      return;

    case modes::kOptions:
      switch (s.Selected) {
        case slots::kFullScreen:
          ToggleFullScreen();
          break;
        case slots::kMusic:
          ToggleMusic();
          break;
        case slots::kSound:
          ToggleSound();
          break;
        case slots::kAddText:
          if (s.TextEditing == 1) {
            StopTextEditing();
          } else {
            StartTextEditing();
          }
          break;
        default:
          break;
      }
      if (s.Selected != slots::kAddText) StopTextEditing();
      if (s.Selected == slots::kOptions) {
        CloseOptionsScreen();
        EnterMainMenu(false, MenuEntry::Plain);
        return;
      }
      break;

    case modes::kHighScores:
      if (s.Selected == slots::kClearTable) {
        OpenDialog(Dialog::ClearHighScores);
      } else if (s.Selected == slots::kWorldTable) {
        OpenUrl(WorldHighScoreUrl(ScoreServer));
      } else if (s.Selected == slots::kHighScores) {
        CloseHighScoreScreen();
        EnterMainMenu(false, MenuEntry::Plain);
        return;
      }
      break;

    case modes::kHelp:
      if (s.Selected == slots::kPreviousPage) {
        s.HelpPage = s.HelpPage == 1 ? 5 : s.HelpPage - 1;
      } else if (s.Selected == slots::kNextPage) {
        s.HelpPage = s.HelpPage == 5 ? 1 : s.HelpPage + 1;
      } else if (s.Selected == slots::kHelp) {
        CloseHelpScreen();
        EnterMainMenu(false, MenuEntry::Plain);
        return;
      }
      break;

    case modes::kCarSelection:
      if (s.Selected == slots::kStartGame) {
        CloseCarSelection();
        EnterMainMenu(false, MenuEntry::Plain);
        return;
      }
      if (s.Selected >= slots::kFirstCar && s.Selected <= slots::kLastCar) {
        const int32_t car = s.Selected - slots::kFirstCar + 1;
        CloseCarSelection();
        EnterMainMenu(false, MenuEntry::Plain);
        RemoveMainMenu();
        s.SelectedCar = car;
        StartRace();
        return;
      }
      break;

    default:
      return;
  }

  // A main-menu button clicked on a screen drawn over the menu: that screen closes first.
  if (s.Selected >= slots::kMainMenuFirst && s.Selected <= slots::kMainMenuLast) {
    const int32_t button = s.Selected;
    CloseScreenOverMenu(*this);
    MainMenuAction(*this, button);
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
  const bool nameEntry = s.GameMode == modes::kRace && s.DialogState == Dialog::NameEntry;
  const bool optionsText = s.GameMode == modes::kOptions && s.TextEditing == 1;
  if (!nameEntry && !optionsText && key != keys::kEnter && key != keys::kEsc &&
      key != keys::kBackspace) {
    return;
  }

  switch (s.GameMode) {
    case modes::kRace:
      if (key == keys::kEnter) ButtonClick(false);
      if (s.DialogState == Dialog::NameEntry) {
        if (key == keys::kBackspace && !s.PlayerName.empty()) s.PlayerName.pop_back();
        if (key >= keys::kSpace && s.PlayerName.size() < kMaxNameLength) {
          s.PlayerName.push_back(static_cast<char>(key));
        }
      }
      break;

    case modes::kOptions:
      if (key == keys::kEnter) ButtonClick(false);
      if (key == keys::kEsc) {
        // Esc leaves the screen as its own main-menu button does.
        s.Selected = slots::kOptions;
        ButtonClick(false);
        return;
      }
      if (s.TextEditing == 1 && s.Selected == slots::kAddText) {
        std::string& text = s.AddText;
        if (key == keys::kBackspace) {
          if (!text.empty()) text.pop_back();
        } else if (IsLatinLetter(key)) {
          Text.SetTextStyle(TextStyle::Options);
          if (Text.TextWidthOf(text) <= kMaxAddTextWidth && text.size() < kMaxAddTextLength) {
            text.push_back(static_cast<char>(key));
          }
        } else if (key == keys::kSpace) {
          if (text.size() < kMaxAddTextLength) text.push_back(' ');
        }
      }
      break;

    default:
      if (key == keys::kEsc) {
        // Esc picks the screen's own main-menu button, which closes it.
        if (s.GameMode == modes::kHighScores) s.Selected = slots::kHighScores;
        if (s.GameMode == modes::kHelp) s.Selected = slots::kHelp;
        if (s.GameMode == modes::kCarSelection) s.Selected = slots::kStartGame;
      }
      if (!(s.GameMode == modes::kMainMenu && key == keys::kEsc)) ButtonClick(true);
      break;
  }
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
