/*
 * Runs the dialogs shown over the frozen scene, all sharing the host's ScreenState, whose
 * DialogState names the open one. Open builds the dialog: its window frame, its Yes/No buttons or
 * name-entry cursor, its timer and its sounds. Frame draws the scene and the lines from
 * DialogTexts each frame, counts down timers and reads keys and buttons. Close tears the dialog
 * down and restores what Open changed. Open and Close must run outside a walk of the sprite tree;
 * during a walk, Request only records the dialog, and OpenRequested opens it after the walk.
 */
#include "screens/dialog_windows.h"

#include <string>

#include "car/my_car.h"
#include "race/race.h"
#include "road/wall_sprite.h"
#include "screens/main_menu.h"
#include "screens/menu_button.h"

namespace velbrix {

namespace {

// Where the texts are centred, and the blink period of the name-entry cursor.
constexpr int32_t kTextCentreX = 399;
constexpr int32_t kCursorBlinkMs = 500;

// Slots in first..last that hold no button are skipped.
void MoveButtons(ScreenState& s, int32_t first, int32_t last, int32_t moveCount) {
  for (int32_t i = first; i <= last; ++i) {
    if (TMenuButton* b = s.Buttons[static_cast<size_t>(i)]; b != nullptr) b->MoveAll(moveCount);
  }
}

}  // namespace

// Each line gets its own style and y and is centred on kTextCentreX. Dialog::None yields an empty
// list, so nothing is drawn for it.
std::vector<PlacedText> DialogTexts(Dialog n, int32_t level, int32_t score,
                                    const std::string& playerName) {
  auto line = [](TextStyle style, std::string text, int32_t y) {
    return PlacedText{style, std::move(text), kTextCentreX, y, true};
  };
  switch (n) {
    case Dialog::LevelIntro:
      return {line(TextStyle::Announcement, "Level " + std::to_string(level), 268)};
    case Dialog::Pause:
      return {line(TextStyle::Announcement, "Pause", 268)};
    case Dialog::TimeOver:
      return {line(TextStyle::Announcement, "Your time is over.", 250),
              line(TextStyle::Announcement, "Try again, please!", 310)};
    case Dialog::FinishRace:
      return {line(TextStyle::Question, "Finish race?", 257)};
    case Dialog::NameEntry:
      return {line(TextStyle::NameEntry, "Your score is " + std::to_string(score), 250),
              line(TextStyle::NameEntry, "Please, enter your name:", 290),
              line(TextStyle::NameEntry, playerName, 340)};
    case Dialog::SendResult:
      return {line(TextStyle::NameEntry, "Send the result", 240),
              line(TextStyle::NameEntry, "to the World's", 275),
              line(TextStyle::NameEntry, "Highscores page?", 310)};
    case Dialog::Sending:
      return {line(TextStyle::Question, "Sending...", 280)};
    case Dialog::GameOver:
      return {line(TextStyle::Announcement, "Game over", 275)};
    case Dialog::ExitGame:
      return {line(TextStyle::Question, "Exit the game?", 257)};
    case Dialog::ClearHighScores:
      return {line(TextStyle::ClearQuestion, "Do you want to clear", 240),
              line(TextStyle::ClearQuestion, "the High Score Table?", 290)};
    case Dialog::None:
      break;
  }
  return {};
}

// The buttons go at z 7, above the window frame at z 6.
void DialogWindows::CreateYesNoButtons(int32_t yesSlot) {
  auto make = [this](const char* image, double x) {
    TMenuButton* button = host_.NewButton(image, image, 1, 0, x, 391);
    button->SetZ(7);
    return button;
  };
  ScreenState& s = host_.Screens();
  s.Buttons[static_cast<size_t>(yesSlot)] = make("YesButton", 322);
  s.Buttons[static_cast<size_t>(yesSlot + 1)] = make("NoButton", 432);
}

// Only one request is kept: a second request during the same walk replaces the first.
void DialogWindows::Request(Dialog n) {
  if (host_.InSpriteWalk()) {
    host_.Screens().RequestedDialog = n;
  } else {
    Open(n);
  }
}

// The request is cleared before Open runs, so a dialog opened by it is not opened again by a later
// call.
void DialogWindows::OpenRequested() {
  ScreenState& s = host_.Screens();
  if (s.RequestedDialog != Dialog::None) {
    const Dialog n = s.RequestedDialog;
    s.RequestedDialog = Dialog::None;
    Open(n);
  }
}

void DialogWindows::Open(Dialog n, CallSite caller) {
  // The tree must not be walked while sprites are created or freed here.
  host_.RequireNoWalk("OpenDialog", caller);
  ScreenState& s = host_.Screens();
  GameAudio& audio = host_.Audio();
  audio.StopSound("Shot");
  // Enter may answer this dialog; held on after it, it must not set off the mega bomb.
  host_.DisarmMegaBomb();
  // One dialog at a time. Closing the game-over dialog goes on to name entry; that one is
  // closed too, so that nothing of it is left behind.
  if (s.DialogState != Dialog::None) Close();
  if (s.DialogState != Dialog::None) Close();
  s.DialogState = n;

  // Frameless dialogs get no window sprite, and Close frees none for them.
  if (!IsFramelessDialog(n)) {
    window_.Reset(host_.NewCaption("Window"));
    window_->X = 192;
    window_->Y = 180;
    window_->SetZ(6);
  }
  switch (n) {
    case Dialog::LevelIntro:
      s.DialogTimer = 2000;
      break;
    case Dialog::Pause:
      audio.StopSound("Engine");
      break;
    case Dialog::TimeOver:
      audio.PlaySound("TimeOver");
      s.DialogTimer = 3000;
      break;
    case Dialog::FinishRace:
    case Dialog::SendResult:
      audio.StopSound("Engine");
      host_.ShowSystemCursor();
      s.ButtonCount = 2;
      // Finish race starts on No, so a stray confirm keeps racing; send result starts on Yes.
      s.Selected = n == Dialog::FinishRace ? slots::kRaceNo : slots::kRaceYes;
      s.FirstButton = slots::kRaceYes;
      s.LastButton = slots::kRaceNo;
      CreateYesNoButtons(slots::kRaceYes);
      break;
    case Dialog::NameEntry:
      audio.StopSound("Engine");
      cursor_.Reset(host_.NewCaption("Cursor"));
      cursor_->X = 217;
      cursor_->Y = 370;
      cursor_->SetZ(7);
      cursor_->Visible = false;
      s.CursorBlink = 0;
      // The letter controls start from the directions already held as the dialog opens.
      letters_.Start(NameControlsHeld());
      break;
    case Dialog::GameOver:
      audio.StopSound("Engine");
      audio.PlaySound("GameOver");
      s.DialogTimer = 2000;
      break;
    case Dialog::ExitGame:
    case Dialog::ClearHighScores:
      // The screen underneath gets its buttons back when the dialog closes.
      host_.ShowSystemCursor();
      // Close copies these four values back for the exit and clear dialogs.
      s.SavedFirstButton = s.FirstButton;
      s.SavedLastButton = s.LastButton;
      s.SavedSelected = s.Selected;
      s.SavedButtonCount = s.ButtonCount;
      s.ButtonCount = 2;
      s.Selected = slots::kQuestionNo;
      s.FirstButton = slots::kQuestionYes;
      s.LastButton = slots::kQuestionNo;
      CreateYesNoButtons(slots::kQuestionYes);
      break;
    default:
      break;
  }
}

void DialogWindows::Close(CallSite caller) {
  // The engine sound restarts during a race even when no dialog is open; the return for that case
  // comes after it.
  host_.RequireNoWalk("CloseDialog", caller);
  ScreenState& s = host_.Screens();
  const Dialog closing = s.DialogState;
  if (s.GameMode == modes::kRace) {
    host_.Audio().PlaySound("Engine");
    // Fire still held: the gun sounds again when the race goes on, which after "Finish race?"
    // is every answer but Yes.
    const TRace* race = host_.Race();
    if (race != nullptr && race->PlayerCar != nullptr && race->PlayerCar->FireHeld == 1 &&
        (closing == Dialog::Pause ||
         (closing == Dialog::FinishRace && s.Selected != slots::kRaceYes))) {
      host_.Audio().PlaySound("Shot");
    }
  }
  if (closing == Dialog::None) return;

  switch (closing) {
    case Dialog::FinishRace:
    case Dialog::SendResult:
      FreeButtons(s, slots::kRaceYes, s.ButtonCount);
      s.ButtonCount = 0;
      host_.HideSystemCursor();
      break;
    case Dialog::ExitGame:
    case Dialog::ClearHighScores:
      FreeButtons(s, s.FirstButton, s.LastButton);
      s.FirstButton = s.SavedFirstButton;
      s.LastButton = s.SavedLastButton;
      s.Selected = s.SavedSelected;
      s.ButtonCount = s.SavedButtonCount;
      if (closing == Dialog::ExitGame && s.GameMode == modes::kRace) host_.HideSystemCursor();
      break;
    case Dialog::GameOver:
      // The end of the game: name entry for a good score, else back to the menu.
      s.DialogState = Dialog::None;
      if (host_.QualifiesForHighScores()) {
        Open(Dialog::NameEntry);
      } else {
        host_.EndRace(CallSite::Here());
        host_.MainMenu().Enter(true, MenuEntry::Plain);
      }
      return;
    case Dialog::NameEntry:
      cursor_.Reset();
      break;
    default:
      break;
  }
  // For a dialog without a frame, window_ was never set by Open.
  if (!IsFramelessDialog(closing)) window_.Reset();
  s.DialogState = Dialog::None;
}

// Each held direction sets its own bit; Up with Right, for example, gives kUp | kRight.
uint8_t DialogWindows::NameControlsHeld() {
  const InputStates& input = host_.Input();
  uint8_t held = 0;
  if (input[InputState::Up]) held |= NameLetterControls::kUp;
  if (input[InputState::Down]) held |= NameLetterControls::kDown;
  if (input[InputState::Left]) held |= NameLetterControls::kLeft;
  if (input[InputState::Right]) held |= NameLetterControls::kRight;
  return held;
}

void DialogWindows::FinishExplosions(int32_t lagCount) {
  // The big explosion and the exploding road objects play out under the time-over and game-over
  // dialogs, and finished ones are swept away.
  TRace* race = host_.Race();
  if (race == nullptr) return;
  if (race->ExplosionBig != nullptr) race->ExplosionBig->MoveAll(lagCount);
  const TCourse& road = race->Course;
  // Slot 0 is skipped. Only used slots holding an exploding object move; SweepRoadObjects then
  // frees the finished ones.
  for (size_t i = 1; i < road.RoadSlots.size(); ++i) {
    TWallSprite* o = road.RoadSlots[i];
    if (road.RoadSlotUsed[i] == 1 && o != nullptr && o->Exploding == 1) o->MoveAll(lagCount);
  }
  host_.SweepRoadObjects(CallSite::Here());
}

void DialogWindows::Frame(int32_t lagCount) {
  ScreenState& s = host_.Screens();
  Surface& surface = host_.DrawSurface();
  TextStyles& textStyles = host_.Text();
  auto drawTexts = [&] {
    for (const PlacedText& line :
         DialogTexts(s.DialogState, host_.Level(), host_.Score(), host_.PlayerName()))
      textStyles.Draw(surface, line);
  };

  // The scene is drawn first, so the dialog's texts and sprites land on top of it.
  host_.RenderScene(lagCount, false);
  if (s.GameMode == modes::kRace) {
    host_.DrawSpeedNeedle();
    const TRace* race = host_.Race();
    if (race != nullptr && race->PlayerCar != nullptr && race->PlayerCar->HasGun == 0) {
      host_.Audio().StopSound("Shot");
    }
  }

  switch (s.DialogState) {
    case Dialog::LevelIntro:
      drawTexts();
      // The timer counts down by the frame interval and closes the dialog on the first frame where
      // it is zero or less. For example, 2000 with an interval of 20 reaches 0 after 100 frames,
      // and Close runs on the 101st.
      if (s.DialogTimer > 0) {
        s.DialogTimer -= host_.FrameInterval();
      } else {
        Close();
      }
      break;
    case Dialog::Pause:
      drawTexts();
      // Either the pause key or the finish key ends the pause.
      if (host_.Pressed(InputState::Pause) || host_.Pressed(InputState::Finish)) Close();
      break;
    case Dialog::TimeOver:
      drawTexts();
      if (s.DialogTimer > 0) {
        s.DialogTimer -= host_.FrameInterval();
      } else {
        // The level is restarted at the same number once the dialog is closed.
        Close();
        host_.StartLevel(host_.Level(), CallSite::Here());
      }
      FinishExplosions(lagCount);
      break;
    case Dialog::FinishRace:
    case Dialog::SendResult:
      host_.UpdateHighlight();
      host_.NavigateHorizontal(true);
      MoveButtons(s, slots::kRaceYes, slots::kRaceNo, lagCount);
      drawTexts();
      if (s.DialogState == Dialog::FinishRace && host_.Pressed(InputState::Finish)) Close();
      break;
    case Dialog::NameEntry: {
      letters_.Frame(NameControlsHeld(), host_.FrameInterval(), host_.PlayerName());
      drawTexts();
      if (cursor_) {
        // Just after the centred name, in the name's style.
        cursor_->X = kTextCentreX + textStyles.TextWidthOf(host_.PlayerName()) / 2.0;
        s.CursorBlink -= host_.FrameInterval();
        // CursorBlink starts at 0 in Open, so the first frame shows the cursor and waits
        // kCursorBlinkMs before the next toggle.
        if (s.CursorBlink <= 0) {
          cursor_->Visible = !cursor_->Visible;
          s.CursorBlink = kCursorBlinkMs;
        }
      }
      break;
    }
    case Dialog::Sending:
      drawTexts();
      break;
    case Dialog::GameOver:
      drawTexts();
      if (s.DialogTimer > 0) {
        s.DialogTimer -= host_.FrameInterval();
        FinishExplosions(lagCount);
      } else {
        // Close either opens name entry or ends the race and enters the main menu. The return
        // skips the key answers for this frame.
        Close();
        return;
      }
      break;
    case Dialog::ExitGame:
    case Dialog::ClearHighScores:
      host_.UpdateHighlightRange();
      host_.NavigateHorizontal(true);
      MoveButtons(s, slots::kQuestionYes, slots::kQuestionNo, lagCount);
      // The scene is drawn again after the buttons have moved, and this case presents the frame
      // itself.
      host_.RenderScene(lagCount, false);
      drawTexts();
      host_.PresentFrame();
      break;
    case Dialog::None:
      break;
  }

  // Y and N answer without moving the highlight first; one answer per frame.
  auto answer = [&](int32_t yes, int32_t no) {
    // Yes is checked first, so Yes wins when both keys are pressed in the same frame.
    if (host_.Pressed(InputState::Yes)) {
      s.Selected = yes;
      host_.ButtonClick(false);
    } else if (host_.Pressed(InputState::No)) {
      s.Selected = no;
      host_.ButtonClick(false);
    }
  };
  // Only the four Yes/No dialogs take Y and N; the others ignore them.
  if (s.DialogState == Dialog::FinishRace || s.DialogState == Dialog::SendResult) {
    answer(slots::kRaceYes, slots::kRaceNo);
  } else if (IsScreenDialog(s.DialogState)) {
    answer(slots::kQuestionYes, slots::kQuestionNo);
  }
}

void DialogWindows::OwnedSprites(std::vector<const TSprite*>& out) const {
  // Only handles that hold a sprite are added, so out gains zero, one or two entries.
  if (window_) out.push_back(window_.Get());
  if (cursor_) out.push_back(cursor_.Get());
}

void DialogWindows::Clear() {
  // Both handles may already be empty, for example after Close.
  window_.Reset();
  cursor_.Reset();
}

}  // namespace velbrix
