// The dialog windows: how each one opens, its timer, how it closes and where the game goes
// next, the Y and N keys, name entry, and the exit and clear dialogs over other screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/menu_button.h"
#include "shell/race_frame_fixture.h"
#include "sprites/caption_sprite.h"

namespace velbrix {
namespace {

using testing::RaceFixture;

class DialogsTest : public RaceFixture {
 protected:
  // A score that beats the lowest entry of the table.
  void GoodScore() { State().Score = State().HighScores[10].Score + 1; }
  // SpriteTotal counts every sprite in the engine; tests read it before a dialog opens and after
  // it closes to show that the window, buttons and cursor are all gone.
  int32_t Sprites() { return Form().MDXSpriteEngine.Engine().SpriteTotal; }
};

// Each case boots a fresh race, opens one dialog, checks what it built, then closes it and checks
// that everything is taken away again; game over is only opened, because it ends the game rather
// than closing.
TEST_F(DialogsTest, EachDialogOpensWithItsWindowButtonsTimerAndSounds) {
  // Window says whether a window sprite is built; First and Last are the slots of Yes and No; a
  // Timer of -1 means the dialog never closes by itself; EngineStops says whether the engine sound
  // is stopped.
  struct Case {
    Dialog N;
    bool Window;
    int32_t ButtonCount;
    int32_t Selected;
    int32_t First;
    int32_t Last;
    int32_t Timer;
    const char* Played;  // besides nothing
    bool EngineStops;
  } cases[] = {
      {Dialog::LevelIntro, false, 0, -1, -1, -1, 2000, nullptr, false},
      {Dialog::Pause, false, 0, -1, -1, -1, -1, nullptr, true},
      {Dialog::TimeOver, false, 0, -1, -1, -1, 3000, "TimeOver", false},
      {Dialog::FinishRace, true, 2, slots::kRaceNo, slots::kRaceYes, slots::kRaceNo, -1, nullptr,
       true},
      {Dialog::NameEntry, true, 0, -1, -1, -1, -1, nullptr, true},
      {Dialog::SendResult, true, 2, slots::kRaceYes, slots::kRaceYes, slots::kRaceNo, -1, nullptr,
       true},
      {Dialog::Sending, true, 0, -1, -1, -1, -1, nullptr, false},
      {Dialog::GameOver, false, 0, -1, -1, -1, 2000, "GameOver", true},
      {Dialog::ExitGame, true, 2, slots::kQuestionNo, slots::kQuestionYes, slots::kQuestionNo, -1,
       nullptr, false},
      {Dialog::ClearHighScores, true, 2, slots::kQuestionNo, slots::kQuestionYes,
       slots::kQuestionNo, -1, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.N);
    BootToRace();
    GameState& s = State();
    // Everything is set to -1 first, so a dialog without buttons or timer is seen to leave these
    // fields as they are.
    s.DialogTimer = -1;
    s.Selected = -1;
    s.FirstButton = -1;
    s.LastButton = -1;
    // Shot is started and then the recorded events are cleared, so the one stop counted below can
    // only come from opening the dialog.
    Form().Audio.PlaySound("Shot");
    Sound().ClearEvents();
    // The cursor count is kept so that dialogs without buttons can be shown to leave the mouse
    // cursor as it was.
    const int32_t cursor = Screen().CursorCount();
    const int32_t sprites = Sprites();

    Form().OpenDialog(c.N);
    EXPECT_EQ(s.DialogState, c.N);
    EXPECT_EQ(Stops("Shot"), 1) << "the gun falls silent under every dialog";
    EXPECT_EQ(Form().Dialogs.Window() != nullptr, c.Window);
    if (c.Window) {
      // Every window sits at the same place on layer 6, so its buttons on layer 7 are drawn above
      // it.
      EXPECT_EQ(Form().Dialogs.Window()->X, 192);
      EXPECT_EQ(Form().Dialogs.Window()->Y, 180);
      EXPECT_EQ(Form().Dialogs.Window()->Z(), 6);
    }
    EXPECT_EQ(s.ButtonCount, c.ButtonCount);
    EXPECT_EQ(s.Selected, c.Selected);
    EXPECT_EQ(s.FirstButton, c.First);
    EXPECT_EQ(s.LastButton, c.Last);
    // Every two-button dialog puts Yes on the left at 322 and No at 432, both at height 391.
    if (c.ButtonCount == 2) {
      TMenuButton* yes = s.Buttons[static_cast<size_t>(c.First)];
      TMenuButton* no = s.Buttons[static_cast<size_t>(c.Last)];
      ASSERT_NE(yes, nullptr);
      ASSERT_NE(no, nullptr);
      EXPECT_EQ(yes->InactiveImageName, "YesButton");
      EXPECT_EQ(no->InactiveImageName, "NoButton");
      EXPECT_EQ(yes->ActivePattern, 1);
      EXPECT_EQ(yes->InactivePattern, 0);
      EXPECT_EQ(yes->X, 322);
      EXPECT_EQ(no->X, 432);
      EXPECT_EQ(yes->Y, 391);
      EXPECT_EQ(yes->Z(), 7);
      // A count of zero or more means the cursor shows; the check after closing expects it below
      // zero again, that is, hidden.
      EXPECT_GE(Screen().CursorCount(), 0) << "the mouse is needed for the buttons";
    } else {
      EXPECT_EQ(Screen().CursorCount(), cursor);
    }
    EXPECT_EQ(s.DialogTimer, c.Timer);
    if (c.Played != nullptr) {
      EXPECT_EQ(Plays(c.Played), 1);
    }
    EXPECT_EQ(Stops("Engine") > 0, c.EngineStops);
    if (c.N == Dialog::NameEntry) {
      ASSERT_NE(Form().Dialogs.Cursor(), nullptr);
      EXPECT_FALSE(Form().Dialogs.Cursor()->Visible);
      EXPECT_EQ(Form().Dialogs.Cursor()->X, 217);
      EXPECT_EQ(Form().Dialogs.Cursor()->Y, 370);
    }

    // Closing takes everything away again and gives the race its engine back.
    if (c.N == Dialog::GameOver) continue;  // ends the game instead
    // Events are cleared again, so the single engine play counted below comes from closing alone,
    // even for dialogs that never stopped the engine.
    Sound().ClearEvents();
    Form().CloseDialog();
    EXPECT_EQ(s.DialogState, Dialog::None);
    EXPECT_EQ(Sprites(), sprites);
    EXPECT_EQ(Form().Dialogs.Window(), nullptr);
    // The engine is played on every close, whether or not opening stopped it.
    EXPECT_EQ(Plays("Engine"), 1);
    // Over a race the cursor hides again; the clear dialog never covers a race by itself.
    if (c.N != Dialog::ClearHighScores) {
      EXPECT_LT(Screen().CursorCount(), 0);
    }
  }
}

// Asks for "Finish race?" from its move, as the car asks for game over from inside the walk.
class TDialogAsker : public TSprite {
 public:
  // The asker is made a child of the sprite engine, so the engine's Move walk calls its OnMove.
  TDialogAsker(TSprite* parent, TMForm& form) : TSprite(parent), form_(form) {}
  // The dialog state and window are read straight after the request, while still inside the walk,
  // to show that the request is only stored there.
  void OnMove(int32_t) override {
    form_.RequestDialog(Dialog::FinishRace);
    openInTheWalk = form_.State.DialogState;
    windowInTheWalk = form_.Dialogs.Window() != nullptr;
  }
  Dialog openInTheWalk = Dialog::None;
  bool windowInTheWalk = false;

