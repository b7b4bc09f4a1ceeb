#include "car/scroll_background.h"

#include "car/my_car.h"
#include "core/numeric.h"
#include "shell/form.h"

namespace velbrix {

TScrollBackground::TScrollBackground(TMForm& form, const std::string& imageName)
    : TBackgroundSprite(&form.MDXSpriteEngine.Engine()), form_(form) {
  ResizeCells(1, 1);
  TPictureCollection& images =
      form.State.GameMode == modes::kRace ? form.MDXImageList3 : form.MDXImageList;
  SetImage(&FindImage(images, imageName));
  X = 0;
  Y = 0;
  SetZ(1);
  FillsScreen = true;
}

void TScrollBackground::OnMove(int32_t) {
  const GameState& s = form_.State;
  if (s.GameMode != modes::kRace || s.PlayerCar == nullptr) return;
  Y += s.PlayerCar->Step * 0.25;
  if (Y > Height) Y -= Height;
}

void TScrollBackground::OnDraw() {
  if (!Image || !Root || !Root->DrawSurface) return;
  // Drawn three times, above, at and below its place, so that a scrolled road has no gap; the
  // screen shake moves it with the other sprites.
  const GameState& s = form_.State;
  const int32_t x = static_cast<int32_t>(Round(X + s.ShakeX));
  Surface& surface = *Root->DrawSurface;
  Draw(*Image, surface, x, static_cast<int32_t>(Round(Y - Height + s.ShakeY)), 0);
  Draw(*Image, surface, x, static_cast<int32_t>(Round(Y + s.ShakeY)), 0);
  Draw(*Image, surface, x, static_cast<int32_t>(Round(Y + Height + s.ShakeY)), 0);
}

}  // namespace velbrix
