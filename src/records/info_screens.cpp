/*
 * Builds, runs and tears down three screens drawn over the main menu: the high-score table, five
 * help pages and the car selection. Each Show method goes through OpenOverMenu to set the mode and
 * button range, then creates its panel and buttons in State. Each Frame method updates the
 * highlight and navigation, keeps its main-menu button lit, renders the sprites, draws its text
 * and presents the frame. Each Close method frees what Show created and disables the timer again,
 * so Show has to come before the frame calls and Close.
 */
#include <string>

#include "screens/menu_button.h"
#include "shell/form.h"
#include "sprites/caption_sprite.h"

namespace velbrix {

namespace {

// The panel of a screen drawn over the menu, behind everything else on it.
TCaptionSprite* MakePanel(TMForm& form, const char* image) {
  // The returned sprite is kept in State.ScreenPanel, and each Close method below frees it from
  // there.
  auto* panel = new TCaptionSprite(form, image);
  panel->X = 31;
  panel->Y = 115;
  panel->SetZ(2);
  return panel;
}

// Hides the menu's caption and lets the frames run for the screen being opened.
void OpenOverMenu(TMForm& form, int32_t mode, int32_t buttonCount, int32_t first, int32_t last,
                  int32_t selected) {
  GameState& s = form.State;
  s.GameMode = mode;
  s.SkipHighlightSound = 0;
  s.ButtonCount = buttonCount;
  s.FirstButton = first;
  s.LastButton = last;
  s.Selected = selected;
  if (s.MenuCaption != nullptr) s.MenuCaption->Visible = false;
  // Each Close method below disables the timer again.
  form.MDXTimer.SetEnabled(true);
}

// The range is inclusive and uses the same slot numbers that Show used to fill the buttons.
void FreeScreenButtons(GameState& s, int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i)
    FreeSprite(s.Buttons[static_cast<size_t>(i)]);
}

// The bonus pictures of help page 2 (from the race pictures), with their labels.
struct HelpBonus {
  const char* Image;
  int32_t X;
  int32_t Y;
  const char* Label;
};

// There are two columns, at x 55 and x 310, with four rows each spaced 50 pixels apart starting at
// y 190. Entry i goes into HelpIcons[i + 1].
constexpr HelpBonus kHelpBonuses[8] = {
    // Each label stands beside its picture, 45 pixels right and 5 down.
    {"Gun", 55, 190, "Machine Gun"},          {"Gun2", 55, 240, "Gun 2x"},
    {"Rockets", 55, 290, "Rocket Projector"}, {"Rockets2", 55, 340, "Rocket Projector 2x"},
    {"MegaBomb", 310, 190, "Mega Bomb"},      {"Energy", 310, 240, "Energy"},
    {"Engine", 310, 290, "Super Engine"},     {"Shield", 310, 340, "Armor"},
};

// Index 0 is unused, so the help page number (1..5) indexes this table directly.
constexpr const char* kHelpTitles[6] = {"",         "GAME OVERVIEW", "BONUSES",
                                        "CONTROLS", "CONTROLS",      "ABOUT"};

constexpr const char* kOverviewLines[] = {
    " The game \"Velbrix\" presents a breathtaking variety of races",
    "including shooting. Drive a super-high-speed racing car equipped",
    "with the most advanced weapons. Take a dangerous route destroying",
    "the enemies to finish first. Thirst for speed and danger makes the",
    "game more captivating.",
    " Take a route full of obstacles in a limited period of time at each",
    "level. The opponents' cars will stand in your way trying to make you",
    "lose the game. The number of the opponents is going to rise at each",
    "level. Pick up such bonuses as additional weapons, a super-engine",
    "and armor.",
    " Are you up for the challenge?",
};

constexpr const char* kMenuControlLines[] = {
    "Use the cursor keys or mouse to move the menu cursor up and down",
    "Press the \"Enter\" key or any mouse button to enter menu options.",
    "Press the \"Left Arrow\", \"Right Arrow\", \"Enter\" keys or any mouse",
    "button to change a menu option.",
    "Press \"Esc\" to back from the submenu to Main Menu.",
};

constexpr const char* kGameControlLines[] = {
    "Use the keys \"Arrow Left\" and \"Arrow Right\" to move the car",
    "rightwards or leftwards.",
    "Use the keys \"Arrow Up\" and \"Arrow Down\" to speed up and",
    "reduce the speed of the car.",
    "Press the keys \"Space\" or \"Ctrl\" to fire the machine-gun, gun",
    "or rocket projector.",
    "Press the keys \"Enter\" or \"Shift\" to use the megabomb.",
    "Use \"P\" to pause or resume the game.",
    "Use \"Escape\" key to quit the game to Main Menu.",
    "Use \"Alt\"+\"Enter\" keys to change window/full screen modes.",
};

// The about page: the game's name and version, who made it and where to find them. The
// copyright sign is the 8-bit Windows one.
constexpr const char* kAboutTitle = "VELBRIX, v.2.0";
constexpr const char* kPublisherLine = "\xA9 2006 Velbrix Team";

// The web address as shown to the player: without its scheme.
std::string ShownAddress(const std::string& url) {
  // Calling rfind with start 0 can only match at position 0, so this is a prefix test. A URL with
  // neither scheme is returned unchanged.
  for (const char* scheme : {"http://", "https://"}) {
    if (url.rfind(scheme, 0) == 0) return url.substr(std::char_traits<char>::length(scheme));
  }
  return url;
}

}  // namespace

