#pragma once

// The road object kinds: one row per kind with everything that makes it what it is, from its
// picture to how often the course generator rolls it. The road objects, the course generator,
// the asset manifest and the data generator all read their kinds from here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sprites/projectile.h"

namespace velbrix {

// Road object kinds. The numbers show up in traces and tests: they keep their values.
namespace road_kinds {
inline constexpr uint8_t kGun = 0;
inline constexpr uint8_t kEngine = 1;
inline constexpr uint8_t kShield = 2;
inline constexpr uint8_t kEnergy = 3;
inline constexpr uint8_t kGun2 = 4;
inline constexpr uint8_t kRockets = 5;
inline constexpr uint8_t kRockets2 = 6;
inline constexpr uint8_t kMegaBomb = 7;
inline constexpr uint8_t kCrack = 8;
inline constexpr uint8_t kWaterSmall = 9;
inline constexpr uint8_t kStonesSmall = 10;
inline constexpr uint8_t kSpikesBig = 11;
inline constexpr uint8_t kSpikesSmall = 12;
inline constexpr uint8_t kWallSmall = 13;
inline constexpr uint8_t kFenseLeft = 14;
inline constexpr uint8_t kFenseRight = 15;
inline constexpr uint8_t kSignLeftBlue = 16;
inline constexpr uint8_t kSignLeftRed = 17;
inline constexpr uint8_t kSignRightBlue = 18;
inline constexpr uint8_t kSignRightRed = 19;
inline constexpr uint8_t kBushLeft = 20;
inline constexpr uint8_t kBushRight = 21;
inline constexpr uint8_t kCarLeft = 22;
inline constexpr uint8_t kCarRight = 23;
// 24 and 25 are never made.
inline constexpr uint8_t kFirstTraffic = 26;  // Car5; Car5_Inv is 27, ..., Car20_Inv is 57
inline constexpr uint8_t kLastTraffic = 57;
inline constexpr uint8_t kFinishLine = 58;

// How many kind numbers there are: one more than the highest.
inline constexpr size_t kKindCount = kFinishLine + 1;

// The kind of traffic model `model` (5..20), driving the player's way or oncoming.
constexpr uint8_t TrafficKind(int32_t model, bool oncoming) {
  return static_cast<uint8_t>(kFirstTraffic + 2 * (model - 5) + (oncoming ? 1 : 0));
}
}  // namespace road_kinds

// The explosion an object shows when it blows up.
enum class Blast : int32_t {
  None = 0,   // keeps its own picture
  Small = 1,  // "ExplosionSmall"
  Big = 2,    // "ExplosionBig"
  Bomb = 3,   // "BombExplosion", set off by the mega bomb
};

// Where a new road object goes.
enum class Placement : uint8_t {
  None,        // no such kind
  Lane,        // a random lane's left edge plus the row's offset
  WideLane,    // a random wide lane's left edge plus the row's offset
  Verge,       // at random on the verge of the row's side (either verge for side 0)
  Roadside,    // at the row's fixed x
  Traffic,     // a random lane plus the offset, then its own speed and maybe a turret
  FinishLine,  // across the road from its left edge
};

// What touching the object does to the player's car.
enum class Contact : uint8_t {
  None,
  Bonus,  // gives the row's bonus; the object is collected
  Slow,   // the car slows down to the row's share of its speed
  Skid,   // the car skids to one side and loses some speed
  Spike,  // the tyres are spiked: the car crawls for a while
  Crash,  // the car crashes and the object blows up; traffic wrecks on it too
};

// The roll of the course generator that makes a kind.
enum class Roll : uint8_t {
  None,     // never rolled
  Batch,    // the batches of obstacles and bonuses, now and then
  Traffic,  // the traffic roll, every frame
  Finish,   // once, when the level's distance is covered
};

// The sides of the road for verge and roadside objects.
inline constexpr uint8_t kEitherSide = 0;
inline constexpr uint8_t kLeftSide = 2;
inline constexpr uint8_t kRightSide = 3;

struct RoadKind {
  std::string_view Name = {};  // its picture in the race pictures; empty: there is no such kind
  Placement Place = Placement::None;
  int32_t Offset = 0;          // Lane, WideLane, Traffic: added to the lane's left edge
  int32_t FixedX = 0;          // Roadside: its x
  uint8_t Side = kEitherSide;  // Verge and Roadside: its verge
  int32_t Depth = 2;           // drawn above lower depths
  int32_t HitPoints = 0;       // traffic: what a hit must take away; also its score
  bool Armed = false;          // traffic that may carry a turret
  Blast Explosion = Blast::None;
  Contact Effect = Contact::None;
  Bonus Gives = Bonus::Gun;     // Contact::Bonus
  double SlowTo = 0;            // Contact::Slow: the share of its speed the car keeps
  std::string_view Sound = {};  // played on contact
  bool IgnoresBullets = false;  // the player's projectiles pass over it
  bool Roadside = false;        // belongs on a verge
  bool Animated = false;        // loops its animation
  bool Traffic = false;         // drives on its own
  bool SameDirection = false;   // traffic driving the player's way
  Roll Spawn = Roll::None;
  bool Scenery = false;    // also rolled with the scenery every frame, at the scenery's chance
  double Weight = 0;       // Batch and Traffic: the chance weight on level 1
  double LevelFactor = 1;  // later levels roll at Weight * LevelFactor
};

namespace road_kinds {

// Traffic models 5..20. Each drives the player's way (Car5) and oncoming (Car5_Inv).
struct TrafficModel {
  int32_t Model;
  std::string_view Name, OncomingName;
  int32_t HitPoints;
  bool Armed;
};
inline constexpr std::array<TrafficModel, 16> kTrafficModels = {{
    {5, "Car5", "Car5_Inv", 20, true},
    {6, "Car6", "Car6_Inv", 10, false},
    {7, "Car7", "Car7_Inv", 20, true},
    {8, "Car8", "Car8_Inv", 20, true},
    {9, "Car9", "Car9_Inv", 20, true},
    {10, "Car10", "Car10_Inv", 30, true},
    {11, "Car11", "Car11_Inv", 20, true},
    {12, "Car12", "Car12_Inv", 10, false},
    {13, "Car13", "Car13_Inv", 20, true},
    {14, "Car14", "Car14_Inv", 20, true},
    {15, "Car15", "Car15_Inv", 20, true},
    {16, "Car16", "Car16_Inv", 30, true},
    {17, "Car17", "Car17_Inv", 30, true},
    {18, "Car18", "Car18_Inv", 30, true},
    {19, "Car19", "Car19_Inv", 30, true},
    {20, "Car20", "Car20_Inv", 30, true},
}};

constexpr RoadKind TrafficRow(const TrafficModel& m, bool oncoming) {
  return {.Name = oncoming ? m.OncomingName : m.Name,
          .Place = Placement::Traffic,
          .Offset = 1,
          .Depth = 3,
          .HitPoints = m.HitPoints,
          .Armed = m.Armed,
          .Explosion = Blast::Big,
          .Traffic = true,
          .SameDirection = !oncoming,
          .Spawn = Roll::Traffic,
          .Weight = oncoming ? 0.02 : 0.005,
          .LevelFactor = oncoming ? 1.4 : 1.2};
}

// Bonuses pulse in a lane and give the car what they show.
constexpr RoadKind BonusRow(std::string_view name, Bonus bonus, double weight) {
  return {.Name = name,
          .Place = Placement::Lane,
          .Offset = 7,
          .Explosion = Blast::Small,
          .Effect = Contact::Bonus,
          .Gives = bonus,
          .Animated = true,
          .Spawn = Roll::Batch,
          .Weight = weight,
          .LevelFactor = 1.2};
}

// Scenery beside the road: bullets pass over it and the car drives past it.
constexpr RoadKind VergeRow(std::string_view name, uint8_t side, double weight) {
  return {.Name = name,
          .Place = Placement::Verge,
          .Side = side,
          .IgnoresBullets = true,
          .Roadside = true,
          .Spawn = Roll::Batch,
          .Scenery = true,
          .Weight = weight,
          .LevelFactor = 1.2};
}
constexpr RoadKind RoadsideRow(std::string_view name, int32_t x, uint8_t side, double weight) {
  RoadKind row = VergeRow(name, side, weight);
  row.Place = Placement::Roadside;
  row.FixedX = x;
  return row;
}

constexpr std::array<RoadKind, kKindCount> MakeRoadKindTable() {
  std::array<RoadKind, kKindCount> t{};
  t[kGun] = BonusRow("Gun", Bonus::Gun, 0);
  t[kEngine] = BonusRow("Engine", Bonus::Engine, 0.05);
  t[kShield] = BonusRow("Shield", Bonus::Shield, 0.05);
  t[kEnergy] = BonusRow("Energy", Bonus::Energy, 0.08);
  t[kGun2] = BonusRow("Gun2", Bonus::Gun2, 0.05);
  t[kRockets] = BonusRow("Rockets", Bonus::Rockets, 0.05);
  t[kRockets2] = BonusRow("Rockets2", Bonus::Rockets2, 0.025);
  t[kMegaBomb] = BonusRow("MegaBomb", Bonus::MegaBomb, 0.025);

  // Hazards lie on the road: bullets pass over them.
  t[kCrack] = {.Name = "Crack",
               .Place = Placement::Lane,
               .Offset = 4,
               .Explosion = Blast::Small,
               .Effect = Contact::Slow,
               .SlowTo = 0.75,
               .IgnoresBullets = true,
               .Spawn = Roll::Batch,
               .Weight = 0.05,
               .LevelFactor = 1.2};
  t[kWaterSmall] = {.Name = "WaterSmall",
                    .Place = Placement::Lane,
                    .Offset = 1,
                    .Explosion = Blast::Small,
                    .Effect = Contact::Skid,
                    .Sound = "Water",
                    .IgnoresBullets = true,
                    .Spawn = Roll::Batch,
                    .Weight = 0.05,
                    .LevelFactor = 1.2};
  t[kStonesSmall] = {.Name = "StonesSmall",
                     .Place = Placement::Lane,
                     .Offset = 4,
                     .Explosion = Blast::Small,
                     .Effect = Contact::Slow,
                     .SlowTo = 0.5,
                     .IgnoresBullets = true,
                     .Spawn = Roll::Batch,
                     .Weight = 0.3,
                     .LevelFactor = 1.2};
  t[kSpikesBig] = {.Name = "SpikesBig",
                   .Place = Placement::WideLane,
                   .Offset = -1,
                   .Explosion = Blast::Small,
                   .Effect = Contact::Spike,
                   .Sound = "Spike",
                   .IgnoresBullets = true,
                   .Spawn = Roll::Batch,
                   .Weight = 0,
                   .LevelFactor = 1.2};
  t[kSpikesSmall] = {.Name = "SpikesSmall",
                     .Place = Placement::Lane,
                     .Offset = -2,
                     .Explosion = Blast::Small,
                     .Effect = Contact::Spike,
                     .Sound = "Spike",
                     .IgnoresBullets = true,
                     .Spawn = Roll::Batch,
                     .Weight = 0.05,
                     .LevelFactor = 1.2};
  // The small wall stops bullets and wrecks what runs into it.
  t[kWallSmall] = {.Name = "WallSmall",
                   .Place = Placement::Lane,
                   .Offset = 1,
                   .Explosion = Blast::Small,
                   .Effect = Contact::Crash,
                   .Spawn = Roll::Batch,
                   .Weight = 0.05,
                   .LevelFactor = 1.2};

  // Fences go on either verge.
  t[kFenseLeft] = VergeRow("FenseLeft", kEitherSide, 0.1);
  t[kFenseRight] = VergeRow("FenseRight", kEitherSide, 0.02);
  t[kSignLeftBlue] = VergeRow("SignLeftBlue", kLeftSide, 0.05);
  t[kSignLeftRed] = VergeRow("SignLeftRed", kLeftSide, 0.1);
  t[kSignRightBlue] = VergeRow("SignRightBlue", kRightSide, 0.1);
  t[kSignRightRed] = VergeRow("SignRightRed", kRightSide, 0.1);
  t[kBushLeft] = RoadsideRow("BushLeft", 128, kLeftSide, 0.1);
  t[kBushRight] = RoadsideRow("BushRight", 621, kRightSide, 0.1);
  t[kCarLeft] = RoadsideRow("CarLeft", 125, kLeftSide, 0.1);
  t[kCarRight] = RoadsideRow("CarRight", 615, kRightSide, 0.1);

  for (const TrafficModel& m : kTrafficModels) {
    for (bool oncoming : {false, true})
      t[TrafficKind(m.Model, oncoming)] = TrafficRow(m, oncoming);
  }
  // Car13 driving the player's way is destroyed by any hit, for no score.
  t[TrafficKind(13, false)].HitPoints = 0;

  t[kFinishLine] = {.Name = "FinishLine",
                    .Place = Placement::FinishLine,
                    .IgnoresBullets = true,
                    .Spawn = Roll::Finish};
  return t;
}

}  // namespace road_kinds

// Every kind's row, indexed by kind number.
inline constexpr std::array<RoadKind, road_kinds::kKindCount> kRoadKinds =
    road_kinds::MakeRoadKindTable();

// The row of `kind`; kinds past the table get an empty row (no name, never made).
const RoadKind& RoadKindRow(uint8_t kind);

// The picture name of a road object kind ("Car13_Inv", "FinishLine", ...); empty for kinds that
// are never made.
std::string RoadObjectName(uint8_t kind);

// The table as text, one line per kind, for checking it against a known copy.
std::string DescribeRoadKinds();

}  // namespace velbrix
