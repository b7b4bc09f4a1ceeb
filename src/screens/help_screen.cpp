/*
 * Draws the five help pages over the main menu and turns between them. HelpPageTexts turns a page
 * number into placed lines of text, which DrawPage draws after the scene each frame. The page's
 * pictures are sprites made once in Open and then only shown or hidden according to the page.
 * Click moves HelpPage round 1..5 from the two buttons in slots 7 and 8, and Frame also turns a
 * page when the horizontal navigation runs past either end. Close frees the panel, the buttons and
 * every picture made in Open.
 */
#include "screens/help_screen.h"

#include <string>

#include "screens/menu_button.h"
#include "sprites/caption_sprite.h"

namespace velbrix {

namespace {

// The bonus pictures of help page 2 (from the race pictures), with their labels.
struct HelpBonus {
  // Name of the picture that Open makes this bonus's icon sprite from.
  const char* Image;
  // Top-left position of the picture; the label's position is derived from it.
  int32_t X;
  int32_t Y;
  const char* Label;
};

// Open reads this table to place the pictures and HelpPageTexts reads it to place the labels, so
// each label follows its picture. The entries form two columns of four, 50 pixels apart; for
// example Gun at (55, 190) gets its label at (100, 195).
constexpr HelpBonus kHelpBonuses[8] = {
    // Each label stands beside its picture, 45 pixels right and 5 down.
    {"Gun", 55, 190, "Machine Gun"},          {"Gun2", 55, 240, "Gun 2x"},
    {"Rockets", 55, 290, "Rocket Projector"}, {"Rockets2", 55, 340, "Rocket Projector 2x"},
    {"MegaBomb", 310, 190, "Mega Bomb"},      {"Energy", 310, 240, "Energy"},
    {"Engine", 310, 290, "Super Engine"},     {"Shield", 310, 340, "Armor"},
};

// Indexed by page number; entry 0 is never used, since pages count from 1.
constexpr const char* kHelpTitles[6] = {"",         "GAME OVERVIEW", "BONUSES",
                                        "CONTROLS", "CONTROLS",      "ABOUT"};

// Page 1 is drawn 18 pixels apart from y 180, so its eleven lines end at y 360.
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

// Page 3's lines, drawn from y 216 to 288 under the menu heading.
constexpr const char* kMenuControlLines[] = {
    "Use the cursor keys or mouse to move the menu cursor up and down",
    "Press the \"Enter\" key or any mouse button to enter menu options.",
    "Press the \"Left Arrow\", \"Right Arrow\", \"Enter\" keys or any mouse",
    "button to change a menu option.",
    "Press \"Esc\" to back from the submenu to Main Menu.",
};

// Page 4's lines, drawn from y 216 to 378 under the game heading.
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
  for (const char* scheme : {"http://", "https://"}) {
    if (url.rfind(scheme, 0) == 0) return url.substr(std::char_traits<char>::length(scheme));
  }
  return url;
}

}  // namespace

std::vector<PlacedText> HelpPageTexts(int32_t page, const std::string& webSite) {
  std::vector<PlacedText> texts;
  // Any other page number gives an empty list, so nothing is drawn for it.
  if (page < 1 || page > 5) return texts;
  // The last field is false for every text here, whereas the high-score rows, which are drawn
  // centred, set it to true.
  auto add = [&texts](TextStyle style, std::string text, int32_t x, int32_t y) {
    texts.push_back(PlacedText{style, std::move(text), x, y, false});
  };
  // Places a table of lines at x 55, one every 18 pixels from firstY down.
  auto lines = [&](const auto& table, int32_t firstY) {
    int32_t y = firstY;
    for (const char* line : table) {
      add(TextStyle::HelpLine, line, 55, y);
      y += 18;
    }
  };
  // Every page opens with its title at (55, 135).
  add(TextStyle::HelpTitle, kHelpTitles[page], 55, 135);
  switch (page) {
    case 1:
      lines(kOverviewLines, 180);
      break;
    case 2:
      // Page 2 has text only for the labels; its pictures are the icon sprites that DrawPage
      // shows.
      for (const HelpBonus& b : kHelpBonuses)
        add(TextStyle::HelpHeading, b.Label, b.X + 45, b.Y + 5);
      break;
    case 3:
    case 4:
      add(TextStyle::HelpHeading, page == 3 ? "MENU NAVIGATIONS" : "GAME NAVIGATIONS", 55, 180);
      // Below the heading, leaving one line free.
      if (page == 3) {
        lines(kMenuControlLines, 180 + 18 * 2);
      } else {
        lines(kGameControlLines, 180 + 18 * 2);
      }
      break;
    case 5:
      // The about page is set further right, with the title, the publisher line and the address 30
      // pixels apart.
      add(TextStyle::HelpGameTitle, kAboutTitle, 217, 237);
      add(TextStyle::HelpHeading, kPublisherLine, 235, 267);
      add(TextStyle::HelpHeading, ShownAddress(webSite), 217, 297);
      break;
  }
  return texts;
}

