/*
 * Holds one screen object per GameMode, each made once in the constructor with the host and kept
 * in its row with the menu button slot it belongs to (kNone for the main menu). Find walks the
 * rows in order; At and MainMenu give a reference or throw.
 */
#include "screens/screen_table.h"

#include <stdexcept>
#include <string>

#include "screens/car_selection_screen.h"
#include "screens/help_screen.h"
#include "screens/high_score_screen.h"
#include "screens/main_menu.h"
#include "screens/menu_button.h"
#include "screens/options_screen.h"

namespace velbrix {

namespace {

template <typename T>
std::unique_ptr<Screen> Make(ScreenHost& host) {
  return std::make_unique<T>(host);
}

}  // namespace

ScreenTable::ScreenTable(ScreenHost& host) {
  rows_.push_back({modes::kMainMenu, Make<MainMenuScreen>(host), slots::kNone});
  rows_.push_back({modes::kOptions, Make<OptionsScreen>(host), slots::kOptions});
  rows_.push_back({modes::kHighScores, Make<HighScoreScreen>(host), slots::kHighScores});
  rows_.push_back({modes::kHelp, Make<HelpScreen>(host), slots::kHelp});
  rows_.push_back({modes::kCarSelection, Make<CarSelectionScreen>(host), slots::kStartGame});
}

ScreenRow* ScreenTable::Find(int32_t mode) {
  for (ScreenRow& row : rows_) {
    if (row.Mode == mode) return &row;
  }
  return nullptr;
}

Screen& ScreenTable::At(int32_t mode) {
  ScreenRow* row = Find(mode);
  // A mode with no row, such as kRace or kStartUp, gives null from Find and a logic_error here.
  if (row == nullptr) throw std::logic_error("no screen for mode " + std::to_string(mode));
  return *row->Screen;
}

MainMenuScreen& ScreenTable::MainMenu() {
  // The cast holds because the constructor puts a MainMenuScreen in the kMainMenu row.
  return static_cast<MainMenuScreen&>(At(modes::kMainMenu));
}

void ScreenTable::OwnedSprites(std::vector<const TSprite*>& out) const {
  for (const ScreenRow& row : rows_)
    row.Screen->OwnedSprites(out);
}

}  // namespace velbrix
