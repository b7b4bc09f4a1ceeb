// The dialog windows: a text over the frozen scene, some with a window frame and Yes/No
// buttons, one with the name entry. Eight belong to the race; the exit and clear dialogs open
// over any screen.
#include <string>

#include "car/explosion.h"
#include "car/my_car.h"
#include "road/wall_sprite.h"
#include "screens/menu_button.h"
#include "shell/form.h"

namespace velbrix {

namespace {

// Where the texts are centred, and the blink period of the name-entry cursor.
constexpr int32_t kTextCentreX = 399;
constexpr int32_t kCursorBlinkMs = 500;

// Yes in slot `yesSlot`, No in the slot after it, over the dialog window.
void CreateYesNoButtons(TMForm& form, int32_t yesSlot) {
  auto make = [&form](const char* image, double x) {
    auto* button = new TMenuButton(form, image, image, 1, 0, x, 391);
    button->SetZ(7);
    return button;
  };
  form.State.Buttons[static_cast<size_t>(yesSlot)] = make("YesButton", 322);
  form.State.Buttons[static_cast<size_t>(yesSlot + 1)] = make("NoButton", 432);
}

void FreeButtons(GameState& s, int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i) {
    if (i >= 1 && i <= 12) FreeSprite(s.Buttons[static_cast<size_t>(i)]);
  }
}

void MoveButtons(GameState& s, int32_t first, int32_t last, int32_t moveCount) {
  for (int32_t i = first; i <= last; ++i) {
    if (TMenuButton* b = s.Buttons[static_cast<size_t>(i)]; b != nullptr) b->MoveAll(moveCount);
  }
}

}  // namespace

void TMForm::RequestDialog(int32_t n) {
  if (MDXSpriteEngine.Engine().Walking()) {
    State.RequestedDialog = static_cast<uint8_t>(n);
  } else {
    OpenDialog(n);
  }
}

void TMForm::OpenDialog(int32_t n, CallSite caller) {
  RequireNoWalk("OpenDialog", caller);
  GameState& s = State;
  Audio.StopSound("Shot");
  // Enter may answer this dialog; held on after it, it must not set off the mega bomb.
  s.BombKeysReady = 0;
  // One dialog at a time. Closing the game-over dialog goes on to name entry; that one is
  // closed too, so that nothing of it is left behind.
  if (s.DialogState != 0) CloseDialog();
  if (s.DialogState != 0) CloseDialog();
  s.DialogState = static_cast<uint8_t>(n);

  if (n != 1 && n != 2 && n != 3 && n != 8) {
    s.DialogWindow = new TCaptionSprite(*this, "Window");
    s.DialogWindow->X = 192;
    s.DialogWindow->Y = 180;
    s.DialogWindow->SetZ(6);
  }
  switch (n) {
    case 1:
      s.DialogTimer = 2000;
      break;
    case 2:
      Audio.StopSound("Engine");
      break;
    case 3:
      Audio.PlaySound("TimeOver");
      s.DialogTimer = 3000;
      break;
    case 4:
    case 6:
      Audio.StopSound("Engine");
      ShowSystemCursor();
      s.ButtonCount = 2;
      s.Selected = n == 4 ? 2 : 1;
      s.FirstButton = 1;
      s.LastButton = 2;
      CreateYesNoButtons(*this, 1);
      break;
    case 5:
      Audio.StopSound("Engine");
      s.TextCursor = new TCaptionSprite(*this, "Cursor");
      s.TextCursor->X = 217;
      s.TextCursor->Y = 370;
      s.TextCursor->SetZ(7);
      s.TextCursor->Visible = false;
      s.CursorBlink = 0;
      break;
    case 8:
      Audio.StopSound("Engine");
      Audio.PlaySound("GameOver");
      s.DialogTimer = 2000;
      break;
    case 9:
    case 10:
      // The screen underneath gets its buttons back when the dialog closes.
      ShowSystemCursor();
      s.SavedFirstButton = s.FirstButton;
      s.SavedLastButton = s.LastButton;
      s.SavedSelected = s.Selected;
      s.SavedButtonCount = s.ButtonCount;
      s.ButtonCount = 2;
      s.Selected = 12;
      s.FirstButton = 11;
      s.LastButton = 12;
      CreateYesNoButtons(*this, 11);
      break;
    default:
      break;
  }
}

