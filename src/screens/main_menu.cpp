/*
 * Runs the main menu. Enter builds or restores it, Frame plays its entrance and then handles the
 * highlight, and Click passes the chosen slot to Action, which opens another screen, a web page or
 * the exit question. The entrance goes through the MenuSlide stages: Panels while the two panels
 * slide onto the screen, Buttons while the six buttons move left, then Still, the only stage in
 * which navigation, the caption and clicks act. The panels and the caption are sprites owned here,
 * while the buttons live in ScreenState slots 1..6.
 */
#include "screens/main_menu.h"

#include "screens/menu_button.h"
#include "sprites/caption_sprite.h"

namespace velbrix {

namespace {

// The six main-menu buttons, top to bottom, and the caption naming each.
struct MainMenuButton {
  const char* Active;
  const char* Inactive;
  int32_t Pattern;
  int32_t Y;
  const char* Caption;
};

// Indexed by slot number, so entry 0 is empty. Each Pattern is passed as both the active and the
// inactive pattern.
constexpr MainMenuButton kMainMenuButtons[slots::kMainMenuLast + 1] = {
    {},  // slots count from 1
    {"MM_1_A", "MM_1_I", 0, 115, "StartC"},
    {"MM_2_A", "MM_2_I", 1, 176, "OptionsC"},
    {"MM_3_A", "MM_3_I", 2, 237, "HSC"},
    {"MM_4_A", "MM_4_I", 3, 300, "HelpC"},
    {"MM_5_A", "MM_5_I", 4, 362, "VisitWWWC"},
    {"MM_6_A", "MM_6_I", 0, 410, "ExitC"},
};

// The buttons come in from the right edge and stop past this x.
constexpr double kButtonsStartX = 800;
// The buttons move 4 pixels a frame while the first one is right of 546: starting from 800 that
// takes 64 frames and ends at 544.
constexpr double kButtonsStopX = 546;
constexpr double kButtonStep = 4;
// Pixels per frame for the panels: a 70-pixel panel would take 40 frames to come down from above
// and 60 frames to come up from below.
constexpr double kUpPanelStep = 1.75;
constexpr double kDownPanelStep = 7.0 / 6.0;

}  // namespace

void MainMenuScreen::Enter(bool rebuild, MenuEntry argument, CallSite caller) {
  host_.RequireNoWalk("EnterMainMenu", caller);
  ScreenState& s = host_.Screens();
  s.GameMode = modes::kMainMenu;
  s.SkipHighlightSound = argument == MenuEntry::ShowHighScores ? 1 : 0;
  s.ButtonCount = slots::kMainMenuLast;
  s.FirstButton = slots::kMainMenuFirst;
  s.LastButton = slots::kMainMenuLast;
  s.MenuEntryArg = argument;
  if (rebuild) {
    host_.Audio().PlayModeMusic();
    // Selected changes only for these two arguments, and only on a rebuild.
    if (argument == MenuEntry::Plain) s.Selected = slots::kStartGame;
    if (argument == MenuEntry::ShowHighScores) s.Selected = slots::kHighScores;
    s.MenuSlide = MenuSlideStage::Panels;
    host_.SetBackground("MMBackground");
    // A menu built again replaces the pictures of the one before, if any are left.
    caption_.Reset();
    up_panel_.Reset();
    down_panel_.Reset();
    caption_.Reset(host_.NewCaption("NullCaption"));
    caption_->X = 31;
    caption_->Y = 190;
    // The panels start just off the screen, above and below it.
    up_panel_.Reset(host_.NewCaption("UpPanel"));
    up_panel_->X = 0;
    up_panel_->Y = -up_panel_->Height;
    down_panel_.Reset(host_.NewCaption("DownPanel"));
    down_panel_->X = Display::kWidth - down_panel_->Width;
    down_panel_->Y = Display::kHeight;
    // Every button starts at kButtonsStartX on its own row, and Frame slides them in.
    for (int32_t i = slots::kMainMenuFirst; i <= slots::kMainMenuLast; ++i) {
      const MainMenuButton& b = kMainMenuButtons[i];
      s.Buttons[static_cast<size_t>(i)] =
          host_.NewButton(b.Active, b.Inactive, b.Pattern, b.Pattern, kButtonsStartX, b.Y);
    }
  }
  // Without a rebuild only the caption and the frames come back; the slide stage and the buttons
  // stay as they were.
  if (caption_) caption_->Visible = true;
  host_.SetFramesRunning(true);
}

void MainMenuScreen::Remove(CallSite caller) {
  host_.RequireNoWalk("RemoveMainMenu", caller);
  ScreenState& s = host_.Screens();
  // Frees from slot 1 up to ButtonCount, which Enter set to 6.
  FreeButtons(s, slots::kMainMenuFirst, s.ButtonCount);
  s.ButtonCount = 0;
  caption_.Reset();
  up_panel_.Reset();
  down_panel_.Reset();
  host_.SetFramesRunning(false);
}

void MainMenuScreen::HideCaption() {
  if (caption_) caption_->Visible = false;
}

void MainMenuScreen::Frame(int32_t lagCount) {
  ScreenState& s = host_.Screens();
  if (s.MenuSlide == MenuSlideStage::Still) {
    host_.NavigateVertical(true);
    host_.UpdateHighlight();
    if (caption_) {
      caption_->Visible = true;
      // The caption follows the highlighted main-menu button and hides when nothing is
      // highlighted. For a slot above 6 it keeps its last picture.
      if (s.Selected >= slots::kMainMenuFirst && s.Selected <= slots::kMainMenuLast) {
        caption_->SetImageByName(kMainMenuButtons[s.Selected].Caption);
      } else if (s.Selected == slots::kNone) {
        caption_->Visible = false;
      }
    }
    if (s.MenuEntryArg == MenuEntry::ShowHighScores) {
      // Back from a finished game: the table shows itself once the menu has come in.
      host_.OpenScreen(modes::kHighScores);
      s.MenuEntryArg = MenuEntry::Plain;
    }
  }
  if (s.MenuSlide == MenuSlideStage::Panels && up_panel_ && down_panel_) {
    // Per frame, not scaled by the frame rate; the last step may overshoot a little.
    if (up_panel_->Y < 0) up_panel_->Y += kUpPanelStep;
    const double downTarget = Display::kHeight - down_panel_->Height;
    if (down_panel_->Y > downTarget) down_panel_->Y -= kDownPanelStep;
    // The stage moves to Buttons only once both panels have reached their places, so the slower
    // panel sets the pace.
    if (up_panel_->Y >= 0 && down_panel_->Y <= downTarget) s.MenuSlide = MenuSlideStage::Buttons;
  }
  if (s.MenuSlide == MenuSlideStage::Buttons) {
    TMenuButton* first = s.Buttons[slots::kMainMenuFirst];
    // The first button's x stands for all six, since they start together and move together. With
    // no first button the stage ends at once.
    if (first != nullptr && first->X > kButtonsStopX) {
      for (int32_t i = slots::kMainMenuFirst; i <= s.ButtonCount; ++i) {
        if (s.Buttons[static_cast<size_t>(i)] != nullptr)
          s.Buttons[static_cast<size_t>(i)]->X -= kButtonStep;
      }
    } else {
      s.MenuSlide = MenuSlideStage::Still;
    }
  }
  // Drawn every frame, in every stage.
  host_.RenderScene(lagCount, true);
  host_.PresentFrame();
}

bool MainMenuScreen::Click(bool silent) {
  const ScreenState& s = host_.Screens();
  // Nothing while the panels and buttons are still sliding in.
  if (s.MenuSlide != MenuSlideStage::Still) return true;
  // The click sound plays only for a main-menu slot, and never when the click is silent.
  if (s.Selected >= slots::kMainMenuFirst && s.Selected <= slots::kMainMenuLast && !silent)
    host_.Audio().PlaySound("B_Act");
  Action(s.Selected);
  // True in every case, so a click on the menu is always taken as handled.
  return true;
}

// Also called by the screens drawn over the menu; any slot outside 1..6 does nothing.
void MainMenuScreen::Action(int32_t button) {
  switch (button) {
    case slots::kStartGame:
      host_.OpenScreen(modes::kCarSelection);
      break;
    case slots::kOptions:
      host_.OpenScreen(modes::kOptions);
      break;
    case slots::kHighScores:
      host_.OpenScreen(modes::kHighScores);
      break;
    case slots::kHelp:
      host_.OpenScreen(modes::kHelp);
      break;
    case slots::kWebSite:
      host_.OpenUrl(host_.WebSite());
      break;
    case slots::kExitGame:
      host_.OpenDialog(Dialog::ExitGame);
      break;
    default:
      break;
  }
}

void MainMenuScreen::OwnedSprites(std::vector<const TSprite*>& out) const {
  for (const TSprite* p : {caption_.Get(), up_panel_.Get(), down_panel_.Get()}) {
    if (p != nullptr) out.push_back(p);
  }
}

}  // namespace velbrix
