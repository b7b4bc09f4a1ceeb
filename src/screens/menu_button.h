#pragma once

#include <cstdint>
#include <string>

#include "sprites/image_sprite.h"

namespace velbrix {

class TMForm;

// A button of the menus and dialogs: one picture while highlighted, another otherwise, both
// from the menu pictures.
class TMenuButton : public TImageSprite {
 public:
  // Shows the inactive picture at (x, y), depth 4, not highlighted. A name missing from the
  // menu pictures throws GameError.
  TMenuButton(TMForm& form, const std::string& activeImage, const std::string& inactiveImage,
              int32_t activePattern, int32_t inactivePattern, double x, double y);

  std::string ActiveImageName;
  std::string InactiveImageName;
  int32_t ActivePattern = 0;
  int32_t InactivePattern = 0;
  // 1 while the highlight rule shows this button highlighted.
  uint8_t Active = 0;

  // The highlighted and the normal look. Neither touches `Active`.
  void SetActive();
  void SetInactive();

  void OnMove(int32_t moveCount) override;

 private:
  const TPictureCollectionItem* active_image_ = nullptr;
  const TPictureCollectionItem* inactive_image_ = nullptr;
};

}  // namespace velbrix
