// Input: highlight navigation, the mouse, typed characters, the window's keys and close and
// minimise requests, and ButtonClick on every screen.

#include <gtest/gtest.h>

#include <string>

#include "screens/help_screen.h"
#include "screens/high_score_screen.h"
#include "screens/main_menu.h"
#include "screens/menu_button.h"
#include "screens/options_screen.h"
#include "shell/race_frame_fixture.h"

namespace velbrix {
namespace {

using testing::RaceFixture;

// The helpers send their events straight to Form().HandleEvent, so each one acts at once without
// waiting for a frame; a click carries no position and acts on whatever button is Selected.
class InputTest : public RaceFixture {
 protected:
  void Click() { Form().HandleEvent({.Kind = WindowEventKind::Click}); }
  void MoveMouse(int32_t x, int32_t y) {
    Form().HandleEvent({.Kind = WindowEventKind::MouseMove, .X = x, .Y = y});
  }
};

TEST_F(InputTest, SelectNextAndPrevious) {
  // With buttons 7 to 10: 10 next with wrap goes to 7, and without wrap it stays at 10 and sets
  // NavAtEnd; from 0, with nothing lit, next lands on 8 either way; 12 previous with wrap comes to
  // 10; 3 previous without wrap goes to 7 and counts as the end.
  struct Case {
    int32_t Selected;
    bool Next;
    bool Wrap;
    int32_t After;
    // The NavAtEnd expected after the step: 1 only where a step without wrap met an end of the
    // range.
    uint8_t AtEnd;
  } cases[] = {
      {7, true, true, 8, 0},    {10, true, true, 7, 0},  {10, true, false, 10, 1},
      {7, false, true, 10, 0},  {8, false, true, 7, 0},  {7, false, false, 7, 1},
      {9, false, false, 8, 0},  {0, true, true, 8, 0},   {0, true, false, 8, 0},
      {12, false, true, 10, 0}, {3, false, false, 7, 1},
  };
  BootToMenu();
  GameState& s = State();
  s.FirstButton = 7;
  s.LastButton = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.Selected << (c.Next ? " next" : " previous") << (c.Wrap ? " with wrap" : ""));
    s.Selected = c.Selected;
    // Preset to the opposite of the expected flag, so that each case shows the call writing
    // NavAtEnd rather than leaving it as it was.
    s.NavAtEnd = 1 - c.AtEnd;
    // Each step needs NavReady set and clears it, whichever way it went.
    s.NavReady = 1;
    if (c.Next) {
      Form().SelectNext(c.Wrap);
    } else {
      Form().SelectPrevious(c.Wrap);
    }
    EXPECT_EQ(s.Selected, c.After);
    EXPECT_EQ(s.NavAtEnd, c.AtEnd);
    EXPECT_EQ(s.NavReady, 0);
  }
}

TEST_F(InputTest, AHeldKeyMovesTheHighlightOnce) {
  BootToMenu();
  GameState& s = State();
  s.FirstButton = 1;
  s.LastButton = 6;
  s.Selected = 1;
  s.NavReady = 1;
  Form().Input = {};
  Form().Input[InputState::Down] = true;
  // Five calls with Down held move the highlight one step, from 1 to 2, because the first call
  // clears NavReady.
  for (int i = 0; i < 5; ++i)
    Form().NavigateVertical(true);
  EXPECT_EQ(s.Selected, 2);
  Form().Input = {};
  // A call with no key held makes NavReady 1 again; without it the Up press below would be
  // ignored.
  Form().NavigateVertical(true);
  Form().Input[InputState::Up] = true;
  Form().NavigateVertical(true);
  Form().NavigateVertical(true);
  EXPECT_EQ(s.Selected, 1);
  // The horizontal axis has its own keys: vertical ones leave it alone.
  Form().Input = {};
  Form().NavigateHorizontal(false);
  Form().Input[InputState::Right] = true;
  Form().NavigateHorizontal(false);
  Form().NavigateHorizontal(false);
  EXPECT_EQ(s.Selected, 2);
  Form().Input[InputState::Right] = false;
  Form().Input[InputState::Up] = true;
  // Up is not a horizontal key, so for the horizontal axis no key is held and NavReady is set
  // again.
  Form().NavigateHorizontal(false);
  EXPECT_EQ(s.NavReady, 1);
}

