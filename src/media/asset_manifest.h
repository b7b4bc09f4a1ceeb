#pragma once

// The terms in which the game says what it needs of its data files: a picture with the patterns
// and sizes it relies on, a sound and whether it loops, and the check of a loaded collection
// against such a list. Also the numbers of the road the race pictures are drawn for. The game's
// own lists of pictures and sounds are in content/game_assets.h.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velbrix {

class TPictureCollection;
class TWaveCollection;

namespace road {

// The screen the race is drawn on.
inline constexpr int32_t kScreenWidth = 800;
inline constexpr int32_t kScreenHeight = 600;
// The road picture ("Land") is drawn at this x, three times over, one above the other.
inline constexpr int32_t kLandX = 124;
// The road's edges: the player's car and the road objects keep between them.
inline constexpr int32_t kRoadLeft = 167;
inline constexpr int32_t kRoadRight = 620;
// The verges on either side of the road, where signs and fences are put at random.
inline constexpr int32_t kLeftVergeX = 125;
inline constexpr int32_t kLeftVergeWidth = 37;
inline constexpr int32_t kRightVergeX = 620;
inline constexpr int32_t kRightVergeWidth = 42;
// The lanes road objects are put in (their left edge, before their own offset), and the wide
// lanes of the wide objects.
inline constexpr std::array<int32_t, 8> kLanes = {171, 232, 284, 342, 394, 452, 505, 561};
inline constexpr std::array<int32_t, 4> kWideLanes = {171, 284, 394, 505};

}  // namespace road

// A picture the game asks for by name and what it relies on. A limit of 0 is no limit.
struct PictureNeed {
  std::string Name;
  int32_t MinPatterns = 1;  // the game shows patterns 0 .. MinPatterns - 1
  int32_t MaxWidth = 0;     // of one pattern: wider would not fit its place
  int32_t MinWidth = 0;
  int32_t MinHeight = 0;
};

// A sound the game plays by name; `Looped` ones sound until stopped.
struct SoundNeed {
  std::string Name;
  bool Looped = false;
};

// What `pictures` lacks of `needs`, one line each ("the picture "X" is missing", "... has 1
// pattern, at least 2 are drawn", ...); empty when it has all of it.
std::vector<std::string> MissingPictures(TPictureCollection& pictures,
                                         const std::vector<PictureNeed>& needs);
std::vector<std::string> MissingSounds(TWaveCollection& sounds,
                                       const std::vector<SoundNeed>& needs);

// Throws GameError("Damaged file "<fileName>": <what is missing>") when the collection lacks
// anything the game relies on, so that no frame fails on it later.
void RequirePictures(TPictureCollection& pictures, const std::vector<PictureNeed>& needs,
                     const std::string& fileName);
void RequireSounds(TWaveCollection& sounds, const std::vector<SoundNeed>& needs,
                   const std::string& fileName);

}  // namespace velbrix
