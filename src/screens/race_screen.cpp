// The race screen: its set-up and tear-down, and the instruments drawn over it every frame
// (speedometer needle, level, score, clock and ammunition figures, weapon, bonus and life
// panels).
#include <charconv>
#include <string>
#include <string_view>

#include "core/numeric.h"
#include "media/asset_manifest.h"
#include "race/scroll_background.h"
#include "road/wall_sprite.h"
#include "shell/form.h"

namespace velbrix {

namespace {

// A race picture at (x, y) and depth z.
TCaptionSprite* Caption(GameServices& game, const char* image, double x, double y, int32_t z,
                        bool visible = true) {
  auto* sprite = new TCaptionSprite(game, image, true);
  sprite->X = x;
  sprite->Y = y;
  sprite->SetZ(z);
  sprite->Visible = visible;
  return sprite;
}

struct PanelPlace {
  const char* Image;
  int32_t X;
  int32_t Y;
};

// Weapon panels 1..5 and the engine and shield panels 6 and 7.
constexpr PanelPlace kWeaponPanels[8] = {
    {"", 0, 0},
    {"PanelGun", 689, 341},
    {"PanelGun2", 709, 341},
    {"PanelRocket", 729, 341},
    {"PanelRocket2", 749, 341},
    {"PanelMegaBomb", 769, 341},
    {"PanelEngine", 691, 417},
    {"PanelShield", 746, 417},
};

const char* LifePanelImage(int32_t lives) {
  switch (lives) {
    case 1:
      return "PanelLife";
    case 2:
      return "PanelLife2";
    case 3:
      return "PanelLife3";
    case 4:
      return "PanelLife4";
    default:
      return "Null";
  }
}

// The needle turns 9.95 steps of 1/256 of a turn per unit of speed; it rests 3 steps past zero
// and trembles by one step every 30 ms.
constexpr double kNeedleStepsPerSpeed = 9.95;
constexpr int32_t kNeedleRest = 3;
constexpr int32_t kNeedleJitterMs = 30;
constexpr double kNeedleAnchorX = 0.8181818181818182;   // 9/11 of its width
constexpr double kNeedleAnchorY = 0.13157894736842105;  // 5/38 of its height

// A number written out as std::to_string writes it, in a buffer of its own: the instruments'
// figures are drawn every frame.
class Figure {
 public:
  explicit Figure(int32_t n) {
    size_ = static_cast<size_t>(std::to_chars(text_, text_ + sizeof text_, n).ptr - text_);
  }
  operator std::string_view() const { return {text_, size_}; }

