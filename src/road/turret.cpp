// The weapons of armed traffic: the burst clock, the volleys and the weapon pictures.
#include "core/numeric.h"
#include "road/bullets.h"
#include "road/course.h"
#include "road/wall_sprite.h"

namespace velbrix {

namespace {

constexpr int32_t kBurstPeriod = 3000;  // ms from one burst to the next
constexpr int32_t kShotPeriod = 400;    // ms between the volleys of a burst
constexpr double kShotSpeed = 40;       // along the road, on top of the car's own speed
// Shot positions are whole pixels, cut toward zero; weapon pictures are placed rounded.
double CutToPixel(double v) {
  return static_cast<double>(Trunc(v));
}

int32_t RoundToPixel(double v) {
  return static_cast<int32_t>(Round(v));
}

}  // namespace

void TWallSprite::TurretClock() {
  GameServices& s = course_.Game;
  if (BurstTimer <= 0) {
    BurstTimer = kBurstPeriod;
    BurstShots = s.Random(3) + 2;
  } else {
    BurstTimer -= s.FrameInterval();
  }
  if (BurstShots > 0) {
    // The shot timer is not reset by a new burst: after the first burst each burst's first
    // volley comes one shot period after the burst began.
    if (ShotTimer <= 0) {
      ShotTimer = kShotPeriod;
      FireTurret();
      BurstShots -= 1;
    } else {
      ShotTimer -= s.FrameInterval();
    }
  }
}

void TWallSprite::FireTurret() {
  TBullets* bullets = course_.Bullets;
  if (bullets == nullptr || TurretKind < Turret::RoofGun || TurretKind > Turret::SideRockets)
    return;
  const double w = Width;
  const double h = Height;
  const bool ahead = SameDirection == 1;  // fires up the screen, the way it drives
  const double speed = OwnSpeed + (ahead ? kShotSpeed : -kShotSpeed);
  auto fire = [&](Projectile kind, double x, double y) {
    bullets->AddBullet(0, kind, x + 4, y, speed, Shooter::Hostile);
  };
  switch (TurretKind) {
    case Turret::RoofGun:
      fire(Projectile::MachineGunBullet, CutToPixel(w / 2 + X - 7),
           ahead ? CutToPixel(h / 2 + Y - 18) : CutToPixel(h / 2 + Y + 12));
      break;
    case Turret::SideGuns: {
      const double y = ahead ? CutToPixel(h + Y - 30 - 40) : CutToPixel(h + Y - 30 + 14);
      fire(Projectile::TwinGunBullet, ahead ? CutToPixel(w + X - 9 - 2) : CutToPixel(w + X - 9), y);
      fire(Projectile::TwinGunBullet, ahead ? CutToPixel(X - 3) : CutToPixel(X - 5), y);
      break;
    }
    case Turret::RoofRockets:
      fire(Projectile::Rocket, ahead ? CutToPixel(w / 2 + X - 6) : CutToPixel(w / 2 + X - 6 - 2),
           ahead ? CutToPixel(h / 2 + Y - 11 - 26) : CutToPixel(h / 2 + Y - 11 + 28));
      break;
    case Turret::SideRockets: {
      const double y = ahead ? CutToPixel(Y + 5 - 26) : CutToPixel(Y + 5 + 60);
      fire(Projectile::Rocket, CutToPixel(X), y);
      fire(Projectile::Rocket, CutToPixel(w + X - 11), y);
      break;
    }
    case Turret::None:
      break;
  }
}

void TWallSprite::DrawTurret() {
  if (Root == nullptr || Root->DrawSurface == nullptr) return;
  Surface& surface = *Root->DrawSurface;
  const double w = Width;
  const double h = Height;
  const bool ahead = SameDirection == 1;
  auto draw = [&](const char* name, int32_t x, int32_t y) {
    Draw(FindImage(course_.Game.RacePictures(), name), surface, x, y, 0);
  };
  // An oncoming car faces down the screen: its left-hand weapon sits on the right.
  switch (TurretKind) {
    case Turret::RoofGun:
      draw(ahead ? "MG_Top" : "MG_Top_I", RoundToPixel(RoundToPixel(w / 2) + X - 6),
           RoundToPixel(RoundToPixel(h / 2) + Y - 18));
      break;
    case Turret::SideGuns:
      if (ahead) {
        draw("MG_Left", RoundToPixel(X), RoundToPixel(Y + 15));
        draw("MG_Right", RoundToPixel(w + X - 9), RoundToPixel(Y + 15));
      } else {
        draw("MG_Left_I", RoundToPixel(w + X - 9 + 2), RoundToPixel(h + Y - 55));
        draw("MG_Right_I", RoundToPixel(X - 2), RoundToPixel(h + Y - 55));
      }
      break;
    case Turret::RoofRockets:
      draw(ahead ? "R_Top" : "R_Top_I", RoundToPixel(RoundToPixel(w / 2) + X - 6),
           RoundToPixel(RoundToPixel(h / 2) + Y - 11));
      break;
    case Turret::SideRockets:
      if (ahead) {
        draw("R_Left", RoundToPixel(X), RoundToPixel(Y + 5));
        draw("R_Right", RoundToPixel(w + X - 11), RoundToPixel(Y + 5));
      } else {
        draw("R_Left_I", RoundToPixel(w + X - 11), RoundToPixel(h + Y - 24 - 5));
        draw("R_Right_I", RoundToPixel(X), RoundToPixel(h + Y - 24 - 5));
      }
      break;
    case Turret::None:
      break;
  }
}

}  // namespace velbrix
