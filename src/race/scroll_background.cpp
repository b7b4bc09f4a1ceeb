#include "race/scroll_background.h"

#include "car/my_car.h"
#include "core/numeric.h"
#include "race/race.h"

namespace velbrix {

TScrollBackground::TScrollBackground(GameServices& game, const std::string& imageName)
    : TBackgroundSprite(&game.SpriteTree()), game_(game) {
  ResizeCells(1, 1);
  SetImage(&FindImage(game.ScreenPictures(), imageName));
  X = 0;
  Y = 0;
  SetZ(1);
  FillsScreen = true;
}

void TScrollBackground::OnMove(int32_t) {
  if (!game_.InRace() || Race == nullptr || Race->PlayerCar == nullptr) return;
  Y += Race->PlayerCar->Step * 0.25;
  if (Y > Height) Y -= Height;
}

void TScrollBackground::OnDraw() {
  if (!Image || !Root || !Root->DrawSurface) return;
  // Drawn three times, above, at and below its place, so that a scrolled road has no gap; the
  // screen shake moves it with the other sprites.
  const int32_t shakeX = Race != nullptr ? Race->ShakeX : 0;
  const int32_t shakeY = Race != nullptr ? Race->ShakeY : 0;
  const int32_t x = static_cast<int32_t>(Round(X + shakeX));
  Surface& surface = *Root->DrawSurface;
  Draw(*Image, surface, x, static_cast<int32_t>(Round(Y - Height + shakeY)), 0);
  Draw(*Image, surface, x, static_cast<int32_t>(Round(Y + shakeY)), 0);
  Draw(*Image, surface, x, static_cast<int32_t>(Round(Y + Height + shakeY)), 0);
}

}  // namespace velbrix
