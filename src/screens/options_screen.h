#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/over_menu.h"
#include "screens/text_styles.h"

namespace velbrix {

// The options text as the screen draws it, inside the field of its row.
PlacedText AddTextPlacement(const std::string& addText);

// The options screen: the display, music and sound switches and the text sent with a result,
// over the main menu.
class OptionsScreen : public OverMenuScreen {
 public:
  using OverMenuScreen::OverMenuScreen;

  void Open() override;
  void Close() override;
  void Frame(int32_t lagCount) override;
  bool Click(bool silent) override;
  void KeyPress(uint8_t key) override;
  bool TakesText() const override;
  void OwnedSprites(std::vector<const TSprite*>& out) const override;

  // The switches' pictures after the options, and the text drawn.
  void UpdateCaptions();
  void StartTextEditing();
  void StopTextEditing();
  void ToggleMusic();
  void ToggleSound();

  // Caption 1..4: display, music, sound, text.
  TCaptionSprite* Caption(int32_t i) const { return captions_[static_cast<size_t>(i)].Get(); }
  TCaptionSprite* Cursor() const { return cursor_.Get(); }

 private:
  std::array<SpriteHandle<TCaptionSprite>, 5> captions_;
  SpriteHandle<TCaptionSprite> cursor_;
};

}  // namespace velbrix
