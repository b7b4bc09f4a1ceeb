/*
 * Tests for the help, car selection and high score screens, each opened from an idle main menu in
 * a fresh folder. The fixture boots, runs frames until the menu is still, runs one more frame and
 * records the sprite total; tests compare against it to check that closing a screen removes
 * everything it built. Press holds a key for one frame and lets go for the next. IconsVisible
 * checks that the eight help pictures always share one visibility.
 */
#include <gtest/gtest.h>

#include <string>

#include "records/records_fixture.h"
#include "screens/car_selection_screen.h"
#include "screens/help_screen.h"
#include "screens/high_score_screen.h"
#include "screens/main_menu.h"
#include "screens/menu_button.h"
#include "shell/form.h"
#include "sprites/caption_sprite.h"

namespace velbrix {
namespace {

using testing::FreshFolderFixture;

class InfoScreenTest : public FreshFolderFixture {
 protected:
  void SetUp() override {
    FreshFolderFixture::SetUp();
    Boot();
    ASSERT_TRUE(FramesUntilMenuIsStill());
    Frames(1);
    // The menu's sprite total, taken once the menu has settled, is the baseline every screen must
    // return to when it closes.
    menuSprites_ = Sprites();
  }
  int32_t Sprites() { return Form().MDXSpriteEngine.Engine().SpriteTotal; }
  // A key pressed for one frame and released for the next.
  void Press(InputState key) {
    Held()[key] = true;
    Frames(1);
    Held()[key] = false;
    Frames(1);
  }
  // Both flags are built over icons 1 to 8; a mixed state fails the EXPECT, and the return value
  // reports only whether all of them are shown.
  bool IconsVisible() {
    bool all = true, none = true;
    for (int i = 1; i <= 8; ++i) {
      all = all && Form().Screens.Get<HelpScreen>().Icon(i)->Visible;
      none = none && !Form().Screens.Get<HelpScreen>().Icon(i)->Visible;
    }
    EXPECT_TRUE(all || none);
    return all;
  }
  int32_t menuSprites_ = 0;
};

// Pages are drawn out of order, and page 2 twice, to show that DrawPage sets the pictures from the
// current page alone: the icons only on page 2 and the logo only on page 5.
TEST_F(InfoScreenTest, HelpPicturesShowOnlyOnTheirPages) {
  Form().Screens.At(modes::kHelp).Open();
  EXPECT_EQ(State().GameMode, modes::kHelp);
  EXPECT_EQ(State().HelpPage, 1);
  EXPECT_EQ(State().Selected, slots::kNextPage);
  EXPECT_FALSE(IconsVisible());
  EXPECT_FALSE(Form().Screens.Get<HelpScreen>().Logo()->Visible);
  // The bonus pictures come from the race pictures.
  EXPECT_EQ(Form().Screens.Get<HelpScreen>().Icon(1)->Image,
            &FindImage(Form().MDXImageList3, "Gun"));
  EXPECT_EQ(Form().Screens.Get<HelpScreen>().Icon(8)->X, 310);
  EXPECT_EQ(Form().Screens.Get<HelpScreen>().Icon(8)->Y, 340);
  const struct {
    int page;
    bool icons;
    bool logo;
  } pages[] = {{2, true, false},  {5, false, true}, {1, false, false},
               {3, false, false}, {2, true, false}, {4, false, false}};
  for (const auto& p : pages) {
    State().HelpPage = p.page;
    Form().Screens.Get<HelpScreen>().DrawPage();
    EXPECT_EQ(IconsVisible(), p.icons) << p.page;
    EXPECT_EQ(Form().Screens.Get<HelpScreen>().Logo()->Visible, p.logo) << p.page;
  }
  // Closing removes every help sprite, and Logo then returns null.
  Form().Screens.At(modes::kHelp).Close();
  EXPECT_EQ(Sprites(), menuSprites_);
  EXPECT_EQ(Form().Screens.Get<HelpScreen>().Logo(), nullptr);
}

// Help has five pages and turning wraps round: Left on page 1 goes to page 5, and Right on page 5
// goes to page 1.
TEST_F(InfoScreenTest, ArrowsTurnHelpPagesRoundAtTheEndsOfTheButtons) {
  Form().Screens.At(modes::kHelp).Open();
  Frames(1);
  // Right on "Next" turns the page; Left first moves to "Previous", then turns back.
  const struct {
    InputState key;
    int selected;
    int page;
  } steps[] = {
      {InputState::Right, slots::kNextPage, 2},    {InputState::Right, slots::kNextPage, 3},
      {InputState::Left, slots::kPreviousPage, 3}, {InputState::Left, slots::kPreviousPage, 2},
      {InputState::Left, slots::kPreviousPage, 1}, {InputState::Left, slots::kPreviousPage, 5},
      {InputState::Right, slots::kNextPage, 5},    {InputState::Right, slots::kNextPage, 1}};
  // The first Left only moves the selection from Next to Previous and leaves the page at 3; from
  // then on each Left turns back one page.
  for (const auto& s : steps) {
    Press(s.key);
    EXPECT_EQ(State().Selected, s.selected);
    EXPECT_EQ(State().HelpPage, s.page);
    EXPECT_EQ(State().NavAtEnd, 0);
  }
  EXPECT_EQ(State().Buttons[slots::kHelp]->Image->Name, "MM_4_A") << "its menu button stays lit";
}

TEST_F(InfoScreenTest, CarSelectionOffersFourCarsAndStartsTheChosenOne) {
  Form().Screens.At(modes::kCarSelection).Open();
  EXPECT_EQ(State().GameMode, modes::kCarSelection);
  EXPECT_EQ(State().Selected, slots::kFirstCar);
  EXPECT_EQ(State().FirstButton, slots::kFirstCar);
  EXPECT_EQ(State().LastButton, slots::kLastCar);
  EXPECT_EQ(Form().Screens.Get<CarSelectionScreen>().Panel()->Image->Name, "SgB");
  const int x[] = {40, 164, 288, 413};
  for (int car = 1; car <= 4; ++car) {
    // Car buttons fill consecutive slots starting at kFirstCar, so car n is at kFirstCar + n - 1.
    const TMenuButton* b = State().Buttons[slots::kFirstCar + car - 1];
    EXPECT_EQ(b->X, x[car - 1]);
    EXPECT_EQ(b->Y, 230);
    EXPECT_EQ(b->ActiveImageName, "MenuCar" + std::to_string(car) + "_A");
    EXPECT_EQ(b->InactiveImageName, "MenuCar" + std::to_string(car) + "_I");
  }
  Frames(1);
  EXPECT_EQ(State().Buttons[slots::kFirstCar]->Image->Name, "MenuCar1_A");
  EXPECT_EQ(State().Buttons[slots::kStartGame]->Image->Name, "MM_1_A");
  // Left on the first car wraps round to the last; three Rights then go last, first, second,
  // third, ending at kFirstCar + 2.
  Press(InputState::Left);  // round to the last car
  EXPECT_EQ(State().Selected, slots::kLastCar);
  Press(InputState::Right);
  Press(InputState::Right);
  Press(InputState::Right);
  EXPECT_EQ(State().Selected, slots::kFirstCar + 2);
  EXPECT_EQ(State().Buttons[slots::kFirstCar + 2]->Image->Name, "MenuCar3_A");
  EXPECT_EQ(State().Buttons[slots::kFirstCar]->Image->Name, "MenuCar1_I");

  // Clicking starts a race with car 3, the slot offset of 2 plus one, and removes the menu
  // caption, the panel and all four car buttons.
  Form().ButtonClick(false);
  EXPECT_EQ(State().SelectedCar, 3);
  EXPECT_EQ(State().GameMode, modes::kRace);
  EXPECT_EQ(Form().Screens.MainMenu().Caption(), nullptr);
  EXPECT_EQ(Form().Screens.Get<CarSelectionScreen>().Panel(), nullptr);
  for (int i = slots::kFirstCar; i <= slots::kLastCar; ++i)
    EXPECT_EQ(State().Buttons[i], nullptr);
}

TEST_F(InfoScreenTest, HighScoreScreenAndItsButtons) {
  Form().Screens.At(modes::kHighScores).Open();
  EXPECT_EQ(State().GameMode, modes::kHighScores);
  EXPECT_EQ(State().Selected, slots::kWorldTable);
  EXPECT_EQ(Form().Screens.Get<HighScoreScreen>().Panel()->Image->Name, "HSB");
  EXPECT_EQ(Form().Screens.Get<HighScoreScreen>().Panel()->Z(), 2);
  const TMenuButton* clear = State().Buttons[slots::kClearTable];
  const TMenuButton* world = State().Buttons[slots::kWorldTable];
  EXPECT_EQ(clear->X, 31);
  EXPECT_EQ(world->X, 377);
  EXPECT_EQ(world->Y, 418);
  Frames(1);
  // The preselected world table button shows pattern 1 and the clear button pattern 0.
  EXPECT_EQ(world->Pattern(), 1);
  EXPECT_EQ(clear->Pattern(), 0);
  EXPECT_EQ(State().Buttons[slots::kHighScores]->Image->Name, "MM_3_A");

  // Another screen from the menu: the table's panel and buttons go first.
  Form().Screens.At(modes::kHighScores).Close();
  EXPECT_EQ(Sprites(), menuSprites_);
  // After closing, the sprite total is back to the menu's baseline and the timer is turned off.
  EXPECT_FALSE(Form().MDXTimer.Enabled());
  Form().EnterMainMenu(false, MenuEntry::Plain);
  Form().Screens.At(modes::kHelp).Open();
  EXPECT_EQ(Form().Screens.Get<HelpScreen>().Panel()->Image->Name, "HB");
  // Help adds twelve sprites on top of the menu; the eight among them match the eight bonus
  // pictures checked above.
  EXPECT_EQ(Sprites(), menuSprites_ + 1 + 2 + 8 + 1);
}

}  // namespace
}  // namespace velbrix
