// The dialog windows: a text over the frozen scene, some with a window frame and Yes/No
// buttons, one with the name entry. Eight belong to the race; the exit and clear dialogs open
// over any screen.
#include <string>

#include "car/my_car.h"
#include "road/wall_sprite.h"
#include "screens/dialogs.h"
#include "screens/menu_button.h"
#include "shell/form.h"
#include "sprites/caption_sprite.h"

namespace velbrix {

namespace {

// Where the texts are centred, and the blink period of the name-entry cursor.
constexpr int32_t kTextCentreX = 399;
constexpr int32_t kCursorBlinkMs = 500;

// Yes in slot `yesSlot`, No in the slot after it, over the dialog window.
void CreateYesNoButtons(TMForm& form, int32_t yesSlot) {
  auto make = [&form](const char* image, double x) {
    auto* button = new TMenuButton(&form.MDXSpriteEngine.Engine(), form.MDXImageList, image, image,
                                   1, 0, x, 391);
    button->SetZ(7);
    return button;
  };
  form.State.Buttons[static_cast<size_t>(yesSlot)] = make("YesButton", 322);
  form.State.Buttons[static_cast<size_t>(yesSlot + 1)] = make("NoButton", 432);
}

void FreeButtons(GameState& s, int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i) {
    if (i >= 1 && i <= slots::kLast) FreeSprite(s.Buttons[static_cast<size_t>(i)]);
  }
}

void MoveButtons(GameState& s, int32_t first, int32_t last, int32_t moveCount) {
  for (int32_t i = first; i <= last; ++i) {
    if (TMenuButton* b = s.Buttons[static_cast<size_t>(i)]; b != nullptr) b->MoveAll(moveCount);
  }
}

}  // namespace

void TMForm::RequestDialog(Dialog n) {
  if (MDXSpriteEngine.Engine().Walking()) {
    State.RequestedDialog = n;
  } else {
    OpenDialog(n);
  }
}

void TMForm::OpenDialog(Dialog n, CallSite caller) {
  RequireNoWalk("OpenDialog", caller);
  GameState& s = State;
  Audio.StopSound("Shot");
  // Enter may answer this dialog; held on after it, it must not set off the mega bomb.
  s.BombKeysReady = 0;
  // One dialog at a time. Closing the game-over dialog goes on to name entry; that one is
  // closed too, so that nothing of it is left behind.
  if (s.DialogState != Dialog::None) CloseDialog();
  if (s.DialogState != Dialog::None) CloseDialog();
  s.DialogState = n;

  if (!IsFramelessDialog(n)) {
    s.DialogWindow = new TCaptionSprite(*this, "Window");
    s.DialogWindow->X = 192;
    s.DialogWindow->Y = 180;
    s.DialogWindow->SetZ(6);
  }
  switch (n) {
    case Dialog::LevelIntro:
      s.DialogTimer = 2000;
      break;
    case Dialog::Pause:
      Audio.StopSound("Engine");
      break;
    case Dialog::TimeOver:
      Audio.PlaySound("TimeOver");
      s.DialogTimer = 3000;
      break;
    case Dialog::FinishRace:
    case Dialog::SendResult:
      Audio.StopSound("Engine");
      ShowSystemCursor();
      s.ButtonCount = 2;
      s.Selected = n == Dialog::FinishRace ? slots::kRaceNo : slots::kRaceYes;
      s.FirstButton = slots::kRaceYes;
      s.LastButton = slots::kRaceNo;
      CreateYesNoButtons(*this, slots::kRaceYes);
      break;
    case Dialog::NameEntry:
      Audio.StopSound("Engine");
      s.TextCursor = new TCaptionSprite(*this, "Cursor");
      s.TextCursor->X = 217;
      s.TextCursor->Y = 370;
      s.TextCursor->SetZ(7);
      s.TextCursor->Visible = false;
      s.CursorBlink = 0;
      break;
    case Dialog::GameOver:
      Audio.StopSound("Engine");
      Audio.PlaySound("GameOver");
      s.DialogTimer = 2000;
      break;
    case Dialog::ExitGame:
    case Dialog::ClearHighScores:
      // The screen underneath gets its buttons back when the dialog closes.
      ShowSystemCursor();
      s.SavedFirstButton = s.FirstButton;
      s.SavedLastButton = s.LastButton;
      s.SavedSelected = s.Selected;
      s.SavedButtonCount = s.ButtonCount;
      s.ButtonCount = 2;
      s.Selected = slots::kQuestionNo;
      s.FirstButton = slots::kQuestionYes;
      s.LastButton = slots::kQuestionNo;
      CreateYesNoButtons(*this, slots::kQuestionYes);
      break;
    default:
      break;
  }
}

