#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "road/road_kinds.h"
#include "sprites/image_sprite.h"
#include "sprites/sprite_pool.h"

namespace velbrix {

class TCourse;

// The weapons of armed traffic.
enum class Turret : int32_t {
  None = 0,
  RoofGun = 1,
  SideGuns = 2,
  RoofRockets = 3,
  SideRockets = 4,
};

// Everything on or beside the road except the player's car and the projectiles: bonuses,
// hazards, the small wall, scenery, parked cars, traffic (some of it armed) and the finish
// line. Its kind's row decides how it is placed, what it does to the car and whether it
// drives.
//
// Made by the course generator into one of the 30 road slots; freed with `delete` by the code
// that made it (never from inside a sprite walk), which frees its slot.
class TWallSprite : public TImageSprite {
 public:
  // Builds a road object of `kind` for road slot `slot` (1..30), 220 pixels above the screen.
  // Afterwards `Rejected` says whether its box overlaps another live road object; the spawner
  // then deletes it again.
  TWallSprite(TCourse& course, uint8_t kind, int32_t slot);
  ~TWallSprite() override;

  // Road objects are made and freed all race long: `new (pool) TWallSprite(course, ...)` takes
  // the memory from the pool and `delete` gives it back there; a plain `new` uses the heap.
  static void* operator new(size_t size, SpritePool& pool);
  static void* operator new(size_t size);
  static void operator delete(void* block) noexcept;
  static void operator delete(void* block, SpritePool& pool) noexcept;

  int32_t Slot = 0;      // its road slot, 1..30
  uint8_t Kind = 0;      // road object kind 0..58
  uint8_t PickedUp = 0;  // a bonus was collected; the sweep frees it
  Blast ExplosionSize = Blast::None;
  int32_t CycleRate = 0;       // animation rate; the move derives CycleSpeed from it
  int32_t HitPoints = 0;       // what is left of a traffic car
  uint8_t Exploding = 0;       // it has turned into its explosion
  uint8_t IgnoresBullets = 0;  // the player's projectiles pass over it
  uint8_t Roadside = 0;        // belongs on a verge
  uint8_t RandomX = 0;         // placed at random on a verge
  uint8_t Side = 0;            // verge for RandomX: 0 either, 2 left, 3 right
  uint8_t Rejected = 0;        // its placement overlapped another road object
  uint8_t Animated = 0;        // loops its animation (bonuses)
  int32_t ScoreValue = 0;      // score for destroying it; the hit points it started with
  uint8_t IsTraffic = 0;       // a traffic car
  uint8_t SameDirection = 0;   // traffic driving the player's way (Car5..Car20)
  int32_t BurstShots = 0;      // turret volleys left in this burst
  int32_t ShotTimer = 0;       // ms to the next volley
  int32_t BurstTimer = 0;      // ms to the next burst
  Turret TurretKind = Turret::None;
  double LateralSpeed = 0;      // sideways speed during a lane change
  double OwnSpeed = 0;          // speed along the road; negative = up the screen
  int32_t LaneChangeTimer = 0;  // ms left of the lane change

  // Turns the object into its explosion, centred where it was.
  void Explode();
  // Takes the race picture `name` and its size.
  void UseImage(const std::string& name);
  // True when the box (x, y, w, h) overlaps a live road object other than the one in `slot`.
  bool OverlapsRoadObject(int32_t slot, double x, double y, int32_t w, int32_t h) const;
  // Closed boxes: touching edges count as overlap.
  static bool BoxesOverlap(double xa, double ya, double wa, double ha, double xb, double yb,
                           double wb, double hb);

  // The turret: one burst-clock step (each move of live traffic), one volley, and its picture.
  void TurretClock();
  void FireTurret();
  void DrawTurret();

  void OnHit(TSprite* other, bool& done) override;
  void OnDraw() override;
  void OnMove(int32_t moveCount) override;

 private:
  TCourse& course_;
};

}  // namespace velbrix