 private:
  char text_[12];  // "-2147483648"
  size_t size_ = 0;
};

}  // namespace

void TMForm::StartRace(CallSite caller) {
  RequireNoWalk("StartRace", caller);
  GameState& s = State;
  Audio.PlaySound("Engine");
  s.GameMode = modes::kRace;
  Audio.PlayModeMusic();
  s.ButtonCount = 0;
  HideSystemCursor();
  // The road.
  Background->SetImage(&FindImage(MDXImageList3, "Land"));
  Background->X = road::kLandX;
  // The race, with the instruments, the car and its effects, in this order.
  Race = std::make_unique<TRace>(*this, *this, RoadObjectPool);
  Background->Race = Race.get();
  TRace& r = *Race;
  r.LeftPanel = Caption(*this, "LeftPanel", 0, 0, 3);
  r.RightPanel = Caption(*this, "RightPanel", 0, 0, 3);
  r.RightPanel->X = 799 - r.RightPanel->Width;
  r.ProgressMarker = Caption(*this, "SmallCar", 0, 225, 4);
  r.ProgressMarker->X = 733 - r.ProgressMarker->Width / 2.0;
  r.SpeedNeedle = Caption(*this, "Pointer", 0, 540, 4, false);
  r.SpeedNeedle->X = 722 - r.SpeedNeedle->Width;
  r.NeedleJitterTimer = -1;
  r.NeedleJitter = 0;
  r.LifePanel = Caption(*this, "PanelLife", 36, 361, 4);
  r.LifePanel->UseRes3 = 1;
  r.LivesShown = -1;
  r.EnergyBarSprite = Caption(*this, "EnergyBar", road::kRoadLeft, 576, 3);
  TMyCarSprite& car = r.MakeCar(static_cast<uint8_t>(s.SelectedCar));
  car.ControlsOn = 1;
  r.MakeBullets();
  const double carX = static_cast<double>(Trunc(car.X));
  const double carY = static_cast<double>(Trunc(car.Y));
  r.EngineFire = new TExplosion(*this, "EngineFire", carX, carY);
  r.EngineFire->X = car.CentreX - r.EngineFire->Width / 2.0;
  r.EngineFire->Y = car.CentreY + 41;
  r.EngineFire->SetZ(6);
  r.EngineFire->CycleRate = 50;
  r.GunFire = new TExplosion(*this, "GunFire", carX, carY);
  r.GunFire->SetZ(7);
  r.GunFire->CycleRate = 55;
  for (int32_t i = 1; i <= 7; ++i) {
    const PanelPlace& p = kWeaponPanels[i];
    r.WeaponPanels[static_cast<size_t>(i)] = Caption(*this, p.Image, p.X, p.Y, 4, false);
  }
  r.ExplosionMicro = new TExplosion(*this, "ExplosionMicro", 400, 300);
  r.ExplosionBig = new TExplosion(*this, "ExplosionBig", 400, 300);
  r.ExplosionBig->SetZ(6);
  r.ExplosionBig->CycleRate = 25;
  // An empty road, with the memory for a full one.
  RoadObjectPool.Reserve(sizeof(TWallSprite), TCourse::kRoadSlots);
  MDXTimer.SetEnabled(true);
  DrawSpeedNeedle();
  // The game begins at level 1 with its intro, on a still screen.
  r.StopShake();
  s.Score = 0;
  s.Lives = 4;
  StartLevel(1);
}

void TMForm::EndRace(CallSite caller) {
  RequireNoWalk("EndRace", caller);
  Audio.StopSound("Engine");
  Audio.StopMusic();
  ShowSystemCursor();
  MDXTimer.SetEnabled(false);
  Background->X = 0;
  Background->Y = 0;
  // The race goes with its sprites, its road and its shake.
  Background->Race = nullptr;
  Race.reset();
}

void TMForm::DrawSpeedNeedle() {
  if (Race == nullptr) return;
  TRace& s = *Race;
  if (s.NeedleJitterTimer > 0) {
    s.NeedleJitterTimer -= State.FrameInterval;
  } else {
    s.NeedleJitterTimer = kNeedleJitterMs;
    s.NeedleJitter = s.NeedleJitter > 0 ? -1 : s.NeedleJitter + 1;
  }
  if (s.SpeedNeedle == nullptr || s.SpeedNeedle->Image == nullptr || s.PlayerCar == nullptr) {
    return;
  }
  const int32_t angle = static_cast<int32_t>(Trunc(kNeedleStepsPerSpeed * s.PlayerCar->Speed)) +
                        s.NeedleJitter + kNeedleRest;
  DrawTurned(*s.SpeedNeedle->Image, DrawSurface(), 718 - s.ShakeX, 544 - s.ShakeY,
             s.SpeedNeedle->Width, s.SpeedNeedle->Height, 0, kNeedleAnchorX, kNeedleAnchorY, angle);
}

void TMForm::DrawRaceNumbers() {
  GameState& s = State;
  if (Race == nullptr) return;
  const TRace& race = *Race;
  Surface& surface = DrawSurface();
  const int32_t dx = race.ShakeX;
  const int32_t dy = race.ShakeY;
  auto digit = [](int32_t d) { return Figure(d); };

  Text.SetTextStyle(TextStyle::Level);
  Text.DrawTextCentred(surface, Figure(s.Level), 65 - dx, 94 - dy, true, true);
  Text.SetTextStyle(TextStyle::Score);
  Text.DrawTextCentred(surface, Figure(s.Score), 65 - dx, 183 - dy, true, true);

  // The clock as m m : s s, one digit at a time; the colon does not shake.
  const int32_t t = s.TimeLeft;
  const int32_t seconds = t / 1000 % 60;
  Text.SetTextStyle(TextStyle::Time);
  Text.DrawText(surface, digit(t / 600000), 46 - dx, 266 - dy, false);
  Text.DrawText(surface, digit(t / 60000 % 10), 54 - dx, 266 - dy, false);
  Text.DrawText(surface, ":", 62, 264, false);
  Text.DrawText(surface, digit(seconds / 10), 68 - dx, 266 - dy, false);
  Text.DrawText(surface, digit(seconds % 10), 76 - dx, 266 - dy, false);

  if (race.PlayerCar != nullptr) {
    const int32_t ammo = race.PlayerCar->Ammo;
    Text.SetTextStyle(TextStyle::AmmoDigits);
    Text.DrawTextCentred(surface, digit(ammo / 100), 745 - dx, 330 - dy, true, true);
    Text.DrawTextCentred(surface, digit(ammo / 10 % 10), 753 - dx, 330 - dy, true, true);
    Text.DrawTextCentred(surface, digit(ammo % 10), 761 - dx, 330 - dy, true, true);
  }
}

void TMForm::UpdateHudPanels() {
  if (Race == nullptr) return;
  GameState& s = State;
  TRace& race = *Race;
  TMyCarSprite* car = race.PlayerCar;
  if (car == nullptr) return;
  Surface& surface = DrawSurface();
  auto panel = [&race](int32_t i) -> TCaptionSprite* {
    return race.WeaponPanels[static_cast<size_t>(i)];
  };
  auto show = [&](int32_t i, bool on) {
    if (TCaptionSprite* p = panel(i); p != nullptr) p->Visible = on;
  };

  // The bonus panels with their seconds left; these figures do not shake.
  show(6, car->EngineBoost != 0);
  if (car->EngineBoost != 0) {
    Text.SetTextStyle(TextStyle::BonusSeconds);
    Text.DrawText(surface, Figure(car->EngineTime / 1000), 712, 446, false);
  }
  show(7, car->ShieldOn != 0);
  if (car->ShieldOn != 0) {
    Text.SetTextStyle(TextStyle::BonusSeconds);
    Text.DrawText(surface, Figure(car->ShieldTime / 1000), 765, 446, false);
  }

  show(1, car->HasGun != 0);
  show(2, car->HasGun2 != 0);
  show(3, car->HasRockets != 0);
  show(4, car->HasRockets2 != 0);
  show(5, car->HasMegaBomb != 0);

  // The life panel's picture is looked up only when the count changes.
  if (s.Lives != race.LivesShown && race.LifePanel != nullptr) {
    race.LifePanel->SetImageByName(LifePanelImage(s.Lives));
    race.LivesShown = s.Lives;
  }
}

}  // namespace velbrix
