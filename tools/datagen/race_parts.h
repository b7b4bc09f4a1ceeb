#pragma once

// The groups of race pictures and the screen layout they are drawn for.

#include <cairo.h>

#include <vector>

#include "media/asset_manifest.h"
#include "media/picture_item.h"
#include "road/road_kinds.h"

namespace velbrix::datagen::race {

// The player's car. The weapon mounts, exhaust flames and muzzle flashes are placed around the
// car's centre by fixed anchors, so their pictures are drawn for this size.
inline constexpr int kPlayerCarWidth = 40;
inline constexpr int kPlayerCarHeight = 72;

// The race screen, as the game lays it out: the road picture is drawn at kLandX; the road
// itself runs from kRoadLeft to kRoadRight, with a verge on either side; the side panels cover
// the rest of the screen.
inline constexpr int kLandX = road::kLandX;
inline constexpr int kLandWidth = 540;
inline constexpr int kLandHeight = road::kScreenHeight;
inline constexpr int kRoadLeft = road::kRoadLeft;
inline constexpr int kRoadRight = road::kRoadRight;
inline constexpr int kLeftPanelWidth = 126;
inline constexpr int kRightPanelWidth = 137;
inline constexpr int kScreenWidth = road::kScreenWidth;
inline constexpr int kScreenHeight = road::kScreenHeight;

// Paints the player's car `number` (1..4) facing up in a kPlayerCarWidth x kPlayerCarHeight box
// at the origin, at any scale the canvas is set to: the game's icon is drawn with it.
void PaintPlayerCar(cairo_t* cr, int number);

std::vector<TPictureCollectionItem> RaceCarImages();     // cars, engines, progress marker
std::vector<TPictureCollectionItem> RaceRoadImages();    // road and road objects
std::vector<TPictureCollectionItem> RaceBonusImages();   // the pulsing bonus badges
std::vector<TPictureCollectionItem> RaceEffectImages();  // fire, explosions, projectiles
std::vector<TPictureCollectionItem> RaceWeaponImages();  // gun and rocket mounts
std::vector<TPictureCollectionItem> RaceHudImages();     // panels, instruments, dialog window

}  // namespace velbrix::datagen::race
