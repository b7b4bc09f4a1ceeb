#pragma once

// What the game needs from its data files: every picture of the two picture collections with
// the patterns and sizes it relies on, and every sound. The road objects' pictures come from the
// road kinds table, sized to fit where each kind is put. The game checks the loaded collections
// against these lists at start-up, the data generator makes its files from them, and the tests
// hold both to them.

#include <vector>

#include "media/asset_manifest.h"

namespace velbrix {

// The menu pictures ("Data\Res\Res1.dxg"), the race pictures ("Data\Res\Res3.dxg") and the
// sounds ("Data\Res\Sounds.dxw").
const std::vector<PictureNeed>& MenuPictureNeeds();
const std::vector<PictureNeed>& RacePictureNeeds();
const std::vector<SoundNeed>& SoundNeeds();

}  // namespace velbrix
