#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/over_menu.h"
#include "screens/text_styles.h"

namespace velbrix {

// The texts of help page 1..5, in the order they are drawn; `webSite` is the maker's address
// shown on the last page. No texts for any other page.
std::vector<PlacedText> HelpPageTexts(int32_t page, const std::string& webSite);

// The help screen: five pages about the game, its bonuses and its keys, over the main menu.
class HelpScreen : public OverMenuScreen {
 public:
  using OverMenuScreen::OverMenuScreen;

  void Open() override;
  void Close() override;
  void Frame(int32_t lagCount) override;
  bool Click(bool silent) override;
  void OwnedSprites(std::vector<const TSprite*>& out) const override;

  // Shows the pictures of the page open and draws its text.
  void DrawPage();

  // Icon 1..8: the bonus pictures of page 2; the logo: the game's emblem on page 5.
  TCaptionSprite* Icon(int32_t i) const { return icons_[static_cast<size_t>(i)].Get(); }
  TCaptionSprite* Logo() const { return logo_.Get(); }

 private:
  std::array<SpriteHandle<TCaptionSprite>, 9> icons_;
  SpriteHandle<TCaptionSprite> logo_;
};

}  // namespace velbrix
