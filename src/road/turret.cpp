// The weapons of armed traffic: the burst clock, the volleys and the weapon pictures.
#include "car/bullets.h"
#include "core/numeric.h"
#include "road/wall_sprite.h"
#include "shell/form.h"

namespace velbrix {

namespace {

constexpr int32_t kBurstPeriod = 3000;  // ms from one burst to the next
constexpr int32_t kShotPeriod = 400;    // ms between the volleys of a burst
constexpr double kShotSpeed = 40;       // along the road, on top of the car's own speed
constexpr uint8_t kHostile = 1;

double T(double v) {
  return static_cast<double>(Trunc(v));
}

int32_t R(double v) {
  return static_cast<int32_t>(Round(v));
}

}  // namespace

void TWallSprite::TurretClock() {
  GameState& s = form_.State;
  if (BurstTimer <= 0) {
    BurstTimer = kBurstPeriod;
    BurstShots = s.Random(3) + 2;
  } else {
    BurstTimer -= s.FrameInterval;
  }
  if (BurstShots > 0) {
    // The shot timer is not reset by a new burst: after the first burst each burst's first
    // volley comes one shot period after the burst began.
    if (ShotTimer <= 0) {
      ShotTimer = kShotPeriod;
      FireTurret();
      BurstShots -= 1;
    } else {
      ShotTimer -= s.FrameInterval;
    }
  }
}

void TWallSprite::FireTurret() {
  TBullets* bullets = form_.State.Bullets;
  if (bullets == nullptr || TurretKind < 1 || TurretKind > 4) return;
  const double w = Width;
  const double h = Height;
  const bool ahead = SameDirection == 1;  // fires up the screen, the way it drives
  const double speed = OwnSpeed + (ahead ? kShotSpeed : -kShotSpeed);
  auto fire = [&](int32_t kind, double x, double y) {
    bullets->AddBullet(0, kind, x + 4, y, speed, kHostile);
  };
  switch (TurretKind) {
    case 1:
      fire(2, T(w / 2 + X - 7), ahead ? T(h / 2 + Y - 18) : T(h / 2 + Y + 12));
      break;
    case 2: {
      const double y = ahead ? T(h + Y - 30 - 40) : T(h + Y - 30 + 14);
      fire(0, ahead ? T(w + X - 9 - 2) : T(w + X - 9), y);
      fire(0, ahead ? T(X - 3) : T(X - 5), y);
      break;
    }
    case 3:
      fire(1, ahead ? T(w / 2 + X - 6) : T(w / 2 + X - 6 - 2),
           ahead ? T(h / 2 + Y - 11 - 26) : T(h / 2 + Y - 11 + 28));
      break;
    case 4: {
      const double y = ahead ? T(Y + 5 - 26) : T(Y + 5 + 60);
      fire(1, T(X), y);
      fire(1, T(w + X - 11), y);
      break;
    }
  }
}

void TWallSprite::DrawTurret() {
  if (Root == nullptr || Root->DrawSurface == nullptr) return;
  Surface& surface = *Root->DrawSurface;
  const double w = Width;
  const double h = Height;
  const bool ahead = SameDirection == 1;
  auto draw = [&](const char* name, int32_t x, int32_t y) {
    Draw(FindImage(form_.MDXImageList3, name), surface, x, y, 0);
  };
  // An oncoming car faces down the screen: its left-hand weapon sits on the right.
  switch (TurretKind) {
    case 1:
      draw(ahead ? "MG_Top" : "MG_Top_I", R(R(w / 2) + X - 6), R(R(h / 2) + Y - 18));
      break;
    case 2:
      if (ahead) {
        draw("MG_Left", R(X), R(Y + 15));
        draw("MG_Right", R(w + X - 9), R(Y + 15));
      } else {
        draw("MG_Left_I", R(w + X - 9 + 2), R(h + Y - 55));
        draw("MG_Right_I", R(X - 2), R(h + Y - 55));
      }
      break;
    case 3:
      draw(ahead ? "R_Top" : "R_Top_I", R(R(w / 2) + X - 6), R(R(h / 2) + Y - 11));
      break;
    case 4:
      if (ahead) {
        draw("R_Left", R(X), R(Y + 5));
        draw("R_Right", R(w + X - 11), R(Y + 5));
      } else {
        draw("R_Left_I", R(w + X - 11), R(h + Y - 24 - 5));
        draw("R_Right_I", R(X), R(h + Y - 24 - 5));
      }
      break;
    default:
      break;
  }
}

}  // namespace velbrix