void TMForm::CloseDialog(CallSite caller) {
  RequireNoWalk("CloseDialog", caller);
  GameState& s = State;
  const Dialog closing = s.DialogState;
  if (s.GameMode == modes::kRace) {
    Audio.PlaySound("Engine");
    // Fire still held: the gun sounds again when the race goes on, which after "Finish race?"
    // is every answer but Yes.
    if (Race != nullptr && Race->PlayerCar != nullptr && Race->PlayerCar->FireHeld == 1 &&
        (closing == Dialog::Pause ||
         (closing == Dialog::FinishRace && s.Selected != slots::kRaceYes))) {
      Audio.PlaySound("Shot");
    }
  }
  if (closing == Dialog::None) return;

  switch (closing) {
    case Dialog::FinishRace:
    case Dialog::SendResult:
      FreeButtons(s, slots::kRaceYes, s.ButtonCount);
      s.ButtonCount = 0;
      HideSystemCursor();
      break;
    case Dialog::ExitGame:
    case Dialog::ClearHighScores:
      FreeButtons(s, s.FirstButton, s.LastButton);
      s.FirstButton = s.SavedFirstButton;
      s.LastButton = s.SavedLastButton;
      s.Selected = s.SavedSelected;
      s.ButtonCount = s.SavedButtonCount;
      if (closing == Dialog::ExitGame && s.GameMode == modes::kRace) HideSystemCursor();
      break;
    case Dialog::GameOver:
      // The end of the game: name entry for a good score, else back to the menu.
      s.DialogState = Dialog::None;
      if (QualifiesForHighScores()) {
        OpenDialog(Dialog::NameEntry);
      } else {
        EndRace();
        EnterMainMenu(true, MenuEntry::Plain);
      }
      return;
    case Dialog::NameEntry:
      FreeSprite(s.TextCursor);
      break;
    default:
      break;
  }
  if (!IsFramelessDialog(closing)) FreeSprite(s.DialogWindow);
  s.DialogState = Dialog::None;
}

void TMForm::DialogFrame(int32_t lagCount) {
  GameState& s = State;
  Surface& surface = DrawSurface();
  auto text = [&](TextStyle style, const std::string& line, int32_t y) {
    Text.SetTextStyle(style);
    Text.DrawText(surface, line, kTextCentreX, y, true);
  };
  // The big explosion and the exploding road objects play out under the time-over and game-over
  // dialogs, and finished ones are swept away.
  auto finishExplosions = [&]() {
    if (Race == nullptr) return;
    if (Race->ExplosionBig != nullptr) Race->ExplosionBig->MoveAll(lagCount);
    const TCourse& road = Race->Course;
    for (size_t i = 1; i < road.RoadSlots.size(); ++i) {
      TWallSprite* o = road.RoadSlots[i];
      if (road.RoadSlotUsed[i] == 1 && o != nullptr && o->Exploding == 1) o->MoveAll(lagCount);
    }
    SweepRoadObjects();
  };

  RenderScene(lagCount, false);
  if (s.GameMode == modes::kRace) {
    DrawSpeedNeedle();
    if (Race != nullptr && Race->PlayerCar != nullptr && Race->PlayerCar->HasGun == 0) {
      Audio.StopSound("Shot");
    }
  }

  switch (s.DialogState) {
    case Dialog::LevelIntro:
      text(TextStyle::Announcement, "Level " + std::to_string(s.Level), 268);
      if (s.DialogTimer > 0) {
        s.DialogTimer -= s.FrameInterval;
      } else {
        CloseDialog();
      }
      break;
    case Dialog::Pause:
      text(TextStyle::Announcement, "Pause", 268);
      if (s.PausePressed != 0 || s.EscPressed != 0) CloseDialog();
      break;
    case Dialog::TimeOver:
      text(TextStyle::Announcement, "Your time is over.", 250);
      text(TextStyle::Announcement, "Try again, please!", 310);
      if (s.DialogTimer > 0) {
        s.DialogTimer -= s.FrameInterval;
      } else {
        CloseDialog();
        StartLevel(s.Level);
      }
      finishExplosions();
      break;
    case Dialog::FinishRace:
    case Dialog::SendResult:
      UpdateHighlight();
      NavigateHorizontal(true);
      MoveButtons(s, slots::kRaceYes, slots::kRaceNo, lagCount);
      if (s.DialogState == Dialog::FinishRace) {
        text(TextStyle::Question, "Finish race?", 257);
        if (s.EscPressed != 0) CloseDialog();
      } else {
        text(TextStyle::NameEntry, "Send the result", 240);
        text(TextStyle::NameEntry, "to the World's", 275);
        text(TextStyle::NameEntry, "Highscores page?", 310);
      }
      break;
    case Dialog::NameEntry: {
      text(TextStyle::NameEntry, "Your score is " + std::to_string(s.Score), 250);
      text(TextStyle::NameEntry, "Please, enter your name:", 290);
      text(TextStyle::NameEntry, s.PlayerName, 340);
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
    case Dialog::Sending:
      text(TextStyle::Question, "Sending...", 280);
      break;
    case Dialog::GameOver:
      text(TextStyle::Announcement, "Game over", 275);
      if (s.DialogTimer > 0) {
        s.DialogTimer -= s.FrameInterval;
        finishExplosions();
      } else {
        CloseDialog();
        return;
      }
      break;
    case Dialog::ExitGame:
    case Dialog::ClearHighScores:
      UpdateHighlightRange();
      NavigateHorizontal(true);
      MoveButtons(s, slots::kQuestionYes, slots::kQuestionNo, lagCount);
      RenderScene(lagCount, false);
      if (s.DialogState == Dialog::ExitGame) {
        text(TextStyle::Question, "Exit the game?", 257);
      } else {
        text(TextStyle::ClearQuestion, "Do you want to clear", 240);
        text(TextStyle::ClearQuestion, "the High Score Table?", 290);
      }
      PresentFrame();
      break;
    case Dialog::None:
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
  if (s.DialogState == Dialog::FinishRace || s.DialogState == Dialog::SendResult) {
    answer(slots::kRaceYes, slots::kRaceNo);
  } else if (IsScreenDialog(s.DialogState)) {
    answer(slots::kQuestionYes, slots::kQuestionNo);
  }
}

}  // namespace velbrix
