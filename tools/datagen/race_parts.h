#pragma once

// The groups of race pictures and the screen layout they are drawn for.

#include <vector>

#include "media/picture_item.h"

namespace velbrix::datagen::race {

// The player's car. The weapon mounts, exhaust flames and muzzle flashes are placed around the
// car's centre by fixed anchors, so their pictures are drawn for this size.
inline constexpr int kPlayerCarWidth = 40;
inline constexpr int kPlayerCarHeight = 72;

// The race screen: the road picture is drawn at x 124; the road itself runs from x 167 to 620,
// with a verge on either side; the side panels cover the rest of the screen.
inline constexpr int kLandX = 124;
inline constexpr int kLandWidth = 540;
inline constexpr int kLandHeight = 600;
inline constexpr int kRoadLeft = 167;
inline constexpr int kRoadRight = 620;
inline constexpr int kLeftPanelWidth = 126;
inline constexpr int kRightPanelWidth = 137;
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

// Widest verge objects that the random verge placement allows.
inline constexpr int kLeftVergeMaxWidth = 37;
inline constexpr int kRightVergeMaxWidth = 42;

std::vector<TPictureCollectionItem> RaceCarImages();     // cars, engines, progress marker
std::vector<TPictureCollectionItem> RaceRoadImages();    // road and road objects
std::vector<TPictureCollectionItem> RaceBonusImages();   // the pulsing bonus badges
std::vector<TPictureCollectionItem> RaceEffectImages();  // fire, explosions, projectiles
std::vector<TPictureCollectionItem> RaceWeaponImages();  // gun and rocket mounts
std::vector<TPictureCollectionItem> RaceHudImages();     // panels, instruments, dialog window

}  // namespace velbrix::datagen::race