// --- High scores --------------------------------------------------------------------------------

void TMForm::ShowHighScoreScreen() {
  // The range runs from the clear button to the view button, and the view button is the one
  // selected when the screen opens.
  OpenOverMenu(*this, modes::kHighScores, slots::kWorldTable, slots::kClearTable,
               slots::kWorldTable, slots::kWorldTable);
  GameState& s = State;
  s.ScreenPanel = MakePanel(*this, "HSB");
  s.Buttons[slots::kClearTable] = new TMenuButton(*this, "ClearHS", "ClearHS", 1, 0, 31, 418);
  s.Buttons[slots::kWorldTable] = new TMenuButton(*this, "ViewHS", "ViewHS", 1, 0, 377, 418);
}

void TMForm::CloseHighScoreScreen() {
  FreeSprite(State.ScreenPanel);
  FreeScreenButtons(State, slots::kClearTable, slots::kWorldTable);
  MDXTimer.SetEnabled(false);
}

void TMForm::HighScoreFrame(int32_t lagCount) {
  UpdateHighlight();
  NavigateHorizontal(true);
  // The main-menu button of this screen stays lit.
  if (TMenuButton* own = State.Buttons[slots::kHighScores]; own != nullptr) own->SetActive();
  RenderScene(lagCount, true);
  // The text goes on the surface after RenderScene and before PresentFrame, so it is drawn over
  // this frame's sprites.
  DrawHighScoreTable();
  PresentFrame();
}

void TMForm::DrawHighScoreTable() {
  if (!MDXDraw.CanDraw()) return;
  Text.SetTextStyle(TextStyle::HighScoreRows);
  Surface& surface = DrawSurface();
  for (int32_t n = 1; n <= 10; ++n) {
    // Row n sits 24 pixels below row n - 1, from y 152 for n = 1 down to y 368 for n = 10. Entry
    // 11 is never drawn.
    const int32_t y = 128 + 24 * n;
    const THighScore& entry = State.HighScores[static_cast<size_t>(n)];
    Text.DrawText(surface, std::to_string(n), 70, y, true);
    Text.DrawText(surface, entry.Name, 240, y, true);
    Text.DrawText(surface, std::to_string(entry.Score), 436, y, true);
  }
}

// --- Help ---------------------------------------------------------------------------------------

void TMForm::ShowHelpScreen() {
  OpenOverMenu(*this, modes::kHelp, slots::kNextPage, slots::kPreviousPage, slots::kNextPage,
               slots::kNextPage);
  GameState& s = State;
  // Every opening of the help screen starts again at page 1.
  s.HelpPage = 1;
  s.ScreenPanel = MakePanel(*this, "HB");
  s.Buttons[slots::kPreviousPage] = new TMenuButton(*this, "Previous", "Previous", 1, 0, 31, 418);
  s.Buttons[slots::kNextPage] = new TMenuButton(*this, "Next", "Next", 1, 0, 377, 418);
  for (int32_t i = 0; i < 8; ++i) {
    const HelpBonus& b = kHelpBonuses[i];
    // The icons are created hidden; DrawHelpPage shows them only while page 2 is on screen.
    auto* icon = new TCaptionSprite(*this, b.Image, true);
    icon->X = b.X;
    icon->Y = b.Y;
    icon->Visible = false;
    s.HelpIcons[static_cast<size_t>(i + 1)] = icon;
  }
  // The logo is hidden until DrawHelpPage reaches page 5.
  s.HelpLogo = new TCaptionSprite(*this, "VelbrixICO");
  s.HelpLogo->X = 61;
  s.HelpLogo->Y = 215;
  s.HelpLogo->Visible = false;
}

void TMForm::CloseHelpScreen() {
  GameState& s = State;
  FreeSprite(s.ScreenPanel);
  FreeScreenButtons(s, 7, 8);
  for (int32_t i = 1; i <= 8; ++i)
    FreeSprite(s.HelpIcons[static_cast<size_t>(i)]);
  FreeSprite(s.HelpLogo);
  MDXTimer.SetEnabled(false);
}

