/*
 * Keeps up to 30 projectiles in parallel arrays indexed 1 to 30, drawn as one sprite at depth 5.
 * AddBullet fills the first free slot. Each frame OnMove moves the flying ones, tests hostile fire
 * against the course's car and the player's fire against its road slots, and turns a hit into a
 * blast held as an offset from its target. OnDraw draws flying projectiles where they are and each
 * blast relative to its target.
 */
#include "road/bullets.h"

#include "core/numeric.h"
#include "road/car_on_road.h"
#include "road/course.h"
#include "road/wall_sprite.h"

namespace velbrix {

namespace {

size_t At(int32_t i) {
  return static_cast<size_t>(i);
}

int32_t RoundPixel(double v) {
  return static_cast<int32_t>(Round(v));
}

// True when (x, y) lies inside the sprite's box, edges included.
bool Inside(const TSprite& t, double x, double y) {
  return t.X <= x && x <= t.X + t.Width && t.Y <= y && y <= t.Y + t.Height;
}

}  // namespace

// The sprite's own position stays at 0, 0; each projectile is drawn at its own coordinates in
// OnDraw.
TBullets::TBullets(TCourse& course) : TImageSprite(&course.Game.SpriteTree()), course_(course) {
  SetImage(&FindImage(course.Game.RacePictures(), "BulletMGMy"));
  X = 0;
  Y = 0;
  SetZ(5);
}

int32_t TBullets::DamageOf(Projectile kind) {
  switch (kind) {
    case Projectile::TwinGunBullet:
      return 11;
    case Projectile::Rocket:
      return 21;
    case Projectile::MachineGunBullet:
      return 11;
  }
  // A kind outside the switch does no damage.
  return 0;
}

void TBullets::AddBullet(int32_t angle, Projectile kind, double x, double y, double speed,
                         Shooter owner) {
  for (int32_t i = 1; i <= kSlots; ++i) {
    if (BulletActive[At(i)] != 0) continue;
    BulletActive[At(i)] = 1;
    BulletX[At(i)] = x;
    BulletY[At(i)] = y;
    BulletSpeed[At(i)] = speed;
    BulletAngle[At(i)] = angle;
    BulletKind[At(i)] = kind;
    BulletOwner[At(i)] = owner;
    // A reused slot starts as flying with its blast at the first pattern.
    BulletHit[At(i)] = 0;
    BlastPos[At(i)] = 0;
    return;
  }
}

void TBullets::RemoveBullet(int32_t i) {
  // Only the flag is cleared; the slot's other fields stay until AddBullet overwrites them.
  BulletActive[At(i)] = 0;
}

void TBullets::ClearBullets() {
  for (int32_t i = 1; i <= kSlots; ++i)
    RemoveBullet(i);
}

void TBullets::SetBulletHit(int32_t i, int32_t target, int32_t dx, int32_t dy) {
  // From here BulletX and BulletY hold whole-pixel offsets from the target, not screen positions.
  BulletHit[At(i)] = target;
  BulletX[At(i)] = dx;
  BulletY[At(i)] = dy;
}

void TBullets::OnMove(int32_t) {
  TCourse& s = course_;
  GameServices& game = s.Game;
  CarOnRoad* car = s.Car;
  for (int32_t i = 1; i <= kSlots; ++i) {
    const size_t n = At(i);
    if (BulletActive[n] != 1) continue;

    // The blast after a hit plays 17 patterns, then the slot is free.
    if (BulletHit[n] != 0) {
      // At a frame interval of 20, BlastPos grows by 20 / 1000 * 50 = 1 per frame, so the blast
      // ends after 17 frames.
      BlastPos[n] += game.FrameInterval() / 1000.0 * 50;
      if (BlastPos[n] >= 17) RemoveBullet(i);
    }

    if (BulletHit[n] == 0) {
      // The car's step as it is now: a hit in an earlier slot may have wrecked the car, which
      // stops it where it stands.
      const double carStep = car ? car->Step() : 0;
      const double speedFactor = game.SpeedFactor();
      // At speed 8, step 8 and speed factor 1, the bullet rises 8 * 0.25 - 8 * 0.125 = 1 pixel
      // this frame.
      BulletY[n] -= BulletSpeed[n] * speedFactor * 0.25 - carStep * speedFactor * 0.125;
    } else if (BulletHit[n] > 0) {
      const size_t t = At(BulletHit[n]);
      // A blast on a road object ends once its slot is out of range, freed, empty or exploding.
      if (t >= s.RoadSlots.size() || s.RoadSlotUsed[t] != 1 || s.RoadSlots[t] == nullptr ||
          s.RoadSlots[t]->Exploding == 1) {
        RemoveBullet(i);
      }
    } else if (car == nullptr || car->Wrecked()) {
      RemoveBullet(i);
    }

    // Hostile fire on the car.
    if (BulletOwner[n] == Shooter::Hostile && car && car->Driving() &&
        Inside(car->Body(), BulletX[n], BulletY[n])) {
      game.PlaySound("Bullet");
      const TSprite& body = car->Body();
      // The blast is anchored at the car's horizontal centre and a quarter of its height down.
      SetBulletHit(i, -1, RoundPixel(BulletX[n] - body.X - body.Width / 2.0),
                   RoundPixel(BulletY[n] - body.Y - body.Height / 4.0));
      car->TakeDamage(DamageOf(BulletKind[n]));
    }

    // The player's fire on the road objects.
    for (int32_t j = 1; j <= 30; ++j) {
      TWallSprite* o = s.RoadSlots[At(j)];
      if (s.RoadSlotUsed[At(j)] != 1 || o == nullptr) continue;
      if (o->IsTraffic == 1) {
        if (BulletOwner[n] == Shooter::Player && o->Exploding == 0 &&
            Inside(*o, BulletX[n], BulletY[n])) {
          if (BulletHit[n] == 0) o->HitPoints -= DamageOf(BulletKind[n]);
          if (o->HitPoints <= 0) {
            o->Explode();
            if (car) car->AddScore(static_cast<uint16_t>(o->ScoreValue));
            RemoveBullet(i);
          } else {
            game.PlaySound("BulletSmall");
            SetBulletHit(i, j, RoundPixel(BulletX[n] - o->X - o->Width / 2.0),
                         RoundPixel(BulletY[n] - o->Y - o->Height / 2.0));
          }
          // A bullet that touches traffic tests no later slot, while the other objects can be
          // exploded by one bullet in the same pass.
          break;
        }
      } else if (o->IgnoresBullets == 0 && o->Exploding == 0 && BulletOwner[n] == Shooter::Player &&
                 Inside(*o, BulletX[n], BulletY[n])) {
        RemoveBullet(i);
        o->Explode();
      }
    }

    // Out of the field.
    if (BulletHit[n] == 0 &&
        !(110 < BulletX[n] && BulletX[n] < 665 && -10 < BulletY[n] && BulletY[n] < 600)) {
      RemoveBullet(i);
    }
  }
}

void TBullets::OnDraw() {
  // Without a surface to draw on, nothing is drawn.
  if (!Root || !Root->DrawSurface) return;
  Surface& surface = *Root->DrawSurface;
  const TCourse& s = course_;
  TPictureCollection& images = s.Game.RacePictures();
  for (int32_t i = 1; i <= kSlots; ++i) {
    const size_t n = At(i);
    if (BulletActive[n] != 1) continue;
    const bool hit = BulletHit[n] != 0;
    int32_t x = 0;
    int32_t y = 0;
    if (!hit) {
      x = RoundPixel(BulletX[n]);
      y = RoundPixel(BulletY[n]);
    } else {
      // A blast follows its target. A target that has gone meanwhile (freed while the race
      // stands still behind a dialog) takes its blast with it.
      const TSprite* target = nullptr;
      if (BulletHit[n] < 0) {
        if (s.Car != nullptr) target = &s.Car->Body();
      } else {
        const size_t t = At(BulletHit[n]);
        if (t < s.RoadSlots.size() && s.RoadSlotUsed[t] == 1) target = s.RoadSlots[t];
      }
      if (target == nullptr) continue;
      x = RoundPixel(target->X + BulletX[n]);
      y = RoundPixel(target->Y + BulletY[n]);
    }
    // Flying bullets keep BlastPos at 0, so they always use the first pattern.
    const int32_t pattern = static_cast<int32_t>(Trunc(BlastPos[n]));
    const Projectile kind = BulletKind[n];
    if (kind == Projectile::TwinGunBullet || kind == Projectile::MachineGunBullet) {
      const char* name = hit                                 ? "BulletExplosion"
                         : kind == Projectile::TwinGunBullet ? "BulletG"
                         : BulletOwner[n] == Shooter::Player ? "BulletMGMy"
                                                             : "BulletMGMonster";
      Draw(FindImage(images, name), surface, x, y, pattern);
    } else if (kind == Projectile::Rocket) {
      const TPictureCollectionItem& item = FindImage(images, hit ? "RocketExplosion" : "Rocket");
      if (BulletAngle[n] == 0) {
        Draw(item, surface, x, y, pattern);
      } else {
        // A turned rocket is placed by BulletX and BulletY plus half of its 5 x 10 size and turned
        // by BulletAngle about its centre.
        DrawTurned(item, surface, RoundPixel(BulletX[n] + 2.5), RoundPixel(BulletY[n] + 5), 5, 10,
                   0, 0.5, 0.5, BulletAngle[n]);
      }
    }
  }
}

}  // namespace velbrix
