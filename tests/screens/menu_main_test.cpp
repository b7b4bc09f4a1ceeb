/*
 * Exercises the main menu through the booted form: its two-stage slide-in (panels first, then
 * buttons), the highlight that lights the selected button with its caption and plays one "B_Act"
 * sound per move, leaving and re-entering the menu, and freeing button slots. Each test boots
 * through the fixture, advances the game with Frames() and reads the shared game state, the sprite
 * engine and the recorded sound events. Tests that check highlighting first run SlideIn() so the
 * buttons are at rest, then clear the sound events before counting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "race/scroll_background.h"
#include "records/records_fixture.h"
#include "screens/main_menu.h"
#include "screens/menu_button.h"
#include "shell/form.h"
#include "sprites/caption_sprite.h"

namespace velbrix {
namespace {

using testing::FreshFolderFixture;

class MainMenuTest : public FreshFolderFixture {
 protected:
  // Counts recorded "B_Act" events of any kind but Stop, so it tells how often the highlight sound
  // was started since the events were last cleared.
  int BActs() {
    const auto& events = Sound().Events();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [](const SoundEvent& e) {
      return e.Name == "B_Act" && e.What != SoundEvent::Stop;
    }));
  }
  // Runs frames until the menu has come in; the number of frames it took.
  int SlideIn() {
    int frames = 0;
    // The 1000-frame cap stops a menu that never settles from hanging the test; the caller then
    // gets 1000 back and its count check fails.
    while (State().MenuSlide != MenuSlideStage::Still && frames < 1000) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
  // Buttons is indexed by slot number, so Button(1) is the first menu button.
  TMenuButton* Button(int i) { return State().Buttons[i]; }
  std::string LitButtons() {
    std::string lit;
    for (int i = 1; i <= State().ButtonCount; ++i) {
      // A slot counts as lit only when its button both shows its active image and has Active equal
      // to 1. The result joins the lit slot numbers, e.g. "4" when only slot 4 is lit, or "" when
      // none is.
      if (Button(i) && Button(i)->Image->Name == Button(i)->ActiveImageName &&
          Button(i)->Active == 1)
        lit += std::to_string(i);
    }
    return lit;
  }
};

TEST_F(MainMenuTest, PanelsThenButtonsSlideInBeforeTheFirstHighlight) {
  Boot();
  EXPECT_EQ(State().GameMode, modes::kMainMenu);
  EXPECT_EQ(State().MenuSlide, MenuSlideStage::Panels);
  EXPECT_EQ(State().Selected, slots::kStartGame);
  EXPECT_EQ(State().ButtonCount, slots::kMainMenuLast);
  // Before the first frame the top panel sits just above the 800 x 600 screen (Y is minus its
  // height) and the bottom panel just below it, against the right edge.
  EXPECT_EQ(Form().Screens.MainMenu().UpPanel()->Y, -Form().Screens.MainMenu().UpPanel()->Height);
  EXPECT_EQ(Form().Screens.MainMenu().DownPanel()->Y, 600);
  EXPECT_EQ(Form().Screens.MainMenu().DownPanel()->X,
            800 - Form().Screens.MainMenu().DownPanel()->Width);
  EXPECT_EQ(Form().Background->Image->Name, "MMBackground");

  int panelFrames = 0;
  // While the panels move, the buttons stay parked off screen at x = 800.
  while (State().MenuSlide == MenuSlideStage::Panels && panelFrames < 1000) {
    Frames(1);
    ++panelFrames;
    if (State().MenuSlide == MenuSlideStage::Panels) {
      EXPECT_EQ(Button(1)->X, 800);
    }
  }
  // The top panel comes down 1.75 pixels a frame and the bottom one up 7/6: about 60 frames for
  // panels 105 and 70 pixels high, the last step passing the mark by less than a step.
  EXPECT_GE(panelFrames, 60);
  EXPECT_LE(panelFrames, 61);
  EXPECT_GE(Form().Screens.MainMenu().UpPanel()->Y, 0);
  EXPECT_LT(Form().Screens.MainMenu().UpPanel()->Y, 1.75);
  const double downTarget = 600 - Form().Screens.MainMenu().DownPanel()->Height;
  EXPECT_LE(Form().Screens.MainMenu().DownPanel()->Y, downTarget);
  EXPECT_GT(Form().Screens.MainMenu().DownPanel()->Y, downTarget - 7.0 / 6.0);

  // Then the buttons, 4 pixels a frame from x = 800 to 544, the first step in the same frame.
  EXPECT_EQ(Button(1)->X, 796);
  // From x = 796, 63 further steps of 4 reach 544, and the expected frame count is one more than
  // that.
  const int buttonFrames = SlideIn();
  EXPECT_EQ(buttonFrames, 64);
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(Button(i)->X, 544) << i;
  EXPECT_EQ(BActs(), 0) << "no highlight while the menu comes in";
  EXPECT_EQ(LitButtons(), "");

  // The first highlight comes on the frame after the menu is at rest: button 1 lights, its sound
  // plays once and the caption shows.
  Frames(1);
  EXPECT_EQ(LitButtons(), "1");
  EXPECT_EQ(BActs(), 1);
  EXPECT_TRUE(Form().Screens.MainMenu().Caption()->Visible);
  EXPECT_EQ(Form().Screens.MainMenu().Caption()->Image->Name, "StartC");
  EXPECT_EQ(Form().Screens.MainMenu().Caption()->X, 31);
  EXPECT_EQ(Form().Screens.MainMenu().Caption()->Y, 190);
  Frames(20);
  EXPECT_EQ(BActs(), 1) << "one sound per move of the highlight";
}

TEST_F(MainMenuTest, HighlightFollowsTheSelectedButtonWithItsCaption) {
  Boot();
  SlideIn();
  Frames(1);
  Sound().ClearEvents();
  // Each row is one frame: the slot to select, the lit slots expected, the caption's visibility
  // and image, and the number of highlight sounds. Selecting the same slot again plays no second
  // sound, and slot 0 lights nothing and hides the caption.
  struct Step {
    int selected;
    const char* lit;
    bool caption;
    const char* image;
    int sounds;
  } steps[] = {
      {4, "4", true, "HelpC", 1},     {4, "4", true, "HelpC", 0}, {6, "6", true, "ExitC", 1},
      {5, "5", true, "VisitWWWC", 1}, {0, "", false, nullptr, 0}, {3, "3", true, "HSC", 1},
      {2, "2", true, "OptionsC", 1},
  };
  for (const Step& s : steps) {
    Sound().ClearEvents();
    State().Selected = s.selected;  // as the mouse or the arrow keys leave it
    Frames(1);
    EXPECT_EQ(LitButtons(), s.lit) << s.selected;
    EXPECT_EQ(BActs(), s.sounds) << s.selected;
    EXPECT_EQ(Form().Screens.MainMenu().Caption()->Visible, s.caption) << s.selected;
    if (s.image) {
      EXPECT_EQ(Form().Screens.MainMenu().Caption()->Image->Name, s.image);
    }
  }

  // The arrow keys move the highlight one button per press, round the ends.
  State().Selected = slots::kStartGame;
  Frames(1);
  Sound().ClearEvents();
  // Up is held for 5 frames yet counts as one press, so from the first button the selection wraps
  // to Exit with a single sound.
  Held()[InputState::Up] = true;
  Frames(5);
  Held()[InputState::Up] = false;
  Frames(1);
  EXPECT_EQ(State().Selected, slots::kExitGame);
  EXPECT_EQ(BActs(), 1);
}

TEST_F(MainMenuTest, AfterAGameTheMenuComesInQuietlyAndOpensTheTable) {
  Boot();
  SlideIn();
  const int32_t withMenu = Form().MDXSpriteEngine.Engine().SpriteTotal;
  Form().RemoveMainMenu();
  // The 9 sprites removed match the six buttons, the caption and the two panels that are checked
  // for null below.
  EXPECT_EQ(Form().MDXSpriteEngine.Engine().SpriteTotal, withMenu - 9);
  EXPECT_EQ(State().ButtonCount, 0);
  EXPECT_EQ(Form().Screens.MainMenu().Caption(), nullptr);
  EXPECT_EQ(Form().Screens.MainMenu().UpPanel(), nullptr);
  EXPECT_EQ(Form().Screens.MainMenu().DownPanel(), nullptr);
  for (int i = slots::kMainMenuFirst; i <= slots::kMainMenuLast; ++i)
    EXPECT_EQ(Button(i), nullptr);
  EXPECT_FALSE(Form().MDXTimer.Enabled());

  // Entering with true rebuilds the sprites, which brings the total back to withMenu.
  // ShowHighScores preselects the high-score slot and sets SkipHighlightSound, so the first
  // highlight after the slide is silent. That frame also switches to the high-score screen and
  // resets the entry argument to Plain.
  Form().EnterMainMenu(true, MenuEntry::ShowHighScores);
  EXPECT_EQ(State().Selected, slots::kHighScores);
  EXPECT_EQ(State().SkipHighlightSound, 1);
  EXPECT_EQ(Form().MDXSpriteEngine.Engine().SpriteTotal, withMenu);
  Sound().ClearEvents();
  SlideIn();
  Frames(1);
  EXPECT_EQ(BActs(), 0);
  EXPECT_EQ(State().GameMode, modes::kHighScores);
  EXPECT_EQ(State().MenuEntryArg, MenuEntry::Plain);
  EXPECT_FALSE(Form().Screens.MainMenu().Caption()->Visible);
  EXPECT_EQ(Button(slots::kHighScores)->Image->Name, "MM_3_A");
}

TEST_F(MainMenuTest, ReturningFromAScreenKeepsTheMenuAsItWas) {
  Boot();
  SlideIn();
  Frames(1);
  TMenuButton* first = Button(slots::kStartGame);
  Form().Screens.At(modes::kHelp).Open();
  EXPECT_FALSE(Form().Screens.MainMenu().Caption()->Visible);
  Form().Screens.At(modes::kHelp).Close();
  State().Selected = slots::kHelp;  // the menu button that closed the screen
  // Entering with false keeps the existing sprites: the same button objects, no slide, and the
  // timer running again. The next highlight follows the Selected value that the closed screen
  // left.
  Form().EnterMainMenu(false, MenuEntry::Plain);
  EXPECT_EQ(State().GameMode, modes::kMainMenu);
  EXPECT_EQ(State().Selected, slots::kHelp);
  EXPECT_EQ(State().ButtonCount, slots::kMainMenuLast);
  EXPECT_EQ(State().LastButton, slots::kMainMenuLast);
  EXPECT_EQ(State().MenuSlide, MenuSlideStage::Still);
  EXPECT_EQ(Button(slots::kStartGame), first);
  EXPECT_TRUE(Form().Screens.MainMenu().Caption()->Visible);
  EXPECT_TRUE(Form().MDXTimer.Enabled());
  Frames(1);
  EXPECT_EQ(LitButtons(), "4");
}

TEST_F(MainMenuTest, HighlightOfADialogRangeAlwaysSounds) {
  Boot();
  SlideIn();
  Frames(1);
  State().FirstButton = 2;
  State().LastButton = 3;
  State().Selected = 3;
  State().SkipHighlightSound = 1;
  Sound().ClearEvents();
  // Only the FirstButton..LastButton range is updated. The sound plays even with
  // SkipHighlightSound set, and the flag is left set afterwards.
  Form().UpdateHighlightRange();
  EXPECT_EQ(BActs(), 1);
  EXPECT_EQ(State().SkipHighlightSound, 1);
  EXPECT_EQ(Button(3)->Active, 1);
  EXPECT_EQ(Button(2)->Active, 0);
  // Buttons outside the range are not touched.
  EXPECT_EQ(Button(1)->Active, 1);
}

TEST_F(MainMenuTest, ButtonShowsEachLookWithItsPattern) {
  Boot();
  // The first image name is the active look and the second is the one shown at first. SetActive
  // swaps the image and pattern but does not set the Active field.
  TMenuButton button(&Form().MDXSpriteEngine.Engine(), Form().MDXImageList, "ClearHS", "ViewHS", 1,
                     0, 31, 418);
  EXPECT_EQ(button.Z(), 4);
  EXPECT_EQ(button.Image->Name, "ViewHS");
  EXPECT_EQ(button.Pattern(), 0);
  EXPECT_EQ(button.Width, button.Image->Width());
  button.SetActive();
  EXPECT_EQ(button.Image->Name, "ClearHS");
  EXPECT_EQ(button.Pattern(), 1);
  EXPECT_EQ(button.Active, 0);
  button.OnMove(12);  // stands still on its pattern
  EXPECT_EQ(button.Pattern(), 1);
  button.SetInactive();
  EXPECT_EQ(button.Pattern(), 0);
}

TEST_F(MainMenuTest, FreeingASlotRangeTakesItsButtonsOutOfTheTree) {
  Boot();
  SlideIn();
  // Each case starts from a freshly rebuilt menu. Ranges reaching outside slots 1..12 free only
  // the slots that exist, and an inverted range frees nothing.
  struct Case {
    int First;
    int Last;
    const char* Left;  // the slots still holding a button
  } cases[] = {
      {2, 3, "1456"},   {0, 1, "23456"},  // there is no slot 0
      {5, 20, "1234"},                    // nor any after 12
      {4, 2, "123456"},                   // an empty range
      {1, 12, ""},
  };
  for (const Case& c : cases) {
    Form().RemoveMainMenu();
    Form().EnterMainMenu(true, MenuEntry::Plain);
    FreeButtons(State(), c.First, c.Last);
    std::string left;
    for (int i = 1; i <= slots::kLast; ++i) {
      if (Button(i) != nullptr) left += std::to_string(i);
    }
    EXPECT_EQ(left, c.Left) << c.First << ".." << c.Last;
    const TSpriteEngine& root = Form().MDXSpriteEngine.Engine();
    int inTree = 0;
    // Counts the buttons still in the engine's tree, so a freed button must be taken out of the
    // engine and not just cleared from its slot.
    for (int32_t i = 0; i < root.Count(); ++i) {
      if (dynamic_cast<const TMenuButton*>(root.Items(i)) != nullptr) ++inTree;
    }
    EXPECT_EQ(inTree, static_cast<int>(left.size())) << c.First << ".." << c.Last;
  }
}

}  // namespace
}  // namespace velbrix