 private:
  TMForm& form_;
};

// After Move returns, the stored request has been opened and cleared, with its window and Yes
// button built.
TEST_F(DialogsTest, ADialogAskedForInAWalkOpensOnlyOnceTheWalkIsOver) {
  BootToRace();
  // The test itself deletes the asker before the dialog is closed.
  auto* asker = new TDialogAsker(&Form().MDXSpriteEngine.Engine(), Form());
  Form().MDXSpriteEngine.Move(1);
  EXPECT_EQ(asker->openInTheWalk, Dialog::None);
  EXPECT_FALSE(asker->windowInTheWalk) << "no window is built under the walk";
  EXPECT_EQ(State().DialogState, Dialog::FinishRace);
  EXPECT_EQ(State().RequestedDialog, Dialog::None);
  EXPECT_NE(Form().Dialogs.Window(), nullptr);
  EXPECT_NE(State().Buttons[slots::kRaceYes], nullptr);
  delete asker;

  // Outside a walk it opens at once.
  Form().CloseDialog();
  // Outside a walk the request opens at once and leaves nothing pending.
  Form().RequestDialog(Dialog::Pause);
  EXPECT_EQ(State().DialogState, Dialog::Pause);
  EXPECT_EQ(State().RequestedDialog, Dialog::None);
}

TEST_F(DialogsTest, TheLevelIntroClosesAfterTwoSeconds) {
  // With these arguments the race starts under the level intro, as the assertion checks.
  BootToRace(1, true);
  ASSERT_EQ(State().DialogState, Dialog::LevelIntro);
  // The race's frame timer has just started again, so its first second counts as at start-up:
  // the first frame still takes the menu's measured 12 ms, the next 84 the nominal 11 ms until
  // the timer has counted a whole second (85 frames), then 12 ms again. After 174 frames
  // 12 + 84 x 11 + 89 x 12 = 2004 ms have been counted, and the 175th frame closes the intro.
  std::vector<int32_t> intervals;
  for (int i = 0; i < 174; ++i) {
    // Each interval is read before its frame runs, so intervals[i] is the time that frame i adds.
    intervals.push_back(State().FrameInterval);
    Frames(1);
  }
  std::vector<int32_t> expected(174, 12);
  // Indexes 1 to 84 hold the 84 nominal frames of 11 ms; index 0 and indexes 85 to 173 keep 12.
  std::fill(expected.begin() + 1, expected.begin() + 85, 11);
  EXPECT_EQ(intervals, expected);
  EXPECT_EQ(State().DialogState, Dialog::LevelIntro);
  EXPECT_EQ(State().TimeLeft, 60000) << "the clock stands still";
  Frames(1);
  EXPECT_EQ(State().DialogState, Dialog::None);
  EXPECT_EQ(Plays("Engine"), 1);
}

// Fire is held throughout, so that when the pause ends the gun sound has to come back on its own.
TEST_F(DialogsTest, PauseResumesTheEngineAndAHeldGun) {
  BootToRace();
  Hold(InputState::Fire);
  Frames(1);
  ASSERT_EQ(Car().FireHeld, 1);
  Hold(InputState::Pause);
  Frames(1);
  ASSERT_EQ(State().DialogState, Dialog::Pause);
  // Pause is let go for a frame, so the second hold below is a new press that closes the dialog.
  Hold(InputState::Pause, false);
  Frames(1);
  // Each sound was stopped exactly once when the pause opened.
  EXPECT_EQ(Stops("Shot"), 1);
  EXPECT_EQ(Stops("Engine"), 1);
  const int32_t timeLeft = State().TimeLeft;
  Frames(100);
  EXPECT_EQ(State().TimeLeft, timeLeft) << "the clock stops during the pause";
  Sound().ClearEvents();
  Hold(InputState::Pause);
  Frames(1);
  EXPECT_EQ(State().DialogState, Dialog::None);
  EXPECT_EQ(Plays("Engine"), 1);
  // Both sounds play once again: the engine from the closing dialog and the shot because Fire is
  // still held.
  EXPECT_EQ(Plays("Shot"), 1);
}

// Each case boots a race, opens "Finish race?" with Finish and answers it; only Y leaves the race,
// and only a good score turns Y into name entry instead of a trip to the menu.
TEST_F(DialogsTest, FinishRaceAnswers) {
  // How the question is answered: a key held for a frame, or the mouse moved off both buttons
  // (nothing lit) and then Enter or a click.
  enum class Answer { Key, EnterOffTheButtons, ClickOffTheButtons };
  struct Case {
    const char* What;
    Answer How;
    InputState Key;
    bool GoodScore;
    int32_t Mode;
    Dialog Shown;
  } cases[] = {
      {"Esc again: the race goes on", Answer::Key, InputState::Finish, false, modes::kRace,
       Dialog::None},
      {"N: the race goes on", Answer::Key, InputState::No, false, modes::kRace, Dialog::None},
      {"Y with a poor score: the menu", Answer::Key, InputState::Yes, false, modes::kMainMenu,
       Dialog::None},
      {"Y with a good score: name entry", Answer::Key, InputState::Yes, true, modes::kRace,
       Dialog::NameEntry},
      {"Enter with nothing lit: the race goes on", Answer::EnterOffTheButtons, InputState::Up, true,
       modes::kRace, Dialog::None},
      {"a click with nothing lit: the race goes on", Answer::ClickOffTheButtons, InputState::Up,
       true, modes::kRace, Dialog::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    BootToRace();
    if (c.GoodScore) GoodScore();
    // Fire is held throughout: when the race goes on, so does the gun's sound.
    Hold(InputState::Fire);
    Frames(1);
    // The sprite total is taken before the dialog opens, so cases where the race goes on can check
    // that the window and buttons are gone.
    const int32_t sprites = Sprites();
    Tap(InputState::Finish);
    ASSERT_EQ(State().DialogState, Dialog::FinishRace);
    EXPECT_EQ(State().Selected, slots::kRaceNo) << "No is preselected";
    Sound().ClearEvents();
    switch (c.How) {
      case Answer::Key:
        Tap(c.Key);
        break;
      case Answer::EnterOffTheButtons:
      case Answer::ClickOffTheButtons:
        // The point (20, 20) is far from both buttons, which sit near height 391, so moving there
        // lights neither and Selected becomes kNone.
        Form().HandleEvent({.Kind = WindowEventKind::MouseMove, .X = 20, .Y = 20});
        ASSERT_EQ(State().Selected, slots::kNone);
        if (c.How == Answer::EnterOffTheButtons) {
          Type(keys::kEnter);
        } else {
          Form().HandleEvent({.Kind = WindowEventKind::Click, .X = 20, .Y = 20});
        }
        // The frame runs after the event; Enter or a click with nothing lit is taken as No, and
        // the race goes on.
        Frames(1);
        break;
    }
    EXPECT_EQ(State().GameMode, c.Mode);
    EXPECT_EQ(State().DialogState, c.Shown);
    // Whenever the race goes on, the Yes and No slots are emptied, even when name entry follows,
    // since it has no buttons of its own.
    if (c.Mode == modes::kRace) {
      EXPECT_EQ(State().Buttons[slots::kRaceYes], nullptr);
      EXPECT_EQ(State().Buttons[slots::kRaceNo], nullptr);
    }
    if (c.Mode == modes::kRace && c.Shown == Dialog::None) {
      EXPECT_EQ(Sprites(), sprites);
      EXPECT_LT(Screen().CursorCount(), 0);
      EXPECT_EQ(Plays("Engine"), 1);
      EXPECT_EQ(Plays("Shot"), 1);
      EXPECT_EQ(Car().FireHeld, 1);
    }
    // Leaving for the menu drops the race object and enters the menu with no extra request.
    if (c.Mode == modes::kMainMenu) {
      EXPECT_EQ(Form().Race, nullptr);
      EXPECT_EQ(State().MenuEntryArg, MenuEntry::Plain);
    }
    Release();
  }
}

// Each dialog is opened on a fresh race with a good score, and Pause or Esc is held for a single
// frame; one frame is far too short for the 2000 and 3000 ms timers to close a dialog by
// themselves.
TEST_F(DialogsTest, PauseAndEscAreIgnoredWhileTheOtherRaceDialogsAreOpen) {
  for (Dialog n : {Dialog::LevelIntro, Dialog::TimeOver, Dialog::NameEntry, Dialog::SendResult,
                   Dialog::Sending, Dialog::GameOver}) {
    for (InputState key : {InputState::Pause, InputState::Finish}) {
      SCOPED_TRACE(::testing::Message() << "dialog " << n << ", key " << static_cast<int>(key));
      BootToRace();
      GoodScore();
      Form().OpenDialog(n);
      Hold(key);
      Frames(1);
      EXPECT_EQ(State().DialogState, n);
    }
  }
}

// Finish is held over two frames and Esc is also typed as a character, so neither way of pressing
// Esc closes the dialog; N still does, which leaves the menu free for the next dialog.
TEST_F(DialogsTest, EscNeverClosesTheExitOrClearDialogs) {
  BootToIdleMenu();
  for (Dialog n : {Dialog::ExitGame, Dialog::ClearHighScores}) {
    SCOPED_TRACE(n);
    Form().OpenDialog(n);
    Hold(InputState::Finish);
    Frames(2);
    Type(keys::kEsc);
    Release();
    Frames(1);
    EXPECT_EQ(State().DialogState, n);
    Tap(InputState::No);
    EXPECT_EQ(State().DialogState, Dialog::None);
  }
}

// A close request from the window opens the exit dialog over the options screen, and the game mode
// stays Options.
TEST_F(DialogsTest, TheExitDialogGivesTheCoveredScreenItsButtonsBack) {
  BootToIdleMenu();
  Form().Screens.At(modes::kOptions).Open();
  GameState& s = State();
  s.Selected = slots::kSound;
  const int32_t sprites = Sprites();
  Form().HandleEvent({.Kind = WindowEventKind::CloseRequest});
  ASSERT_EQ(s.DialogState, Dialog::ExitGame);
  EXPECT_EQ(s.GameMode, modes::kOptions);
  const int32_t timeLeft = s.DialogTimer;
  Frames(5);
  // The exit dialog has no timer, so five frames leave it unchanged.
  EXPECT_EQ(s.DialogTimer, timeLeft);
  // Enter answers the highlighted No, with the button sound.
  Sound().ClearEvents();
  Type(keys::kEnter);
  EXPECT_EQ(Plays("B_Act"), 1);
  EXPECT_EQ(s.DialogState, Dialog::None);
  // Answering No restores the options screen's own selection and button range, and removes the
  // question buttons without stopping the program.
  EXPECT_EQ(s.Selected, slots::kSound);
  EXPECT_EQ(s.ButtonCount, slots::kOptionsLast);
  EXPECT_EQ(s.FirstButton, slots::kOptionsFirst);
  EXPECT_EQ(s.LastButton, slots::kOptionsLast);
  EXPECT_EQ(Sprites(), sprites);
  EXPECT_EQ(s.Buttons[slots::kQuestionYes], nullptr);
  EXPECT_FALSE(Form().Terminated());
}

TEST_F(DialogsTest, NoInTheClearDialogKeepsTheTable) {
  BootToIdleMenu();
  Form().Screens.At(modes::kHighScores).Open();
  const auto before = State().HighScores;
  State().Selected = slots::kClearTable;
  // A click with Clear selected opens the clear dialog over the high score table.
  Form().MDXDrawClick();
  ASSERT_EQ(State().DialogState, Dialog::ClearHighScores);
  Tap(InputState::No);
  EXPECT_EQ(State().DialogState, Dialog::None);
  EXPECT_EQ(State().GameMode, modes::kHighScores);
  EXPECT_EQ(State().Selected, slots::kClearTable);
  // The table is read at indexes 1 to 10, and every score is compared with the copy taken before
  // the dialog.
  for (size_t i = 1; i <= 10; ++i)
    EXPECT_EQ(State().HighScores[i].Score, before[i].Score);
}

TEST_F(DialogsTest, NameEntryTakesTenPrintableCharacters) {
  BootToRace();
  GoodScore();
  State().PlayerName.clear();
  Form().OpenDialog(Dialog::NameEntry);
  Type(keys::kBackspace);
  EXPECT_EQ(State().PlayerName, "") << "Backspace on an empty name";
  // "Ann Smith!?" has eleven characters, and the limit of ten drops the final '?'.
  for (uint8_t c : std::string("Ann Smith!?"))
    Type(c);
  EXPECT_EQ(State().PlayerName, "Ann Smith!") << "the eleventh character is ignored";
  Type(keys::kBackspace);
  // Backspace removes the '!' first, so the name has room again for the byte 0xE9, which is
  // accepted while the tab is refused.
  Type(9);  // a tab is no printable character
  Type(0xE9);
  EXPECT_EQ(State().PlayerName, "Ann Smith\xE9");

  // The cursor blinks every 500 ms just after the centred name.
  Frames(1);
  EXPECT_TRUE(Form().Dialogs.Cursor()->Visible);
  // Without a font the name has no width, so the cursor stands where an empty name would end.
  EXPECT_EQ(Form().Dialogs.Cursor()->X, 399) << "no width without a font";
  // 500 / 12 is 41 frames in integer division; the cursor is still lit after them and goes dark on
  // the next frame.
  Frames(500 / 12);
  EXPECT_TRUE(Form().Dialogs.Cursor()->Visible);
  Frames(1);
  EXPECT_FALSE(Form().Dialogs.Cursor()->Visible);

  // Enter stores the result and asks whether to send it.
  Type(keys::kEnter);
  EXPECT_EQ(State().DialogState, Dialog::SendResult);
  EXPECT_EQ(State().Selected, slots::kRaceYes) << "Yes is preselected";
  EXPECT_EQ(Form().Dialogs.Cursor(), nullptr);
  bool stored = false;
  for (size_t i = 1; i <= 10; ++i)
    stored |= State().HighScores[i].Name == "Ann Smith\xE9";
  EXPECT_TRUE(stored);
}

TEST_F(DialogsTest, NotSendingTheResultEndsTheRaceAtTheHighScores) {
  BootToRace();
  Form().OpenDialog(Dialog::SendResult);
  // No to sending leaves the race for the menu and asks it to show the high scores.
  Tap(InputState::No);
  EXPECT_EQ(State().GameMode, modes::kMainMenu);
  EXPECT_EQ(State().MenuEntryArg, MenuEntry::ShowHighScores);
  EXPECT_EQ(Form().Race, nullptr);
  EXPECT_EQ(State().DialogState, Dialog::None);
}

TEST_F(DialogsTest, SendingShowsOneFrameOfItsDialogFirst) {
  BootToRace();
  // Sending to this address fails, so the test also covers what happens after a failed send.
  Form().ScoreServer = "http://127.0.0.1:9";  // nobody listens there
  Form().OpenDialog(Dialog::SendResult);
  Frames(1);
  std::vector<Dialog> shown;
  // The lambda captures shown by reference, so it is removed again before the vector goes out of
  // scope; during Enter it records the dialog state at every flip.
  Screen().OnFlip = [&](const Surface&) { shown.push_back(State().DialogState); };
  Type(keys::kEnter);
  Screen().OnFlip = nullptr;
  // Exactly one picture is flipped while Enter is handled, and it shows the sending dialog.
  EXPECT_EQ(shown, std::vector<Dialog>{Dialog::Sending});
  EXPECT_EQ(State().GameMode, modes::kMainMenu) << "a failed sending ends the race all the same";
  EXPECT_EQ(State().MenuEntryArg, MenuEntry::ShowHighScores);
}

TEST_F(DialogsTest, GameOverGoesToNameEntryForAGoodScore) {
  BootToRace();
  GoodScore();
  Form().OpenDialog(Dialog::GameOver);
  // 2000 / 12 is 166 frames in integer division; the two extra frames give slack past the 2000 ms
  // game over timer.
  Frames(2000 / 12 + 2);
  EXPECT_EQ(State().GameMode, modes::kRace);
  EXPECT_EQ(State().DialogState, Dialog::NameEntry);
  EXPECT_NE(Form().Dialogs.Cursor(), nullptr);
}

// For both dialogs the big explosion, made visible with a cycle rate, keeps animating underneath,
// while the gun flash, sampled a frame later, stands still.
TEST_F(DialogsTest, TimeOverAndGameOverLetExplosionsPlayOut) {
  for (Dialog n : {Dialog::TimeOver, Dialog::GameOver}) {
    SCOPED_TRACE(n);
    BootToRace();
    TExplosion* boom = Race().ExplosionBig;
    boom->Visible = true;
    boom->CycleRate = 25;
    Frames(1);
    const double start = boom->CyclePos;
    TExplosion* flash = Race().GunFire;
    flash->CycleRate = 55;
    Frames(1);
    const double flashStart = flash->CyclePos;
    Form().OpenDialog(n);
    Frames(10);
    EXPECT_NE(boom->CyclePos, start);
    EXPECT_EQ(flash->CyclePos, flashStart) << "the rest stands still";
  }
}

// A good score makes game over lead on to name entry, which is what opening another dialog has to
// cancel.
TEST_F(DialogsTest, ReplacingGameOverLeavesNoDialogBehind) {
  BootToRace();
  GoodScore();
  const int32_t sprites = Sprites();
  Form().OpenDialog(Dialog::GameOver);
  // The window's close request waits until game over has been answered.
  Form().HandleEvent({.Kind = WindowEventKind::CloseRequest});
  // The close request is not turned into the exit dialog while game over is open.
  EXPECT_EQ(State().DialogState, Dialog::GameOver);
  // Game over would go on to name entry; a dialog that replaces it replaces both.
  Form().OpenDialog(Dialog::FinishRace);
  EXPECT_EQ(State().DialogState, Dialog::FinishRace);
  Form().CloseDialog();
  // The sprite total is back to its value from before game over, so neither game over nor the name
  // entry that would follow leaves anything behind.
  EXPECT_EQ(Sprites(), sprites) << "no window or cursor is left over";
  EXPECT_EQ(Form().Dialogs.Cursor(), nullptr);
}

}  // namespace
}  // namespace velbrix
