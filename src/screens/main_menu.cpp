#include "race/scroll_background.h"
#include "screens/menu_button.h"
#include "shell/form.h"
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
constexpr double kButtonsStopX = 546;
constexpr double kButtonStep = 4;
constexpr double kUpPanelStep = 1.75;
constexpr double kDownPanelStep = 7.0 / 6.0;

// The highlight rule over slots first..last: every other button normal, the highlighted one lit,
// with "B_Act" when the highlight has just come to it (unless `skipSound` asks for silence once).
void Highlight(TMForm& form, int32_t first, int32_t last, uint8_t* skipSound) {
  GameState& s = form.State;
  for (int32_t i = first; i <= last; ++i) {
    if (i == s.Selected || i < 1 || i >= static_cast<int32_t>(s.Buttons.size())) continue;
    TMenuButton* button = s.Buttons[static_cast<size_t>(i)];
    if (button == nullptr) continue;
    button->SetInactive();
    button->Active = 0;
  }
  if (s.Selected < 1 || s.Selected >= static_cast<int32_t>(s.Buttons.size())) return;
  TMenuButton* button = s.Buttons[static_cast<size_t>(s.Selected)];
  if (button == nullptr) return;
  if (button->Active == 0) {
    if (skipSound != nullptr && *skipSound == 1) {
      *skipSound = 0;
    } else {
      form.Audio.PlaySound("B_Act");
    }
  }
  button->SetActive();
  button->Active = 1;
}

}  // namespace

void TMForm::EnterMainMenu(bool rebuild, MenuEntry argument, CallSite caller) {
  RequireNoWalk("EnterMainMenu", caller);
  GameState& s = State;
  s.GameMode = modes::kMainMenu;
  s.SkipHighlightSound = argument == MenuEntry::ShowHighScores ? 1 : 0;
  s.ButtonCount = slots::kMainMenuLast;
  s.FirstButton = slots::kMainMenuFirst;
  s.LastButton = slots::kMainMenuLast;
  s.MenuEntryArg = argument;
  if (rebuild) {
    Audio.PlayModeMusic();
    if (argument == MenuEntry::Plain) s.Selected = slots::kStartGame;
    if (argument == MenuEntry::ShowHighScores) s.Selected = slots::kHighScores;
    s.MenuSlide = MenuSlideStage::Panels;
    if (Background != nullptr) Background->SetImage(&FindImage(MDXImageList, "MMBackground"));
    // A menu built again replaces the pictures of the one before, if any are left.
    FreeSprite(s.MenuCaption);
    FreeSprite(s.UpPanel);
    FreeSprite(s.DownPanel);
    s.MenuCaption = new TCaptionSprite(*this, "NullCaption");
    s.MenuCaption->X = 31;
    s.MenuCaption->Y = 190;
    // The panels start just off the screen, above and below it.
    s.UpPanel = new TCaptionSprite(*this, "UpPanel");
    s.UpPanel->X = 0;
    s.UpPanel->Y = -s.UpPanel->Height;
    s.DownPanel = new TCaptionSprite(*this, "DownPanel");
    s.DownPanel->X = Display::kWidth - s.DownPanel->Width;
    s.DownPanel->Y = Display::kHeight;
    for (int32_t i = slots::kMainMenuFirst; i <= slots::kMainMenuLast; ++i) {
      const MainMenuButton& b = kMainMenuButtons[i];
      s.Buttons[static_cast<size_t>(i)] =
          new TMenuButton(*this, b.Active, b.Inactive, b.Pattern, b.Pattern, kButtonsStartX, b.Y);
    }
  }
  if (s.MenuCaption != nullptr) s.MenuCaption->Visible = true;
  MDXTimer.SetEnabled(true);
}

void TMForm::RemoveMainMenu(CallSite caller) {
  RequireNoWalk("RemoveMainMenu", caller);
  GameState& s = State;
  for (int32_t i = slots::kMainMenuFirst; i <= s.ButtonCount; ++i)
    FreeSprite(s.Buttons[static_cast<size_t>(i)]);
  s.ButtonCount = 0;
  FreeSprite(s.MenuCaption);
  FreeSprite(s.UpPanel);
  FreeSprite(s.DownPanel);
  MDXTimer.SetEnabled(false);
}

void TMForm::MenuFrame(int32_t lagCount) {
  GameState& s = State;
  if (s.MenuSlide == MenuSlideStage::Still) {
    NavigateVertical(true);
    UpdateHighlight();
    if (s.MenuCaption != nullptr) {
      s.MenuCaption->Visible = true;
      if (s.Selected >= slots::kMainMenuFirst && s.Selected <= slots::kMainMenuLast) {
        s.MenuCaption->SetImageByName(kMainMenuButtons[s.Selected].Caption);
      } else if (s.Selected == slots::kNone) {
        s.MenuCaption->Visible = false;
      }
    }
    if (s.MenuEntryArg == MenuEntry::ShowHighScores) {
      // Back from a finished game: the table shows itself once the menu has come in.
      ShowHighScoreScreen();
      s.MenuEntryArg = MenuEntry::Plain;
    }
  }
  if (s.MenuSlide == MenuSlideStage::Panels && s.UpPanel != nullptr && s.DownPanel != nullptr) {
    // Per frame, not scaled by the frame rate; the last step may overshoot a little.
    if (s.UpPanel->Y < 0) s.UpPanel->Y += kUpPanelStep;
    const double downTarget = Display::kHeight - s.DownPanel->Height;
    if (s.DownPanel->Y > downTarget) s.DownPanel->Y -= kDownPanelStep;
    if (s.UpPanel->Y >= 0 && s.DownPanel->Y <= downTarget) s.MenuSlide = MenuSlideStage::Buttons;
  }
  if (s.MenuSlide == MenuSlideStage::Buttons) {
    TMenuButton* first = s.Buttons[slots::kMainMenuFirst];
    if (first != nullptr && first->X > kButtonsStopX) {
      for (int32_t i = slots::kMainMenuFirst; i <= s.ButtonCount; ++i) {
        if (s.Buttons[static_cast<size_t>(i)] != nullptr)
          s.Buttons[static_cast<size_t>(i)]->X -= kButtonStep;
      }
    } else {
      s.MenuSlide = MenuSlideStage::Still;
    }
  }
  RenderScene(lagCount, true);
  PresentFrame();
}

void TMForm::UpdateHighlight() {
  Highlight(*this, 1, State.ButtonCount, &State.SkipHighlightSound);
}

void TMForm::UpdateHighlightRange() {
  Highlight(*this, State.FirstButton, State.LastButton, nullptr);
}

}  // namespace velbrix