TEST_F(InputTest, TheMouseHighlightsTheButtonUnderIt) {
  BootToIdleMenu();
  GameState& s = State();
  const TMenuButton* b3 = s.Buttons[slots::kHighScores];
  MoveMouse(static_cast<int32_t>(b3->X), static_cast<int32_t>(b3->Y));
  EXPECT_EQ(s.Selected, slots::kHighScores) << "edges count";
  // The far corner, X plus Width and Y plus Height, still counts as over the button, so the test
  // takes both edges as inside.
  MoveMouse(static_cast<int32_t>(b3->X) + b3->Width, static_cast<int32_t>(b3->Y) + b3->Height);
  EXPECT_EQ(s.Selected, slots::kHighScores);
  MoveMouse(5, 5);
  EXPECT_EQ(s.Selected, slots::kHighScores) << "off the buttons the highlight stays";
  EXPECT_EQ(s.MouseX, 5);

  // Over a dialog only its buttons count, and off them nothing is highlighted.
  Form().OpenDialog(Dialog::ExitGame);
  const TMenuButton* no = s.Buttons[slots::kQuestionNo];
  MoveMouse(static_cast<int32_t>(no->X) + 1, static_cast<int32_t>(no->Y) + 1);
  EXPECT_EQ(s.Selected, slots::kQuestionNo);
  // The main-menu button behind the dialog no longer counts, so the highlight is cleared, not kept
  // as it is off the buttons.
  MoveMouse(static_cast<int32_t>(b3->X) + 1, static_cast<int32_t>(b3->Y) + 1);
  EXPECT_EQ(s.Selected, slots::kNone);
  // Then the first step to the right goes to the second button.
  Hold(InputState::Right);
  Frames(1);
  EXPECT_EQ(s.Selected, slots::kQuestionNo);
  // Releasing and one frame make the next step possible; the click then answers the lit No, and
  // the dialog closes.
  Release();
  Frames(1);
  Click();
  EXPECT_EQ(s.DialogState, Dialog::None);
}