// Builds the panel, the two page buttons and all nine pictures at once. The pictures start hidden,
// and DrawPage decides each frame which of them to show. Every opening starts on page 1.
void HelpScreen::Open() {
  OpenOverMenu(modes::kHelp, slots::kNextPage, slots::kPreviousPage, slots::kNextPage,
               slots::kNextPage);
  ScreenState& s = host_.Screens();
  s.HelpPage = 1;
  MakePanel("HB");
  s.Buttons[slots::kPreviousPage] = host_.NewButton("Previous", "Previous", 1, 0, 31, 418);
  s.Buttons[slots::kNextPage] = host_.NewButton("Next", "Next", 1, 0, 377, 418);
  // The icons fill slots 1..8 of icons_ and slot 0 stays empty, so icon i shows kHelpBonuses[i -
  // 1].
  for (int32_t i = 0; i < 8; ++i) {
    const HelpBonus& b = kHelpBonuses[i];
    SpriteHandle<TCaptionSprite>& icon = icons_[static_cast<size_t>(i + 1)];
    icon.Reset(host_.NewCaption(b.Image, true));
    icon->X = b.X;
    icon->Y = b.Y;
    icon->Visible = false;
  }
  logo_.Reset(host_.NewCaption("VelbrixICO"));
  logo_->X = 61;
  logo_->Y = 215;
  logo_->Visible = false;
}

// Frees what Open made; the handles are left empty, so the checks in DrawPage and OwnedSprites
// then skip them.
void HelpScreen::Close() {
  FreePanel();
  FreeButtons(host_.Screens(), slots::kPreviousPage, slots::kNextPage);
  for (int32_t i = 1; i <= 8; ++i)
    icons_[static_cast<size_t>(i)].Reset();
  logo_.Reset();
  host_.SetFramesRunning(false);
}

// Navigation runs before the scene and DrawPage, and DrawPage reads HelpPage only afterwards.
void HelpScreen::Frame(int32_t lagCount) {
  ScreenState& s = host_.Screens();
  host_.UpdateHighlight();
  host_.NavigateHorizontal(false);
  if (s.NavAtEnd == 1) {
    // Left on the first or Right on the last button keeps turning pages.
    host_.ButtonClick(false);
    // Cleared after the click, so the same flag does not turn a second page in the next frame.
    s.NavAtEnd = 0;
  }
  // Keeps the main menu's Help button lit under this screen.
  KeepLit(slots::kHelp);
  host_.RenderScene(lagCount, true);
  DrawPage();
  host_.PresentFrame();
}

// Page numbers wrap: Previous on page 1 goes to 5, and Next on page 5 goes to 1. Any other
// selected slot is not handled here, and false reports that.
bool HelpScreen::Click(bool /*silent*/) {
  ScreenState& s = host_.Screens();
  if (s.Selected == slots::kPreviousPage) {
    s.HelpPage = s.HelpPage == 1 ? 5 : s.HelpPage - 1;
  } else if (s.Selected == slots::kNextPage) {
    s.HelpPage = s.HelpPage == 5 ? 1 : s.HelpPage + 1;
  } else {
    return false;
  }
  return true;
}

void HelpScreen::DrawPage() {
  const int32_t page = host_.Screens().HelpPage;
  // The pictures belong to their pages, however the page was reached.
  for (int32_t i = 1; i <= 8; ++i) {
    // Set every frame from HelpPage, so the pictures follow the page whichever way it changed.
    if (icons_[static_cast<size_t>(i)]) icons_[static_cast<size_t>(i)]->Visible = page == 2;
  }
  if (logo_) logo_->Visible = page == 5;
  Surface* drawing = host_.DrawingSurface();
  // Visibility is settled before this check, so the right pictures show even when there is no
  // drawing surface.
  if (drawing == nullptr || page < 1 || page > 5) return;

  TextStyles& text = host_.Text();
  // The texts are rebuilt from the tables every frame, not kept between frames.
  for (const PlacedText& line : HelpPageTexts(page, host_.WebSite()))
    text.Draw(*drawing, line);
}

// Adds this screen's pictures to the base class's list; the checks skip the empty slot 0 and any
// freed handle.
void HelpScreen::OwnedSprites(std::vector<const TSprite*>& out) const {
  OverMenuScreen::OwnedSprites(out);
  for (const auto& icon : icons_) {
    if (icon) out.push_back(icon.Get());
  }
  if (logo_) out.push_back(logo_.Get());
}

}  // namespace velbrix
