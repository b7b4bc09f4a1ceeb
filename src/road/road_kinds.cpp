/*
 * Turns the road object kind table into text and guards lookups into it. RoadKindRow gives an
 * empty default row for kind numbers past the table, and RoadObjectName reads a row's picture
 * name. DescribeRoadKinds writes one line per kind number: a dash for kinds with no name,
 * otherwise every column in the order of its header line. The local helpers give each enum value
 * its word and print doubles as the shortest text that reads back equal, so the same table always
 * gives the same text.
 */
#include "road/road_kinds.h"

#include <cstdio>

namespace velbrix {

namespace {

const char* PlacementName(Placement p) {
  switch (p) {
    case Placement::None:
      return "none";
    case Placement::Lane:
      return "lane";
    case Placement::WideLane:
      return "wide-lane";
    case Placement::Verge:
      return "verge";
    case Placement::Roadside:
      return "roadside";
    case Placement::Traffic:
      return "traffic";
    case Placement::FinishLine:
      return "finish-line";
  }
  // Reached only for a value outside the named cases, such as one made by a cast.
  return "?";
}

const char* ContactName(Contact c) {
  switch (c) {
    case Contact::None:
      return "none";
    case Contact::Bonus:
      return "bonus";
    case Contact::Slow:
      return "slow";
    case Contact::Skid:
      return "skid";
    case Contact::Spike:
      return "spike";
    case Contact::Crash:
      return "crash";
  }
  return "?";
}

const char* RollName(Roll r) {
  switch (r) {
    case Roll::None:
      return "none";
    case Roll::Batch:
      return "batch";
    case Roll::Traffic:
      return "traffic";
    case Roll::Finish:
      return "finish";
  }
  return "?";
}

const char* BlastName(Blast b) {
  switch (b) {
    case Blast::None:
      return "none";
    case Blast::Small:
      return "small";
    case Blast::Big:
      return "big";
    case Blast::Bomb:
      return "bomb";
  }
  return "?";
}

const char* BonusName(Bonus b) {
  switch (b) {
    case Bonus::Gun:
      return "gun";
    case Bonus::Engine:
      return "engine";
    case Bonus::Shield:
      return "shield";
    case Bonus::Gun2:
      return "gun2";
    case Bonus::Rockets:
      return "rockets";
    case Bonus::Rockets2:
      return "rockets2";
    case Bonus::MegaBomb:
      return "mega-bomb";
    case Bonus::Energy:
      return "energy";
  }
  return "?";
}

// Any value other than the left and right sides prints as either.
const char* SideName(uint8_t side) {
  switch (side) {
    case kLeftSide:
      return "left";
    case kRightSide:
      return "right";
    default:
      return "either";
  }
}

// Doubles as the shortest text that reads back the same.
std::string Number(double v) {
  char text[32];
  // Tries 1 to 17 significant digits and stops at the first text that sscanf reads back as exactly
  // v; 17 digits always round-trip a finite double. Example: 0.025 gives "0.03" at 1 digit, which
  // does not read back, and stops at "0.025". For NaN no try compares equal, so the 17-digit text
  // is kept.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, v);
    double back = 0;
    if (std::sscanf(text, "%lf", &back) == 1 && back == v) break;
  }
  return text;
}

}  // namespace

const RoadKind& RoadKindRow(uint8_t kind) {
  static constexpr RoadKind kNone{};
  // Example: kind 200 gets the default row, which has an empty name, Placement::None and weight 0.
  return kind < kRoadKinds.size() ? kRoadKinds[kind] : kNone;
}

std::string RoadObjectName(uint8_t kind) {
  return std::string(RoadKindRow(kind).Name);
}

std::string DescribeRoadKinds() {
  std::string text =
      "# kind name placement offset x side depth hit-points armed explosion contact bonus "
      "slow-to sound flags roll scenery weight level-factor\n";
  // Every kind number gets a line, including those with no row, so there are always kKindCount
  // lines.
  for (size_t kind = 0; kind < kRoadKinds.size(); ++kind) {
    const RoadKind& r = kRoadKinds[kind];
    if (r.Name.empty()) {
      text += std::to_string(kind) + " -\n";
      continue;
    }
    std::string flags;
    // Joins the flags that are set with commas, in the fixed order of the calls below; if none is
    // set the column shows "-".
    const auto flag = [&flags](bool on, const char* word) {
      if (!on) return;
      if (!flags.empty()) flags += ',';
      flags += word;
    };
    flag(r.IgnoresBullets, "ignores-bullets");
    flag(r.Roadside, "roadside");
    flag(r.Animated, "animated");
    flag(r.Traffic, "traffic");
    flag(r.SameDirection, "same-direction");
    // The order must match the header line. The bonus column is filled only for Contact::Bonus
    // rows, because Gives holds Gun on every other row.
    const std::string fields[] = {
        std::to_string(kind),
        std::string(r.Name),
        PlacementName(r.Place),
        std::to_string(r.Offset),
        std::to_string(r.FixedX),
        SideName(r.Side),
        std::to_string(r.Depth),
        std::to_string(r.HitPoints),
        r.Armed ? "armed" : "-",
        BlastName(r.Explosion),
        ContactName(r.Effect),
        r.Effect == Contact::Bonus ? BonusName(r.Gives) : "-",
        Number(r.SlowTo),
        r.Sound.empty() ? "-" : std::string(r.Sound),
        flags.empty() ? std::string("-") : flags,
        RollName(r.Spawn),
        r.Scenery ? "scenery" : "-",
        Number(r.Weight),
        Number(r.LevelFactor),
    };
    for (size_t i = 0; i < std::size(fields); ++i) {
      if (i > 0) text += ' ';
      text += fields[i];
    }
    text += '\n';
  }
  return text;
}

}  // namespace velbrix