TEST_F(InputTest, EnterInTheMainMenuIsSilentAndAClickIsHeard) {
  struct Case {
    const char* What;
    bool Enter;
    int32_t BAct;
  } cases[] = {{"Enter", true, 0}, {"a click", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    BootToIdleMenu();
    State().Selected = slots::kStartGame;
    // Cleared so that Plays counts only the sound of this one activation.
    Sound().ClearEvents();
    if (c.Enter) {
      Type(keys::kEnter);
    } else {
      Click();
    }
    EXPECT_EQ(State().GameMode, modes::kCarSelection);
    EXPECT_EQ(Plays("B_Act"), c.BAct);
  }
}

TEST_F(InputTest, NothingIsActivatedWhileTheMenuSlidesIn) {
  Boot();
  // Ten frames after Boot the menu is still sliding in, so Enter, the click and Esc all meet a
  // menu that takes no input yet.
  Frames(10);
  ASSERT_NE(State().MenuSlide, MenuSlideStage::Still);
  State().Selected = 2;
  Type(keys::kEnter);
  Click();
  EXPECT_EQ(State().GameMode, modes::kMainMenu);
  Type(keys::kEsc);
  EXPECT_EQ(State().DialogState, Dialog::None);
}

TEST_F(InputTest, AltEnterSwitchesTheDisplayOnEveryScreen) {
  BootToIdleMenu();
  // Compares with the value before each switch, so every call, whatever the mode, must flip
  // FullScreen between 0 and 1.
  auto altEnter = [this] {
    const uint8_t before = State().FullScreen;
    Form().HandleEvent({.Kind = WindowEventKind::KeyDown, .Key = keys::kEnter, .Alt = true});
    EXPECT_NE(State().FullScreen, before) << "mode " << State().GameMode;
  };
  altEnter();
  // Screens are opened directly, not by clicks; each Close is followed by EnterMainMenu to return
  // to the menu before the next screen opens.
  Form().Screens.At(modes::kOptions).Open();
  altEnter();
  Form().Screens.At(modes::kOptions).Close();
  Form().EnterMainMenu(false, MenuEntry::Plain);
  Form().Screens.At(modes::kHelp).Open();
  altEnter();
  Form().OpenDialog(Dialog::ExitGame);
  altEnter();
  Form().CloseDialog();
  Form().Screens.At(modes::kHelp).Close();
  Form().EnterMainMenu(false, MenuEntry::Plain);
  // The menu is taken down before StartRace, so the last switch happens with a race on screen.
  Form().RemoveMainMenu();
  Form().StartRace();
  altEnter();
  Frames(1);
  // One frame after the switch the timer runs, so the race goes on in the new display mode.
  EXPECT_TRUE(Form().MDXTimer.Enabled()) << "the race runs on";
}

TEST_F(InputTest, EscClosesTheScreensOverTheMenu) {
  struct Case {
    const char* What;
    int32_t Mode;
    // The main-menu button that leads to this screen.
    int32_t Selected;
  } cases[] = {
      {"options", modes::kOptions, 2},
      {"high scores", modes::kHighScores, 3},
      {"help", modes::kHelp, 4},
      {"car selection", modes::kCarSelection, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    BootToIdleMenu();
    Form().Screens.At(c.Mode).Open();
    Frames(1);
    Type(keys::kEsc);
    EXPECT_EQ(State().GameMode, modes::kMainMenu);
    EXPECT_EQ(State().Selected, c.Selected) << "its own main-menu button stays highlighted";
    // Six is the main menu's own buttons: the closed screen left none of its buttons behind.
    EXPECT_EQ(State().ButtonCount, 6);
  }
}

TEST_F(InputTest, AMainMenuButtonOnAScreenOverTheMenuClosesThatScreenFirst) {
  BootToIdleMenu();
  Form().Screens.At(modes::kOptions).Open();
  State().Selected = slots::kHighScores;
  Sound().ClearEvents();
  // The lit high-scores button belongs to the main menu, so the click replaces the options screen
  // with the high-score table and plays no B_Act.
  Click();
  EXPECT_EQ(State().GameMode, modes::kHighScores);
  EXPECT_EQ(State().Buttons[slots::kSound], nullptr) << "the options buttons are gone";
  EXPECT_EQ(Plays("B_Act"), 0);
  // The options' own button closes the options screen.
  Form().Screens.At(modes::kHighScores).Close();
  Form().EnterMainMenu(false, MenuEntry::Plain);
  Form().Screens.At(modes::kOptions).Open();
  // The main-menu button that opened the options closes them again when clicked from there.
  State().Selected = slots::kOptions;
  Click();
  EXPECT_EQ(State().GameMode, modes::kMainMenu);
  // The web button opens the maker's site from any of these screens.
  Form().Screens.At(modes::kHelp).Open();
  // The web button also leaves the help screen, since the mode is the main menu afterwards, and
  // opens Form().WebSite exactly once.
  State().Selected = slots::kWebSite;
  Click();
  EXPECT_EQ(State().GameMode, modes::kMainMenu);
  ASSERT_EQ(game_->Platform->Links().Opened.size(), 1u);
  EXPECT_EQ(game_->Platform->Links().Opened[0], Form().WebSite);
}

TEST_F(InputTest, HelpPagesTurnAtTheEndsOfTheButtons) {
  BootToIdleMenu();
  Form().Screens.At(modes::kHelp).Open();
  GameState& s = State();
  ASSERT_EQ(s.Selected, slots::kNextPage);
  // The help screen opens with its next-page button lit, the last of its buttons, so Right on it
  // turns the page.
  Tap(InputState::Right);
  EXPECT_EQ(s.HelpPage, 2) << "Right on the last button: the next page";
  Tap(InputState::Left);
  EXPECT_EQ(s.Selected, slots::kPreviousPage);
  EXPECT_EQ(s.HelpPage, 2) << "a step between the buttons turns no page";
  Tap(InputState::Left);
  EXPECT_EQ(s.HelpPage, 1);
  Tap(InputState::Left);
  // Left on the first button turns back a page, and from page 1 it wraps to page 5.
  EXPECT_EQ(s.HelpPage, 5) << "before page 1 comes page 5";
}

TEST_F(InputTest, ChoosingACarStartsTheRace) {
  BootToIdleMenu();
  Form().Screens.At(modes::kCarSelection).Open();
  // The third car slot, which SelectedCar counts from 1 and so records as 3.
  State().Selected = slots::kFirstCar + 2;
  Click();
  EXPECT_EQ(State().GameMode, modes::kRace);
  EXPECT_EQ(State().SelectedCar, 3);
  EXPECT_EQ(State().ButtonCount, 0);
  EXPECT_EQ(Form().Screens.MainMenu().Caption(), nullptr) << "the menu is gone";
  EXPECT_EQ(State().DialogState, Dialog::LevelIntro);
}

TEST_F(InputTest, TheOptionsTextTakesLettersAndSpaces) {
  BootToIdleMenu();
  Form().Screens.At(modes::kOptions).Open();
  GameState& s = State();
  s.Selected = slots::kAddText;
  Click();
  ASSERT_EQ(s.TextEditing, 1);
  // Seven backspaces and then one more: the field must end empty, not fail, when a backspace finds
  // nothing left to rub out.
  for (int i = 0; i < 7; ++i)
    Type(keys::kBackspace);
  Type(keys::kBackspace);
  EXPECT_EQ(s.AddText, "");
  // Of "ab 1.cD!" the letters and the space are kept; the 1, the dot and the mark are dropped.
  for (uint8_t c : std::string("ab 1.cD!"))
    Type(c);
  EXPECT_EQ(s.AddText, "ab cD") << "digits and punctuation are never taken";
  // Five characters are already in, so only e to i fit; j and k are dropped.
  for (uint8_t c : std::string("efghijk"))
    Type(c);
  EXPECT_EQ(s.AddText, "ab cDefghi") << "ten characters at most";
  // Enter acts on the highlighted field: editing stops, and typing with it.
  Type(keys::kEnter);
  EXPECT_EQ(s.TextEditing, 0);
  // Editing has stopped, so the typed x is not taken.
  Type('x');
  EXPECT_EQ(s.AddText, "ab cDefghi");
}

// The default text only marks the field as empty: the first character typed takes its place,
// where it was read from the file or set at start-up; any other text is typed on.
TEST_F(InputTest, TheDefaultOptionsTextGivesWayToTheFirstCharacter) {
  // The text before, what is typed, and the text after; only the exact default "_______" gives
  // way, so after one backspace rubs out an underscore the rest are kept and a typed a is added,
  // as it is to six underscores.
  struct Case {
    const char* Before;
    std::string Typed;
    const char* After;
  } cases[] = {
      {"_______", "Ger", "Ger"},
      {"_______", " x", " x"},
      {"_______", "1.", "_______"},  // refused characters change nothing
      {"_______", std::string{keys::kBackspace} + "a", "______a"},  // rubbed out, then typed on
      {"______", "a", "______a"},
      {"Fra", "nce", "France"},
      {"", "abc", "abc"},
  };
  BootToIdleMenu();
  Form().Screens.At(modes::kOptions).Open();
  GameState& s = State();
  s.Selected = slots::kAddText;
  Click();
  ASSERT_EQ(s.TextEditing, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Before) + " + " + c.Typed);
    s.AddText = c.Before;
    for (uint8_t key : c.Typed)
      Type(key);
    EXPECT_EQ(s.AddText, c.After);
  }
}

