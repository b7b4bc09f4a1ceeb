/*
 * Runs the player's car in a race: it turns the control requests set by the race frame into speed,
 * sideways drift and shots, keeps the car on the road, and draws the body with its engine, weapon
 * mounts, muzzle flashes and energy bar. Each OnMove follows a fixed order: mount points, the
 * wreck clock, firing, bonus timers, throttle, steering, the end of a wreck, movement and
 * clamping, then the road's handling states. GiveBonus, EndBonus, Arm and Disarm switch the weapon
 * and bonus flags, and EndBonus brings the machine gun back when no other weapon is left. Shots,
 * distance, score, lives, shake and game over go to the CarRace, whose explosions also provide the
 * wreck clock and the flame and flash patterns.
 */
#include "car/my_car.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "car/explosion.h"
#include "core/errors.h"
#include "core/numeric.h"
#include "media/asset_manifest.h"

namespace velbrix {

namespace {

// One row of the car-type table.
struct CarTypeRow {
  const char* Body;
  int32_t Engine;  // index into kEngineImages
  double MaxSpeed;
  double Acceleration;
  double Deceleration;
  double Reserve1;
  int32_t Reserve2;
};

// Indexed by car type, so row 0 is a placeholder that CarTypeOf never returns; the four real cars
// have the same numbers and differ only in body and engine picture.
constexpr std::array<CarTypeRow, 5> kCarTypes = {{
    {"", 0, 0, 0, 0, 0, 0},
    {"Car1", 2, 250.0 / 14, 0.03, 0.04, 1.8, 12},
    {"Car2", 1, 250.0 / 14, 0.03, 0.04, 1.8, 12},
    {"Car3", 2, 250.0 / 14, 0.03, 0.04, 1.8, 12},
    {"Car4", 3, 250.0 / 14, 0.03, 0.04, 1.8, 12},
}};

constexpr std::array<const char*, 4> kEngineImages = {"", "CarEngineBlue", "CarEngineRed",
                                                      "CarEngineYellow"};

// Only types 1 to 4 pass; 0 or anything above 4 throws GameError naming the type, so no caller
// ever reads the placeholder row.
const CarTypeRow& CarTypeOf(uint8_t carType) {
  if (carType < 1 || carType > 4) {
    throw GameError("Unknown car type " + std::to_string(carType) + " (1 to 4 exist)");
  }
  return kCarTypes[carType];
}

// One heading unit in radians.
constexpr double kHeadingUnit = std::numbers::pi / 128;

int32_t TruncPixel(double v) {
  return static_cast<int32_t>(Trunc(v));
}

}  // namespace

TMyCarSprite::TMyCarSprite(GameServices& game, CarRace& race, uint8_t carType)
    : TImageSprite(&game.SpriteTree()), game_(game), race_(race) {
  // CarTypeOf runs before any picture is looked up, so an unknown type throws first.
  const CarTypeRow& row = CarTypeOf(carType);
  CarType = carType;
  SetImage(&FindImage(game.RacePictures(), row.Body));
  CyclePos = 0;
  CycleFirst = 0;
  CycleLength = Image->PatternCount();
  // The body does not animate: no loop and zero cycle speed keep it on pattern 0.
  CycleLoops = false;
  CycleSpeed = 0;
  LoadCarType(carType);
  HandlingState = Handling::Normal;
  StateTime = 0;
  TargetSpeed = 0;
  // In a random lane.
  X = road::kLanes[static_cast<size_t>(game.Random(8))];
  // The car's bottom edge sits at y 555 whatever its height; OnMove changes only X, so it stays on
  // this line.
  Y = 555 - Height;
  SetZ(4);
  CentreX = X + Width / 2.0;
  CentreY = Y + Height / 2.0;
  SteerLeft = 0;
  SteerRight = 0;
  Throttle = 0;
  FireHeld = 0;
  BombHeld = 0;
  BombDelay = 0;
  Energy = 100;
  // Starts armed as Arm would set the machine gun: 999 rounds, which FireWeapons never spends, and
  // a shot every 100 ms.
  HasGun = 1;
  Ammo = 999;
  FireInterval = 100;
  FireDelay = 100;
}

void TMyCarSprite::LoadCarType(uint8_t carType) {
  const CarTypeRow& row = CarTypeOf(carType);
  MaxSpeed = row.MaxSpeed;
  Acceleration = row.Acceleration;
  Deceleration = row.Deceleration;
  Reserve1 = row.Reserve1;
  Reserve2 = row.Reserve2;
}

// --- Speed and steering ---------------------------------------------------------------------

void TMyCarSprite::Accelerate() {
  // The limit is checked before adding, so one step can overshoot it: at speed 17.85, acceleration
  // 0.03 and speed factor 1, the car ends at 17.88.
  if (ControlsOn == 0) return;
  if (Status != CarStatus::Finished && Speed < MaxSpeed)
    Speed += Acceleration * game_.SpeedFactor();
}

void TMyCarSprite::Brake() {
  if (ControlsOn == 0) return;
  if (Speed < 0.1) {
    Speed = 0;
  } else {
    Speed -= Deceleration * game_.SpeedFactor();
  }
}

void TMyCarSprite::SlowDown() {
  if (ControlsOn == 0) return;
  // When three unscaled deceleration steps exceed the speed, the car stops at once. With
  // deceleration 0.04, speed 0.1 stops, while speed 1 drops to 0.88 at speed factor 1.
  if (3 * Deceleration > Speed) {
    Speed = 0;
  } else {
    Speed -= 3 * Deceleration * game_.SpeedFactor();
  }
}

void TMyCarSprite::SteerLeftStep() {
  // Sideways speed is a quarter of the forward speed, capped at 4: speed 10 gives -2.5, and full
  // speed 17.86 is capped to -4.
  if (ControlsOn == 0 || Speed == 0) return;
  SideSpeed = -0.25 * Speed;
  if (SideSpeed < -4) SideSpeed = -4;
}

void TMyCarSprite::SteerRightStep() {
  if (ControlsOn == 0 || Speed == 0) return;
  SideSpeed = 0.25 * Speed;
  if (SideSpeed > 4) SideSpeed = 4;
}

// Only records the request; OnMove applies SlowDown each move and returns to Normal once the speed
// is at or below the target.
void TMyCarSprite::SlowTo(double targetSpeed) {
  HandlingState = Handling::Slowing;
  TargetSpeed = targetSpeed;
}

void TMyCarSprite::Skid(bool left, double ms, double targetSpeed) {
  HandlingState = left ? Handling::SkidLeft : Handling::SkidRight;
  StateTime = ms;
  TargetSpeed = targetSpeed;
}

// Only records it; OnMove brakes with the throttle locked out. StateTime runs down from the first
// move, so the hold after reaching the target is whatever remains of ms.
void TMyCarSprite::Spike(double targetSpeed, double ms) {
  HandlingState = Handling::Spiked;
  TargetSpeed = targetSpeed;
  StateTime = ms;
}

// --- Weapons --------------------------------------------------------------------------------

void TMyCarSprite::UpdateMountPoints() {
  MidX = X + Width / 2.0;
  MidY = Y + Height / 2.0;
  const double h = Heading;
  // Offset from the sprite's middle by the heading in 1/256 turns: heading 0 puts a point r pixels
  // straight up, and heading 64 puts it r pixels to the right.
  auto at = [&](TMountPoint& p, double r, double a, double b) {
    p.X = MidX + r * std::sin(a * kHeadingUnit);
    p.Y = MidY - r * std::cos(b * kHeadingUnit);
  };
  at(GunPoint, 28, h, h);
  at(Gun2LeftPoint, 30, h - 35, h - 35);
  at(Gun2RightPoint, 32, h + 35, h + 37);
  // A negative radius puts the single rocket mount 6 pixels behind the middle.
  at(RocketPoint, -6, h, h);
  at(Rocket2LeftPoint, 41, h - 25, h - 25);
  at(Rocket2RightPoint, 43, h + 25, h + 25);
}

void TMyCarSprite::FireWeapons() {
  FireDelay = FireInterval;
  // Step is set later in OnMove, so shots take the previous move's Step plus 40.
  const double speed = Step + 40;
  auto shoot = [&](Projectile kind, const TMountPoint& p) {
    race_.Shoot(Heading, kind, p.X - 3, p.Y - 3, speed);
  };
  if (HasGun == 1) shoot(Projectile::MachineGunBullet, GunPoint);
  if (HasGun2 == 1) {
    shoot(Projectile::TwinGunBullet, Gun2LeftPoint);
    shoot(Projectile::TwinGunBullet, Gun2RightPoint);
  }
  if (HasRockets == 1) {
    game_.PlaySound("ShotR");
    shoot(Projectile::Rocket, RocketPoint);
  }
  if (HasRockets2 == 1) {
    game_.PlaySound("ShotR");
    shoot(Projectile::Rocket, Rocket2LeftPoint);
    shoot(Projectile::Rocket, Rocket2RightPoint);
  }
  if (HasMegaBomb == 1) DetonateMegaBomb();
  // The machine gun never spends ammunition; other weapons lose one round per volley, and at zero
  // EndBonus ends them and re-arms the machine gun. The mega bomb's single round goes in one
  // volley.
  if (HasGun == 1) return;
  Ammo -= 1;
  if (Ammo > 0) return;
  if (HasGun2 == 1) {
    EndBonus(Bonus::Gun2, 0);
  } else if (HasRockets == 1) {
    EndBonus(Bonus::Rockets, 0);
  } else if (HasRockets2 == 1) {
    EndBonus(Bonus::Rockets2, 0);
  } else if (HasMegaBomb == 1) {
    EndBonus(Bonus::MegaBomb, 0);
  }
}

void TMyCarSprite::DetonateMegaBomb() {
  race_.BombTraffic();
}

void TMyCarSprite::PlaceRandomly() {
  // Random is given the road width less the picture width, and the result is shifted right by 177.
  X = game_.Random(432 - Image->Width()) + 177;
}

// --- Bonuses, damage and wrecks -------------------------------------------------------------

void TMyCarSprite::GiveBonus(Bonus type) {
  // Relies on the enum order: any value outside Gun..Energy is dropped without a sound.
  if (type < Bonus::Gun || type > Bonus::Energy) return;  // no such bonus
  game_.PlaySound("Bonus");
  // A weapon replaces the one the car has; the engine, the shield and energy come on top.
  if (type != Bonus::Engine && type != Bonus::Shield && type != Bonus::Energy) {
    HasGun = 0;
    HasGun2 = 0;
    HasRockets = 0;
    HasRockets2 = 0;
    HasMegaBomb = 0;
  }
  switch (type) {
    case Bonus::Gun:
      Arm(HasGun, 999, 100, 100);
      break;
    case Bonus::Engine:
      EngineTime = 10000;
      // The doubling happens only on the first pickup; a repeat while boosted just restarts the
      // 10000 ms timer, so the single halving in EndBonus restores the table values.
      if (EngineBoost == 0) {
        MaxSpeed = kBoostMaxSpeed;
        Acceleration *= 2;
        Deceleration *= 2;
      }
      EngineBoost = 1;
      break;
    case Bonus::Shield:
      ShieldOn = 1;
      ShieldTime = 10000;
      break;
    case Bonus::Gun2:
      Arm(HasGun2, 30, 100, 100);
      break;
    case Bonus::Rockets:
      Arm(HasRockets, 20, 200, 200);
      break;
    case Bonus::Rockets2:
      Arm(HasRockets2, 20, 200, 200);
      break;
    case Bonus::MegaBomb:
      // One round and no first delay; BombDelay is cleared, so the bomb is ready on the next move.
      Arm(HasMegaBomb, 1, 1000, 0);
      BombDelay = 0;
      break;
    case Bonus::Energy:
      Energy += 50;
      if (Energy > 100) Energy = 100;
      break;
    default:
      break;
  }
}

void TMyCarSprite::EndBonus(Bonus type, uint8_t withSound) {
  if (withSound == 1) game_.PlaySound("BonusLost");
  switch (type) {
    case Bonus::Gun:
      Disarm(HasGun, true);
      break;
    case Bonus::Engine:
      EngineBoost = 0;
      MaxSpeed = kNormalMaxSpeed;
      Acceleration /= 2;
      Deceleration /= 2;
      // A car above the normal limit is not cut at once: Slowing eases it down over the following
      // moves.
      if (Speed > MaxSpeed) {
        HandlingState = Handling::Slowing;
        TargetSpeed = MaxSpeed;
      }
      break;
    case Bonus::Shield:
      ShieldOn = 0;
      break;
    case Bonus::Gun2:
      Disarm(HasGun2, true);
      break;
    case Bonus::Rockets:
      // Ending the rockets leaves the shot sound running.
      Disarm(HasRockets, false);
      break;
    case Bonus::Rockets2:
      Disarm(HasRockets2, false);
      break;
    case Bonus::MegaBomb:
      Disarm(HasMegaBomb, true);
      break;
    default:
      break;
  }
  // Without another weapon the machine gun comes back.
  if (HasGun2 == 0 && HasRockets == 0 && HasRockets2 == 0 && HasMegaBomb == 0)
    Arm(HasGun, 999, 100, 100);
}

void TMyCarSprite::Arm(uint8_t& weapon, int32_t ammo, int32_t interval, int32_t firstDelay) {
  weapon = 1;
  Ammo = ammo;
  FireInterval = interval;
  FireDelay = firstDelay;
}

void TMyCarSprite::Disarm(uint8_t& weapon, bool stopShotSound) {
  weapon = 0;
  FireHeld = 0;
  if (stopShotSound) game_.StopSound("Shot");
  Ammo = 0;
}

void TMyCarSprite::EndAllBonuses() {
  // Every EndBonus call finishes with the fallback check, so ending any bonus here leaves the
  // machine gun armed.
  if (EngineBoost == 1) EndBonus(Bonus::Engine, 0);
  if (ShieldOn == 1) EndBonus(Bonus::Shield, 0);
  if (HasGun2 == 1) EndBonus(Bonus::Gun2, 0);
  if (HasRockets == 1) EndBonus(Bonus::Rockets, 0);
  if (HasRockets2 == 1) EndBonus(Bonus::Rockets2, 0);
  if (HasMegaBomb == 1) EndBonus(Bonus::MegaBomb, 0);
}

// Timers fall by the frame interval each move and end the bonus on the move after they reach zero:
// 10000 ms at a 20 ms interval ends on the 501st move.
void TMyCarSprite::TickBonuses() {
  const int32_t interval = game_.FrameInterval();
  if (EngineBoost == 1) {
    if (EngineTime <= 0) {
      EndBonus(Bonus::Engine, 1);
    } else {
      EngineTime -= interval;
    }
  }
  if (ShieldOn == 1) {
    if (ShieldTime <= 0) {
      EndBonus(Bonus::Shield, 1);
    } else {
      ShieldTime -= interval;
    }
  }
  if (HasGun == 0 && HasGun2 == 0 && HasRockets == 0 && HasRockets2 == 0 && HasMegaBomb == 0) {
    GiveBonus(Bonus::Gun);
  }
}

void TMyCarSprite::TakeDamage(int32_t n) {
  if (ShieldOn == 1) {
    // With the shield, a hit of 10 costs 6 instead of 10.
    Energy -= Div(n, 2) + 1;
  } else {
    Energy -= n;
  }
  // Energy is not clamped here; Crash resets it to 100.
  if (Energy <= 0) Crash();
}

void TMyCarSprite::Crash() {
  // Repeated hits during the explosion cost only one life.
  if (Status == CarStatus::Wrecked || Status == CarStatus::Finished) return;
  // Bonuses end first, so the engine boost's doubled acceleration and deceleration are halved back
  // before the wreck.
  EndAllBonuses();
  game_.StopSound("WallExplosion");
  game_.PlaySound("PlayerExplosion");
  Speed = 0;
  SideSpeed = 0;
  Step = 0;
  HandlingState = Handling::Normal;
  Status = CarStatus::Wrecked;
  ControlsOn = 0;
  if (TExplosion* boom = race_.WreckExplosion()) {
    boom->X = X;
    boom->Y = CentreY - boom->Height / 2.0;
    boom->Visible = true;
    boom->CyclePos = 0;
  }
  WreckCycleLastPos = 0;
  Visible = false;
  // Two rounds of the looping explosion play before the car returns; OnMove counts them.
  WreckCycles = 2;
  // The life goes now, so when the rounds end, Lives() already tells whether any are left.
  race_.LoseLife();
  Reappeared = 0;
  Energy = 100;
  race_.StartShake();
}

void TMyCarSprite::Respawn() {
  Status = CarStatus::Driving;
  Energy = 100;
  Visible = true;
  ControlsOn = 1;
  // Y is untouched, so the car comes back on its fixed line, with the speed still 0 from Crash.
  PlaceRandomly();
  Heading = 0;
  if (TExplosion* boom = race_.WreckExplosion()) boom->Visible = false;
}

void TMyCarSprite::AddScore(uint16_t n) {
  race_.AddScore(n);
}

// --- The move -------------------------------------------------------------------------------

void TMyCarSprite::OnMove(int32_t moveCount) {
  TExplosion* boom = race_.WreckExplosion();
  const int32_t interval = game_.FrameInterval();

  TImageSprite::OnMove(moveCount);
  // Refreshed before firing, so shots leave from the car's current place.
  UpdateMountPoints();

  // The wreck clock: one round of the looping explosion each time its position falls back.
  if (boom && boom->Visible) {
    // The explosion's own OnMove wraps CyclePos to 0, so a value smaller than last time means one
    // round has ended.
    if (boom->CyclePos < WreckCycleLastPos) WreckCycles -= 1;
    WreckCycleLastPos = boom->CyclePos;
  }

  // Firing: a mega bomb blocks the weapons for a while, then the shot delay runs out.
  if (BombDelay > 0) {
    BombDelay -= interval;
  } else if (FireDelay > 0) {
    FireDelay -= interval;
  } else {
    if ((HasGun == 1 || HasGun2 == 1 || HasRockets == 1 || HasRockets2 == 1) && FireHeld == 1 &&
        Status == CarStatus::Driving) {
      FireWeapons();
    }
    if (HasMegaBomb == 1 && BombHeld == 1 && Status == CarStatus::Driving) {
      FireWeapons();
      // Set after FireWeapons, whose EndBonus re-armed the machine gun with a 100 ms delay; that
      // gun now waits out these 500 ms first.
      BombDelay = 500;
    }
  }

  TickBonuses();

  // Spikes lock out the throttle so that it cannot undo the braking.
  if (Throttle == 1 && HandlingState != Handling::Spiked) Accelerate();

  // Steering; left wins when both are held. Without a key the car stops going sideways at
  // once, unless it is skidding.
  if (Status == CarStatus::Driving || (Status == CarStatus::Finished && Speed > 0)) {
    // At heading 0 both sides are allowed, and left is checked first.
    if (SteerLeft == 1 && Heading <= 0) {
      SteerLeftStep();
    } else if (SteerRight == 1 && Heading >= 0) {
      SteerRightStep();
    } else if (HandlingState != Handling::SkidRight && HandlingState != Handling::SkidLeft) {
      SideSpeed = 0;
    }
  }

  // A wrecked car: the second round of its explosion sits on the car's bottom edge; after
  // that it comes back, or the game is over.
  if (Status == CarStatus::Wrecked) {
    if (WreckCycles == 1 && boom) boom->Y = Y + (Height - boom->Height);
    if (WreckCycles <= 0) {
      // Read after Crash's LoseLife, so 0 means the wreck took the last life.
      if (race_.Lives() == 0) {
        if (boom) boom->Visible = false;
        // Opened once, when this move of the sprites is over: a further move of the wreck
        // before the window takes over changes nothing.
        race_.GameOver();
      } else {
        Respawn();
      }
    }
  }

  // Runs once after each return to driving, and on the first move after construction, since
  // Reappeared starts at 0.
  if (Status == CarStatus::Driving && Reappeared == 0) {
    Visible = true;
    if (boom) boom->Visible = false;
    Reappeared = 1;
  }

  // The centre is taken before the sideways step below, so drawing uses the position from the
  // start of this move.
  CentreX = X + Width / 2.0;
  CentreY = Y + Height / 2.0;
  const double speedFactor = game_.SpeedFactor();
  Step = Speed * speedFactor;
  X += SideSpeed * speedFactor;

  // Keeps the car on the road.
  const double e = std::sin(Heading * kHeadingUnit) * (Height / 3.0);
  // e moves both edges by the body's tilt; at heading 0, e is 0 and X stays between kRoadLeft and
  // kRoadRight minus Width.
  if (!(road::kRoadRight - e > Width + X)) X = road::kRoadRight - e - Width;
  if (road::kRoadLeft - e >= X) X = road::kRoadLeft - e;

  Distance += Step * 0.25;
  race_.Drove(Step);

  // The finish stops the car only in Normal handling, so a skid or slow-down plays out first.
  if (HandlingState == Handling::Normal && Finished == 1) {
    Speed = 0;
    ControlsOn = 0;
    StoppedAtFinish = 1;
  }

  // Handling states imposed by the road.
  if (HandlingState == Handling::Spiked) {
    StateTime -= interval;
    if (Speed > TargetSpeed) {
      Brake();
    } else if (StateTime <= 0) {
      HandlingState = Handling::Normal;
    }
  }
  if (HandlingState == Handling::Slowing) {
    if (Speed > TargetSpeed) {
      SlowDown();
    } else {
      HandlingState = Handling::Normal;
    }
  }
  if (HandlingState == Handling::SkidLeft || HandlingState == Handling::SkidRight) {
    if (Speed > TargetSpeed) {
      SlowDown();
    } else {
      // Below the target, the speed is set to it outright, which can raise it.
      Speed = TargetSpeed;
    }
    if (StateTime > 0) {
      StateTime -= interval;
      if (HandlingState == Handling::SkidLeft) {
        SteerLeftStep();
      } else {
        SteerRightStep();
      }
    }
    if (Speed == TargetSpeed && StateTime <= 0) HandlingState = Handling::Normal;
  }
}

// --- Drawing --------------------------------------------------------------------------------

void TMyCarSprite::OnDraw() {
  if (!Image || !Root || !Root->DrawSurface) return;
  Surface& surface = *Root->DrawSurface;
  TPictureCollection& images = game_.RacePictures();
  const int32_t cx = TruncPixel(CentreX);
  const int32_t cy = TruncPixel(CentreY);
  const int32_t midY = TruncPixel(Y + Height / 2.0);
  // A part in its own size at (x, y).
  auto part = [&](const char* name, int32_t x, int32_t y, int32_t pattern, double ax, double ay,
                  int32_t angle) {
    const TPictureCollectionItem& item = FindImage(images, name);
    DrawTurned(item, surface, x, y, item.Width(), item.Height(), pattern, ax, ay, angle);
  };

  // The body is turned about its own centre by Heading.
  DrawTurned(*Image, surface, cx, cy, Width, Height, 0, 0.5, 0.5, Heading);

  if (EngineBoost == 1) {
    part(kEngineImages[static_cast<size_t>(CarTypeOf(CarType).Engine)], cx, midY, 0, 0.5, 0.0,
         Heading);
    // Both flames share one pattern from the race's flame clock, or 0 when the race has none.
    if (Status == CarStatus::Driving && (Throttle == 1 || Speed > kNormalMaxSpeed)) {
      const int32_t flame = race_.EngineFlames() ? TruncPixel(race_.EngineFlames()->CyclePos) : 0;
      const int32_t fx = TruncPixel(CentreX - 2);
      part("EngineFire", fx, midY, flame, 0.75, 0.03, Heading);
      part("EngineFire", fx, midY, flame, 0.18, 0.03, Heading);
    }
  }

  if (HasGun == 1) part("MG_Top", cx, cy, 0, 0.5, 0.7, Heading);
  if (HasGun2 == 1) {
    part("MG_Left", cx, cy, 0, 3.0, 0.5, Heading);
    part("MG_Right", cx, cy, 0, -2.18, 0.5, Heading);
  }
  const int32_t rocketAngle = Heading == 0 ? -1 : Heading;
  if (HasRockets == 1) part("R_Top", cx, cy, 0, 0.5, -0.4, rocketAngle);
  if (HasRockets2 == 1) {
    part("R_Left", cx, cy, 0, 2.5, 1.4, rocketAngle);
    part("R_Right", cx, cy, 0, -1.55, 1.4, rocketAngle);
  }

  if (FireHeld == 1) {
    const int32_t flash = race_.MuzzleFlashes() ? TruncPixel(race_.MuzzleFlashes()->CyclePos) : 0;
    const int32_t gx = TruncPixel(CentreX - 1);
    auto muzzle = [&](double ax, double ay) { part("GunFire", gx, cy, flash, ax, ay, Heading); };
    if (HasGun == 1) muzzle(0.49, 0.85);
    if (HasGun2 == 1) {
      muzzle(0.84, 0.7);
      muzzle(0.12, 0.7);
    }
    if (HasRockets == 1) muzzle(0.49, 0.3);
    if (HasRockets2 == 1) {
      muzzle(0.85, 0.95);
      muzzle(0.12, 0.95);
    }
  }

  // Covers the lost part of the energy bar from its right end.
  const int64_t pieces = Round((100 - Energy) * 4.2 * 0.1);
  // A full loss is 42 pieces: energy 50 gives 21, drawn leftward from x 595 to x 395 at y 590.
  if (pieces > 0) {
    const TPictureCollectionItem& piece = FindImage(images, "EnergyBarSmall");
    for (int64_t i = 1; i <= pieces; ++i) {
      Draw(piece, surface, static_cast<int32_t>(605 - 10 * i), 590, 0);
    }
  }
}

}  // namespace velbrix