void TMForm::HelpFrame(int32_t lagCount) {
  GameState& s = State;
  UpdateHighlight();
  NavigateHorizontal(false);
  if (s.NavAtEnd == 1) {
    // Left on the first or Right on the last button keeps turning pages.
    ButtonClick(false);
    // Clearing the flag means one end-of-row press turns the page once, not on every frame.
    s.NavAtEnd = 0;
  }
  if (TMenuButton* own = s.Buttons[slots::kHelp]; own != nullptr) own->SetActive();
  RenderScene(lagCount, true);
  DrawHelpPage();
  PresentFrame();
}

void TMForm::DrawHelpPage() {
  GameState& s = State;
  const int32_t page = s.HelpPage;
  // The pictures belong to their pages, however the page was reached.
  for (int32_t i = 1; i <= 8; ++i) {
    if (s.HelpIcons[static_cast<size_t>(i)] != nullptr)
      s.HelpIcons[static_cast<size_t>(i)]->Visible = page == 2;
  }
  if (s.HelpLogo != nullptr) s.HelpLogo->Visible = page == 5;
  // Visibility is set before this check, so the icons and logo follow the page even on frames that
  // cannot be drawn. A page outside 1..5 draws no text at all.
  if (!MDXDraw.CanDraw() || page < 1 || page > 5) return;

  Surface& surface = DrawSurface();
  // Each line goes 18 pixels below the previous one. For example, the eleven overview lines
  // starting at y 180 end at y 360.
  auto lines = [&](const auto& table, int32_t firstY) {
    int32_t y = firstY;
    for (const char* line : table) {
      Text.DrawText(surface, line, 55, y, false);
      y += 18;
    }
  };
  Text.SetTextStyle(TextStyle::HelpTitle);
  Text.DrawText(surface, kHelpTitles[page], 55, 135, false);
  switch (page) {
    case 1:
      Text.SetTextStyle(TextStyle::HelpLine);
      lines(kOverviewLines, 180);
      break;
    case 2:
      Text.SetTextStyle(TextStyle::HelpHeading);
      for (const HelpBonus& b : kHelpBonuses)
        Text.DrawText(surface, b.Label, b.X + 45, b.Y + 5, false);
      break;
    case 3:
    case 4:
      Text.SetTextStyle(TextStyle::HelpHeading);
      Text.DrawText(surface, page == 3 ? "MENU NAVIGATIONS" : "GAME NAVIGATIONS", 55, 180, false);
      Text.SetTextStyle(TextStyle::HelpLine);
      // Below the heading, leaving one line free.
      if (page == 3) {
        // 180 + 36 puts the first control line at y 216, with the heading at y 180 and one empty
        // line between them.
        lines(kMenuControlLines, 180 + 18 * 2);
      } else {
        lines(kGameControlLines, 180 + 18 * 2);
      }
      break;
    case 5:
      Text.SetTextStyle(TextStyle::HelpGameTitle);
      Text.DrawText(surface, kAboutTitle, 217, 237, false);
      Text.SetTextStyle(TextStyle::HelpHeading);
      Text.DrawText(surface, kPublisherLine, 235, 267, false);
      // WebSite is shown without its scheme, through ShownAddress.
      Text.DrawText(surface, ShownAddress(WebSite), 217, 297, false);
      break;
  }
}

// --- Car selection ------------------------------------------------------------------------------

void TMForm::ShowCarSelection() {
  // Car 1 is selected on opening, and the button range covers only the four car slots.
  OpenOverMenu(*this, modes::kCarSelection, slots::kLastCar, slots::kFirstCar, slots::kLastCar,
               slots::kFirstCar);
  GameState& s = State;
  s.ScreenPanel = MakePanel(*this, "SgB");
  // These are the x positions of the four car buttons, all placed at y 230.
  const int32_t x[4] = {40, 164, 288, 413};
  for (int32_t car = 1; car <= 4; ++car) {
    const std::string stem = "MenuCar" + std::to_string(car);
    // Car n goes into slot kFirstCar + n - 1. Its pictures are named "MenuCar<n>_A" and
    // "MenuCar<n>_I".
    s.Buttons[static_cast<size_t>(slots::kFirstCar + car - 1)] =
        new TMenuButton(*this, stem + "_A", stem + "_I", 0, 0, x[car - 1], 230);
  }
}

void TMForm::CloseCarSelection() {
  FreeSprite(State.ScreenPanel);
  FreeScreenButtons(State, slots::kFirstCar, slots::kLastCar);
  MDXTimer.SetEnabled(false);
}

void TMForm::CarSelectionFrame(int32_t lagCount) {
  NavigateHorizontal(true);
  UpdateHighlight();
  // While cars are being chosen, the start-game button of the main menu stays lit.
  if (TMenuButton* own = State.Buttons[slots::kStartGame]; own != nullptr) own->SetActive();
  RenderScene(lagCount, true);
  PresentFrame();
}

}  // namespace velbrix