// The help page's "Left Arrow" and "Right Arrow" on the options screen: the lit option
// changes as a click would change it, once per press.
TEST_F(InputTest, LeftAndRightChangeTheLitOption) {
  BootToIdleMenu();
  Form().Screens.At(modes::kOptions).Open();
  Frames(1);
  GameState& s = State();
  struct Case {
    int32_t Selected;
    uint8_t GameState::*Option;
  } cases[] = {{7, &GameState::FullScreen}, {8, &GameState::MusicOn}, {9, &GameState::SoundOn}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Selected);
    s.Selected = c.Selected;
    const uint8_t before = s.*c.Option;
    Hold(InputState::Right);
    Frames(5);
    // Right is held for five frames yet the switch turns only once, as a held key moves the
    // highlight once.
    EXPECT_EQ(s.*c.Option, 1 - before) << "held, it changes once";
    Release();
    Frames(1);
    Hold(InputState::Left);
    Frames(1);
    EXPECT_EQ(s.*c.Option, before);
    Release();
    Frames(1);
    EXPECT_EQ(s.Selected, c.Selected);
  }
  // Every switch was turned and turned back, so the real display is windowed again and the music
  // plays once more.
  EXPECT_EQ(Screen().FullScreen(), false);
  EXPECT_EQ(Form().Audio.CurrentSong != 0, true) << "the music is back on";

  // The text field is left alone: Left and Right start no typing.
  s.Selected = slots::kAddText;
  // A tap on the text field starts no editing, so the typed q below is not taken either.
  Tap(InputState::Right);
  Tap(InputState::Left);
  EXPECT_EQ(s.TextEditing, 0);
  const std::string text = s.AddText;
  Type('q');
  EXPECT_EQ(s.AddText, text);
  // Nor do they act on a main-menu button the mouse has lit: the screen stays.
  s.Selected = slots::kOptions;
  // The lit button is a main-menu one, so Left neither leaves the screen nor turns the display
  // switch.
  Tap(InputState::Left);
  EXPECT_EQ(s.GameMode, modes::kOptions);
  EXPECT_EQ(s.FullScreen, 0);
}

