/*
 * Makes, moves and resolves one live road object. The constructor copies its kind's row, places it
 * with random draws in a fixed order, starts it above the screen and marks it Rejected when its
 * box meets another live slot's. Each frame OnMove animates it, checks collisions and scrolls it;
 * traffic also drives, changes lanes, stays on the road and runs its turret. OnHit applies the
 * kind's contact effect or ramming to the car, and wrecks traffic against traffic or the small
 * wall. Explode swaps in a blast picture centred on the old box.
 */
#include "road/wall_sprite.h"

#include <algorithm>
#include <array>

#include "core/errors.h"
#include "core/numeric.h"
#include "media/asset_manifest.h"
#include "road/car_on_road.h"
#include "road/course.h"

namespace velbrix {

namespace {

using namespace road_kinds;

// The verges beside the road: where an object's left edge may go, and how wide they are.
constexpr int32_t kLeftVergeX = road::kLeftVergeX;
constexpr int32_t kLeftVergeWidth = road::kLeftVergeWidth;
constexpr int32_t kRightVergeX = road::kRightVergeX;
constexpr int32_t kRightVergeWidth = road::kRightVergeWidth;

// The road between its edges; traffic stays on it.
constexpr double kRoadLeft = road::kRoadLeft;
constexpr double kRoadRight = road::kRoadRight;

// A lane change: its sideways speed and how long it lasts.
constexpr double kLaneChangeSpeed = 15.0 / 14;
constexpr int32_t kLaneChangeTime = 750;

}  // namespace

TWallSprite::TWallSprite(TCourse& course, uint8_t kind, int32_t slot)
    : TImageSprite(&course.Game.SpriteTree()), course_(course) {
  const std::string name = RoadObjectName(kind);
  // Kinds with no name, such as 24, 25 or any above 58, throw before any random number is drawn.
  if (name.empty()) throw GameError("There is no road object of kind " + std::to_string(kind));
  const RoadKind& row = RoadKindRow(kind);
  GameServices& game = course.Game;
  Kind = kind;
  Slot = slot;
  Side = row.Side;
  IgnoresBullets = row.IgnoresBullets ? 1 : 0;
  Roadside = row.Roadside ? 1 : 0;
  Animated = row.Animated ? 1 : 0;
  IsTraffic = row.Traffic ? 1 : 0;
  SameDirection = row.SameDirection ? 1 : 0;
  HitPoints = row.HitPoints;
  ExplosionSize = row.Explosion;

  // Where it goes. Every random draw comes in a fixed order: lane, own speed, turret, verge.
  switch (row.Place) {
    case Placement::Lane:
      X = RandomLaneX(game, row.Offset);
      break;
    case Placement::WideLane:
      X = RandomWideLaneX(game, row.Offset);
      break;
    case Placement::Verge:
      RandomX = 1;
      break;
    case Placement::Roadside:
      X = row.FixedX;
      break;
    case Placement::Traffic:
      X = RandomLaneX(game, row.Offset);
      if (SameDirection == 1) {
        // A negative own speed moves the car up the screen against the scroll; oncoming traffic
        // gets a positive speed that adds to the scroll.
        OwnSpeed = -3 * (game.Random(15) + 15) / 14.0;
      } else {
        OwnSpeed = 3 * (game.Random(20) + 10) / 14.0;
      }
      LaneChangeTimer = 0;
      // Unarmed traffic draws no turret, so every later draw in the sequence comes one place
      // earlier.
      TurretKind = row.Armed ? static_cast<Turret>(game.Random(5)) : Turret::None;
      break;
    case Placement::FinishLine:
      X = kRoadLeft;
      break;
    case Placement::None:
      break;
  }
  // The score is fixed at spawn, so Car13 driving the player's way (0 hit points) scores nothing;
  // ramming later lowers HitPoints but not ScoreValue.
  ScoreValue = HitPoints;
  BurstShots = 0;
  ShotTimer = 0;
  BurstTimer = 0;

  UseImage(name);

  // The verge x is drawn after UseImage because it needs the picture's Width.
  if (RandomX == 1) {
    // The side is drawn for every verge object, even those with a fixed side, so the random
    // sequence stays the same. Side 2, or side 0 with v 0, takes the left verge; any other case
    // takes the right one.
    const int32_t v = game.Random(2);
    // An image wider than its verge goes to the verge's outer edge rather than drawing a
    // negative range.
    if ((v == 0 && Side == 0) || Side == 2) {
      X = game.Random(std::max(0, kLeftVergeWidth - Width)) + kLeftVergeX;
    } else {
      X = game.Random(std::max(0, kRightVergeWidth - Width)) + kRightVergeX;
    }
  }
  // Starts above the screen so it scrolls in; the overlap test below uses this y.
  Y = -220;
  SetZ(row.Depth);

  // The finish line goes down whatever lies in its way.
  Rejected =
      OverlapsRoadObject(Slot, X, Y, Width, Height) && row.Place != Placement::FinishLine ? 1 : 0;

  if (Animated == 1) {
    CyclePos = 0;
    CycleRate = 5;
    CycleLoops = true;
    CycleLength = Image->PatternCount();
  }
}

// The pool form takes memory from the given pool; the plain form passes null to the same
// allocator.
void* TWallSprite::operator new(size_t size, SpritePool& pool) {
  return SpritePool::Allocate(&pool, size);
}

void* TWallSprite::operator new(size_t size) {
  return SpritePool::Allocate(nullptr, size);
}

void TWallSprite::operator delete(void* block) noexcept {
  SpritePool::Release(block);
}

// Matches the pool form of new, so the block goes back if the constructor throws, for example on
// an unknown kind.
void TWallSprite::operator delete(void* block, SpritePool&) noexcept {
  SpritePool::Release(block);
}

TWallSprite::~TWallSprite() {
  TCourse& c = course_;
  // Clears the slot only while it still points at this object, so a slot that has been refilled is
  // left alone.
  if (Slot >= 1 && Slot < static_cast<int32_t>(c.RoadSlots.size()) && c.RoadSlots[Slot] == this) {
    c.RoadSlotUsed[Slot] = 0;
    c.RoadSlots[Slot] = nullptr;
  }
}

void TWallSprite::UseImage(const std::string& name) {
  SetImage(&FindImage(course_.Game.RacePictures(), name));
}

bool TWallSprite::BoxesOverlap(double xa, double ya, double wa, double ha, double xb, double yb,
                               double wb, double hb) {
  // Edges count as touching: a box at x 0 that is 10 wide overlaps one at x 10.
  return xa <= xb + wb && xb <= xa + wa && ya <= yb + hb && yb <= ya + ha;
}

bool TWallSprite::OverlapsRoadObject(int32_t slot, double x, double y, int32_t w, int32_t h) const {
  const TCourse& s = course_;
  // Its own slot is skipped so it never overlaps itself; unused slots and null pointers are
  // ignored.
  for (int32_t i = 1; i <= 30; ++i) {
    if (s.RoadSlotUsed[i] != 1 || i == slot) continue;
    const TWallSprite* o = s.RoadSlots[i];
    if (o == nullptr) continue;
    if (BoxesOverlap(x, y, w, h, o->X, o->Y, o->Width, o->Height)) return true;
  }
  return false;
}

void TWallSprite::Explode() {
  const CarOnRoad* car = course_.Car;
  // The sound plays only while the car is driving; the picture changes either way.
  if (car != nullptr && car->Driving()) course_.Game.PlaySound("WallExplosion");
  const int32_t oldWidth = Width;
  const int32_t oldHeight = Height;
  switch (ExplosionSize) {
    case Blast::Small:
      UseImage("ExplosionSmall");
      break;
    case Blast::Big:
      UseImage("ExplosionBig");
      break;
    case Blast::Bomb:
      UseImage("BombExplosion");
      break;
    case Blast::None:
      break;
  }
  // Centred on where the object was.
  Width = Image != nullptr ? Image->Width() : 0;
  Height = Image != nullptr ? Image->Height() : 0;
  // Keeps the centre: a 20-wide object that becomes a 40-wide blast moves 10 to the left.
  X += (oldWidth - Width) / 2.0;
  Y += (oldHeight - Height) / 2.0;
  // Plays once at rate 25. Blast::None keeps its own picture but still restarts it as a one-shot
  // cycle.
  CycleLength = Image != nullptr ? Image->PatternCount() : 0;
  CycleLoops = false;
  CycleRate = 25;
  CyclePos = 0;
  // Stops the car's own motion; OnMove still scrolls it with the road.
  OwnSpeed = 0;
  LateralSpeed = 0;
  Exploding = 1;
}

void TWallSprite::OnMove(int32_t moveCount) {
  GameServices& game = course_.Game;
  const double speedFactor = game.SpeedFactor();
  TImageSprite::OnMove(moveCount);
  // Restarts the cycle once its position comes within half a pattern of the end.
  if (CyclePos >= CycleLength - 0.5) CyclePos = 0;
  // Example: rate 5, speed factor 1 and a 20 ms frame give 1 * 1 * 5 * (1/20) / 100 = 0.0025.
  CycleSpeed = 1.0 * speedFactor * CycleRate * (1.0 / game.FrameInterval()) / 100;

  CheckCollisions();

  // Updated every frame so the course always has the line's current y.
  if (Kind == kFinishLine) course_.FinishLineY = Y;

  // Scrolls with the road; traffic drives on its own and now and then changes lanes.
  const double step = course_.Car != nullptr ? course_.Car->Step() : 0.0;
  // Still objects move at a quarter of the car's step; traffic adds its own speed before the
  // quarter is taken.
  if (IsTraffic == 0) {
    Y += step * 0.25;
  } else {
    X += LateralSpeed * speedFactor;
    Y += (OwnSpeed * speedFactor + step) * 0.25;
    // A draw of 1 starts a lane change to the right and 2 one to the left. It is tried only when
    // no change is running and the car is not exploding.
    if (Exploding == 0 && LaneChangeTimer == 0) {
      const int32_t r = game.Random(150);
      if (r == 1) {
        LateralSpeed = kLaneChangeSpeed;
        LaneChangeTimer = kLaneChangeTime;
      } else if (r == 2) {
        LateralSpeed = -kLaneChangeSpeed;
        LaneChangeTimer = kLaneChangeTime;
      }
    }
    // Once the timer reaches 0 or below, the sideways motion stops.
    if (LaneChangeTimer > 0) {
      LaneChangeTimer -= game.FrameInterval();
    } else {
      LateralSpeed = 0;
      LaneChangeTimer = 0;
    }

    // Traffic keeps to the road.
    if (X <= kRoadLeft) {
      X = kRoadLeft;
      LateralSpeed = 0;
      LaneChangeTimer = 0;
    }
    // Uses the width so the right edge sits on kRoadRight; either clamp also ends a lane change.
    if (X + Width >= kRoadRight) {
      X = kRoadRight - Width;
      LateralSpeed = 0;
      LaneChangeTimer = 0;
    }

    // Exploding traffic stops firing.
    if (Exploding == 0) TurretClock();
  }
}

void TWallSprite::OnHit(TSprite* other, bool& /*done*/) {
  if (CarOnRoad* car = course_.Car; car != nullptr && other == &car->Body()) {
    // Exploding objects, and a car already over the finish line, cause no contact.
    if (Exploding == 1 || car->OverFinishLine()) return;
    const RoadKind& row = RoadKindRow(Kind);
    switch (row.Effect) {
      case Contact::Bonus:
        car->TakeBonus(row.Gives);
        // Marks the bonus for the sweep; nothing blows up here.
        PickedUp = 1;
        break;
      case Contact::Slow:
        // Collision is switched off so the hazard acts once.
        CanCollide = false;
        car->SlowTo(car->Speed() * row.SlowTo);
        break;
      case Contact::Skid: {
        course_.Game.PlaySound(row.Sound);
        CanCollide = false;
        const bool left = course_.Game.Random(2) == 0;  // skids to one side
        // The skid costs 25/7 ≈ 3.57 of speed and never goes below 0. Example: speed 10 leaves
        // about 6.43, and speed 3 leaves 0.
        car->Skid(left, 700, car->Speed() > 25.0 / 7 ? car->Speed() - 25.0 / 7 : 0);
        break;
      }
      case Contact::Spike:
        course_.Game.PlaySound(row.Sound);
        CanCollide = false;
        car->Spike(25.0 / 7, 5000);
        break;
      case Contact::Crash:
        // Collision stays on. The object blows up before the car is told, so the ramming check
        // below is skipped.
        CanCollide = true;
        Explode();
        car->Crash();
        break;
      case Contact::None:
        break;
    }
    // Ramming: the weaker side gives way. It never scores.
    if (IsTraffic == 1 && Exploding == 0 && car->Driving()) {
      // Example: energy 15 against 20 hit points leaves the traffic 5 hit points, and the car
      // takes those 5. Energy 25 blows the traffic up, and the car takes 20 and loses half its
      // speed. A traffic car with 0 hit points blows up and deals no damage.
      const int32_t e = car->Energy();
      const int32_t h = HitPoints;
      if (e < h) {
        HitPoints = h - e;
        car->TakeDamage(HitPoints);
      } else if (e > h) {
        Explode();
        car->TakeDamage(h);
        car->SlowTo(car->Speed() / 2);
      } else {
        Explode();
        car->TakeDamage(h);
      }
    }
    return;
  }
  if (auto* wall = dynamic_cast<TWallSprite*>(other)) {
    // Only traffic reacts here, and only while neither side is exploding; still objects ignore
    // what hits them.
    if (Exploding == 1 || wall->Exploding == 1 || IsTraffic == 0) return;
    // Two traffic cars, or a traffic car and the small wall, wreck each other.
    if (wall->IsTraffic == 1 || RoadKindRow(wall->Kind).Effect == Contact::Crash) {
      // Both blow up at once, so any later hit between the two returns early at the Exploding
      // check.
      wall->Explode();
      Explode();
    }
  }
}

void TWallSprite::OnDraw() {
  if (Root == nullptr || Root->DrawSurface == nullptr || Image == nullptr) return;
  // Draws the pattern given by CyclePos cut toward zero, at the rounded position.
  Draw(*Image, *Root->DrawSurface, static_cast<int32_t>(Round(X)), static_cast<int32_t>(Round(Y)),
       static_cast<int32_t>(Trunc(CyclePos)));
  // The turret is drawn on top of the car and disappears once it explodes.
  if (Exploding == 0) DrawTurret();
}

}  // namespace velbrix