void TMForm::CloseDialog(CallSite caller) {
  RequireNoWalk("CloseDialog", caller);
  GameState& s = State;
  const int32_t closing = s.DialogState;
  if (s.GameMode == modes::kRace) {
    Audio.PlaySound("Engine");
    // Fire still held: the gun sounds again when the race goes on, which after "Finish race?"
    // is every answer but Yes.
    if (s.PlayerCar != nullptr && s.PlayerCar->FireHeld == 1 &&
        (closing == 2 || (closing == 4 && s.Selected != 1))) {
      Audio.PlaySound("Shot");
    }
  }
  if (closing == 0) return;

  switch (closing) {
    case 4:
    case 6:
      FreeButtons(s, 1, s.ButtonCount);
      s.ButtonCount = 0;
      HideSystemCursor();
      break;
    case 9:
    case 10:
      FreeButtons(s, s.FirstButton, s.LastButton);
      s.FirstButton = s.SavedFirstButton;
      s.LastButton = s.SavedLastButton;
      s.Selected = s.SavedSelected;
      s.ButtonCount = s.SavedButtonCount;
      if (closing == 9 && s.GameMode == modes::kRace) HideSystemCursor();
      break;
    case 8:
      // The end of the game: name entry for a good score, else back to the menu.
      s.DialogState = 0;
      if (QualifiesForHighScores()) {
        OpenDialog(5);
      } else {
        EndRace();
        EnterMainMenu(true, 0);
      }
      return;
    case 5:
      FreeSprite(s.TextCursor);
      break;
    default:
      break;
  }
  if (closing != 1 && closing != 2 && closing != 3 && closing != 8) FreeSprite(s.DialogWindow);
  s.DialogState = 0;
}

void TMForm::DialogFrame(int32_t lagCount) {
  GameState& s = State;
  Surface& surface = DrawSurface();
  auto text = [&](int32_t style, const std::string& line, int32_t y) {
    Text.SetTextStyle(style);
    Text.DrawText(surface, line, kTextCentreX, y, true);
  };
  // The big explosion and the exploding road objects play out under the time-over and game-over
  // dialogs, and finished ones are swept away.
  auto finishExplosions = [&]() {
    if (s.ExplosionBig != nullptr) s.ExplosionBig->MoveAll(lagCount);
    for (size_t i = 1; i < s.RoadSlots.size(); ++i) {
      TWallSprite* o = s.RoadSlots[i];
      if (s.RoadSlotUsed[i] == 1 && o != nullptr && o->Exploding == 1) o->MoveAll(lagCount);
    }
    SweepRoadObjects();
  };

  RenderScene(lagCount, false);
  if (s.GameMode == modes::kRace) {
    DrawSpeedNeedle();
    if (s.PlayerCar != nullptr && s.PlayerCar->HasGun == 0) Audio.StopSound("Shot");
  }

  switch (s.DialogState) {
    case 1:
      text(13, "Level " + std::to_string(s.Level), 268);
      if (s.DialogTimer > 0) {
        s.DialogTimer -= s.FrameInterval;
      } else {
        CloseDialog();
      }
      break;
    case 2:
      text(13, "Pause", 268);
      if (s.PausePressed != 0 || s.EscPressed != 0) CloseDialog();
      break;
    case 3:
      text(13, "Your time is over.", 250);
      text(13, "Try again, please!", 310);
      if (s.DialogTimer > 0) {
        s.DialogTimer -= s.FrameInterval;
      } else {
        CloseDialog();
        StartLevel(s.Level);
      }
      finishExplosions();
      break;
    case 4:
    case 6:
      UpdateHighlight();
      NavigateHorizontal(true);
      MoveButtons(s, 1, 2, lagCount);
      if (s.DialogState == 4) {
        text(7, "Finish race?", 257);
        if (s.EscPressed != 0) CloseDialog();
      } else {
        text(12, "Send the result", 240);
        text(12, "to the World's", 275);
        text(12, "Highscores page?", 310);
      }
      break;
    case 5: {
      text(12, "Your score is " + std::to_string(s.Score), 250);
      text(12, "Please, enter your name:", 290);
      text(12, s.PlayerName, 340);
      if (s.TextCursor != nullptr) {
        // Just after the centred name.
        s.TextCursor->X = kTextCentreX + Text.TextWidthOf(s.PlayerName) / 2.0;
        s.CursorBlink -= s.FrameInterval;
        if (s.CursorBlink <= 0) {
          s.TextCursor->Visible = !s.TextCursor->Visible;
          s.CursorBlink = kCursorBlinkMs;
        }
      }
      break;
    }
    case 7:
      text(7, "Sending...", 280);
      break;
    case 8:
      text(13, "Game over", 275);
      if (s.DialogTimer > 0) {
        s.DialogTimer -= s.FrameInterval;
        finishExplosions();
      } else {
        CloseDialog();
        return;
      }
      break;
    case 9:
    case 10:
      UpdateHighlightRange();
      NavigateHorizontal(true);
      MoveButtons(s, 11, 12, lagCount);
      RenderScene(lagCount, false);
      if (s.DialogState == 9) {
        text(7, "Exit the game?", 257);
      } else {
        text(10, "Do you want to clear", 240);
        text(10, "the High Score Table?", 290);
      }
      PresentFrame();
      break;
    default:
      break;
  }

  // Y and N answer without moving the highlight first; one answer per frame.
  auto answer = [&](int32_t yes, int32_t no) {
    if (s.YesPressed != 0) {
      s.Selected = yes;
      ButtonClick(false);
    } else if (s.NoPressed != 0) {
      s.Selected = no;
      ButtonClick(false);
    }
  };
  if (s.DialogState == 4 || s.DialogState == 6) {
    answer(1, 2);
  } else if (s.DialogState == 9 || s.DialogState == 10) {
    answer(11, 12);
  }
}

}  // namespace velbrix