// The help page's "Enter" or "Shift" for the mega bomb, in a race.
TEST_F(InputTest, EnterOrShiftSetsOffTheMegaBomb) {
  for (InputState key : {InputState::MegaBomb, InputState::Shift}) {
    SCOPED_TRACE(key == InputState::MegaBomb ? "Enter" : "Shift");
    BootToRace();
    Frames(1);
    // Without a mega bomb the key does nothing, and it fires no gun.
    Hold(key);
    Frames(3);
    EXPECT_EQ(Car().BombHeld, 0);
    EXPECT_EQ(Car().FireHeld, 0);
    Release();
    Frames(1);
    // From here the held key fires the bomb.
    Car().GiveBonus(Bonus::MegaBomb);
    Hold(key);
    Frames(1);
    // One frame with the key held marks the bomb as held; the next frame sets it off.
    EXPECT_EQ(Car().BombHeld, 1);
    Frames(1);
    EXPECT_EQ(Car().HasMegaBomb, 0) << "the bomb has gone off";
    EXPECT_EQ(Car().HasGun, 1);
    EXPECT_GT(Car().BombDelay, 0);
    Release();
    Frames(1);
    // Releasing clears BombHeld, so the next case starts from a key that is not held.
    EXPECT_EQ(Car().BombHeld, 0);
  }
}

// Enter also answers dialogs. A press that answered one, or that switched the display with Alt,
// sets off no bomb while it is still held; the next press does.
TEST_F(InputTest, AnEnterThatAnsweredADialogSetsOffNoBomb) {
  BootToRace();
  Frames(1);
  Car().GiveBonus(Bonus::MegaBomb);
  struct Case {
    const char* What;
    Dialog Open;
  } cases[] = {{"Finish race? No", Dialog::FinishRace},
               {"Exit the game? No", Dialog::ExitGame},
               {"Alt+Enter", Dialog::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.Open != Dialog::None) {
      Form().OpenDialog(c.Open);
      // Two frames pass with the dialog open before the key goes down and Enter answers the lit
      // No.
      Frames(2);
      Hold(InputState::MegaBomb);
      Type(keys::kEnter);
      ASSERT_EQ(State().DialogState, Dialog::None);
    } else {
      Hold(InputState::MegaBomb);
      Form().HandleEvent({.Kind = WindowEventKind::KeyDown, .Key = keys::kEnter, .Alt = true});
    }
    Frames(5);
    // Five frames with the key still held set off no bomb; the car still has its mega bomb.
    EXPECT_EQ(Car().BombHeld, 0);
    EXPECT_EQ(Car().HasMegaBomb, 1);
    Release();
    // Releasing here makes the next case, or the final press, a new press.
    Frames(1);
  }
  Hold(InputState::MegaBomb);
  Frames(2);
  // A fresh press after all three cases sets the bomb off within two frames.
  EXPECT_EQ(Car().HasMegaBomb, 0);

  // Name entry takes its name from the typed Enter alone; the key held changes nothing there.
  Release();
  // One point more than the tenth entry, so the score earns a place in the table and the name
  // entry dialog applies.
  State().Score = State().HighScores[10].Score + 1;
  Form().OpenDialog(Dialog::NameEntry);
  Hold(InputState::MegaBomb);
  Hold(InputState::Shift);
  Frames(10);
  // Ten frames with both keys held leave the name entry open; only a typed Enter answers it.
  EXPECT_EQ(State().DialogState, Dialog::NameEntry);
}

