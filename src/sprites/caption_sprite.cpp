/*
 * Builds a still picture sprite under the tree's root, centred on the display. The constructor
 * picks between race pictures and screen pictures; SetImageByName follows UseRes3 instead.
 */
#include "sprites/caption_sprite.h"

#include "platform/platform.h"

namespace velbrix {

TCaptionSprite::TCaptionSprite(GameServices& game, const std::string& imageName, bool forceRes3)
    : TImageSprite(&game.SpriteTree()), game_(game) {
  TPictureCollection& images = forceRes3 ? game.RacePictures() : game.ScreenPictures();
  SetImage(&FindImage(images, imageName));
  // Centring uses the Width and Height that SetImage has just set.
  X = Display::kWidth / 2.0 - Width / 2.0;
  Y = Display::kHeight / 2.0 - Height / 2.0;
  SetZ(3);
  CyclePos = 0;
  // Speed 0 with no looping keeps the caption on pattern 0 until its owner moves it.
  CycleLength = Image->PatternCount();
  CycleLoops = false;
  CycleSpeed = 0;
  UseRes3 = 0;
}

void TCaptionSprite::SetImageByName(const std::string& name) {
  SetImage(&FindImage(UseRes3 == 1 ? game_.RacePictures() : game_.MenuPictures(), name));
}

}  // namespace velbrix
