// The race screen: the race's sprites as the set-up makes them, and the instruments drawn over
// them every frame (speedometer needle, level, score, clock and ammunition figures, weapon, bonus
// and life panels).
#include <charconv>
#include <string>
#include <string_view>

#include "core/numeric.h"
#include "media/asset_manifest.h"
#include "race/race.h"
#include "road/wall_sprite.h"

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

// The weapon panels, then the engine and shield panels, in their slots.
constexpr PanelPlace kWeaponPanels[weapon_panels::kCount] = {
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

void TRace::SetUpScreen(uint8_t carType) {
  LeftPanel = Caption(Game, "LeftPanel", 0, 0, 3);
  RightPanel = Caption(Game, "RightPanel", 0, 0, 3);
  RightPanel->X = 799 - RightPanel->Width;
  ProgressMarker = Caption(Game, "SmallCar", 0, 225, 4);
  ProgressMarker->X = 733 - ProgressMarker->Width / 2.0;
  SpeedNeedle = Caption(Game, "Pointer", 0, 540, 4, false);
  SpeedNeedle->X = 722 - SpeedNeedle->Width;
  NeedleJitterTimer = -1;
  NeedleJitter = 0;
  LifePanel = Caption(Game, "PanelLife", 36, 361, 4);
  LifePanel->UseRes3 = 1;
  LivesShown = -1;
  EnergyBarSprite = Caption(Game, "EnergyBar", road::kRoadLeft, 576, 3);
  TMyCarSprite& car = MakeCar(carType);
  car.ControlsOn = 1;
  MakeBullets();
  const double carX = static_cast<double>(Trunc(car.X));
  const double carY = static_cast<double>(Trunc(car.Y));
  EngineFire = new TExplosion(Game, "EngineFire", carX, carY);
  EngineFire->X = car.CentreX - EngineFire->Width / 2.0;
  EngineFire->Y = car.CentreY + 41;
  EngineFire->SetZ(6);
  EngineFire->CycleRate = 50;
  GunFire = new TExplosion(Game, "GunFire", carX, carY);
  GunFire->SetZ(7);
  GunFire->CycleRate = 55;
  for (size_t i = weapon_panels::kGun; i < weapon_panels::kCount; ++i) {
    const PanelPlace& p = kWeaponPanels[i];
    WeaponPanels[i] = Caption(Game, p.Image, p.X, p.Y, 4, false);
  }
  ExplosionMicro = new TExplosion(Game, "ExplosionMicro", 400, 300);
  ExplosionBig = new TExplosion(Game, "ExplosionBig", 400, 300);
  ExplosionBig->SetZ(6);
  ExplosionBig->CycleRate = 25;
  // An empty road, with the memory for a full one.
  Course.Pool.Reserve(sizeof(TWallSprite), TCourse::kRoadSlots);
}

void TRace::DrawSpeedNeedle() {
  if (NeedleJitterTimer > 0) {
    NeedleJitterTimer -= Game.FrameInterval();
  } else {
    NeedleJitterTimer = kNeedleJitterMs;
    NeedleJitter = NeedleJitter > 0 ? -1 : NeedleJitter + 1;
  }
  if (SpeedNeedle == nullptr || SpeedNeedle->Image == nullptr || PlayerCar == nullptr) return;
  const int32_t angle = static_cast<int32_t>(Trunc(kNeedleStepsPerSpeed * PlayerCar->Speed)) +
                        NeedleJitter + kNeedleRest;
  DrawTurned(*SpeedNeedle->Image, Host.DrawSurface(), 718 - ShakeX, 544 - ShakeY,
             SpeedNeedle->Width, SpeedNeedle->Height, 0, kNeedleAnchorX, kNeedleAnchorY, angle);
}

void TRace::DrawRaceNumbers() {
  Surface& surface = Host.DrawSurface();
  const int32_t dx = ShakeX;
  const int32_t dy = ShakeY;
  auto digit = [](int32_t d) { return Figure(d); };

  Host.SetFigureStyle(FigureStyle::Level);
  Host.DrawFigureCentred(surface, Figure(Host.Level()), 65 - dx, 94 - dy);
  Host.SetFigureStyle(FigureStyle::Score);
  Host.DrawFigureCentred(surface, Figure(Host.Score()), 65 - dx, 183 - dy);

  // The clock as m m : s s, one digit at a time; the colon does not shake.
  const int32_t t = Host.TimeLeft();
  const int32_t seconds = t / 1000 % 60;
  Host.SetFigureStyle(FigureStyle::Time);
  Host.DrawFigure(surface, digit(t / 600000), 46 - dx, 266 - dy);
  Host.DrawFigure(surface, digit(t / 60000 % 10), 54 - dx, 266 - dy);
  Host.DrawFigure(surface, ":", 62, 264);
  Host.DrawFigure(surface, digit(seconds / 10), 68 - dx, 266 - dy);
  Host.DrawFigure(surface, digit(seconds % 10), 76 - dx, 266 - dy);

  if (PlayerCar != nullptr) {
    const int32_t ammo = PlayerCar->Ammo;
    Host.SetFigureStyle(FigureStyle::AmmoDigits);
    Host.DrawFigureCentred(surface, digit(ammo / 100), 745 - dx, 330 - dy);
    Host.DrawFigureCentred(surface, digit(ammo / 10 % 10), 753 - dx, 330 - dy);
    Host.DrawFigureCentred(surface, digit(ammo % 10), 761 - dx, 330 - dy);
  }
}

void TRace::UpdateHudPanels() {
  TMyCarSprite* car = PlayerCar;
  if (car == nullptr) return;
  Surface& surface = Host.DrawSurface();
  auto show = [this](size_t i, bool on) {
    if (TCaptionSprite* p = WeaponPanels[i]; p != nullptr) p->Visible = on;
  };

  // The bonus panels with their seconds left; these figures do not shake.
  show(weapon_panels::kEngine, car->EngineBoost != 0);
  if (car->EngineBoost != 0) {
    Host.SetFigureStyle(FigureStyle::BonusSeconds);
    Host.DrawFigure(surface, Figure(car->EngineTime / 1000), 712, 446);
  }
  show(weapon_panels::kShield, car->ShieldOn != 0);
  if (car->ShieldOn != 0) {
    Host.SetFigureStyle(FigureStyle::BonusSeconds);
    Host.DrawFigure(surface, Figure(car->ShieldTime / 1000), 765, 446);
  }

  show(weapon_panels::kGun, car->HasGun != 0);
  show(weapon_panels::kGun2, car->HasGun2 != 0);
  show(weapon_panels::kRockets, car->HasRockets != 0);
  show(weapon_panels::kRockets2, car->HasRockets2 != 0);
  show(weapon_panels::kMegaBomb, car->HasMegaBomb != 0);

  // The life panel's picture is looked up only when the count changes.
  const int32_t lives = Host.Lives();
  if (lives != LivesShown && LifePanel != nullptr) {
    LifePanel->SetImageByName(LifePanelImage(lives));
    LivesShown = lives;
  }
}

}  // namespace velbrix