TEST_F(InputTest, TypedCharactersOutsideTheTextFieldsAreIgnored) {
  BootToRace();
  State().PlayerName = "Old";
  Type('a');
  Form().OpenDialog(Dialog::FinishRace);
  Type('a');
  // Neither the race nor the finish dialog takes typed letters, so the name is unchanged.
  EXPECT_EQ(State().PlayerName, "Old");
  EXPECT_EQ(State().DialogState, Dialog::FinishRace);
  Type(keys::kBackspace);
  // Backspace does not answer or close the dialog.
  EXPECT_EQ(State().DialogState, Dialog::FinishRace);
  Type(keys::kEnter);  // the highlighted No
  EXPECT_EQ(State().DialogState, Dialog::None);
  EXPECT_EQ(State().GameMode, modes::kRace);
}

TEST_F(InputTest, ClosingTheWindowAsks) {
  struct Case {
    const char* What;
    bool Race;
    bool Shaking;
    Dialog Open;
    // The dialog the close request must show, or leave, in place of ending the program.
    Dialog Shown;
  } cases[] = {
      {"from the menu", false, false, Dialog::None, Dialog::ExitGame},
      {"from a race", true, false, Dialog::None, Dialog::FinishRace},
      {"from a shaking race", true, true, Dialog::None, Dialog::ExitGame},
      {"from the pause", true, false, Dialog::Pause, Dialog::FinishRace},
      // A race that is ending answers its own dialog first.
      {"time over keeps its place", true, false, Dialog::TimeOver, Dialog::TimeOver},
      {"name entry keeps its place", true, false, Dialog::NameEntry, Dialog::NameEntry},
      {"the send question keeps its place", true, false, Dialog::SendResult, Dialog::SendResult},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.Race) {
      BootToRace();
    } else {
      BootToIdleMenu();
    }
    if (c.Shaking) Race().StartShake();
    if (c.Open != Dialog::None) Form().OpenDialog(c.Open);
    // The request only shows a dialog: the form goes on, and a frame later the dialog is still
    // waiting for an answer.
    Form().HandleEvent({.Kind = WindowEventKind::CloseRequest});
    EXPECT_EQ(State().DialogState, c.Shown);
    EXPECT_FALSE(Form().Terminated());
    Frames(1);
    EXPECT_EQ(State().DialogState, c.Shown);
  }
}

TEST_F(InputTest, MinimisingPausesARace) {
  struct Case {
    const char* What;
    bool Race;
    Dialog Open;
    // The dialog expected after minimising: a running race or its level intro becomes the pause,
    // and a race that is ending keeps its own dialog.
    Dialog After;
  } cases[] = {
      {"the menu", false, Dialog::None, Dialog::None},
      {"a running race", true, Dialog::None, Dialog::Pause},
      {"the level intro", true, Dialog::LevelIntro, Dialog::Pause},
      {"time over keeps its place", true, Dialog::TimeOver, Dialog::TimeOver},
      {"name entry keeps its place", true, Dialog::NameEntry, Dialog::NameEntry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.Race) {
      BootToRace();
    } else {
      BootToIdleMenu();
    }
    if (c.Open != Dialog::None) Form().OpenDialog(c.Open);
    // Minimising from the menu opens no dialog; only a race is paused.
    Form().HandleEvent({.Kind = WindowEventKind::Minimise});
    EXPECT_EQ(State().DialogState, c.After);
  }
}

}  // namespace
}  // namespace velbrix
