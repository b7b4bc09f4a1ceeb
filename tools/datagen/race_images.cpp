// Every picture of the race collection, checked against what the game needs of it.

#include <stdexcept>
#include <string>

#include "content/game_assets.h"
#include "datagen/generated.h"
#include "datagen/race_parts.h"

namespace velbrix::datagen {

namespace {

// Throws when the race pictures miss what the game needs, or when the road leaves a gap
// beside the side panels.
void CheckRaceImages(const std::vector<TPictureCollectionItem>& items) {
  CheckPictures(items, RacePictureNeeds(), "race");
  auto width = [&](const char* name) {
    for (const auto& item : items) {
      if (item.Name == name) return item.Width();
    }
    return 0;
  };
  // The road is drawn at kLandX three times over, one above the other, and scrolls: it must
  // reach from the left panel to the right one.
  const int leftEdge = width("LeftPanel");
  const int rightEdge = race::kScreenWidth - 1 - width("RightPanel");
  if (leftEdge < race::kLandX || race::kLandX + width("Land") < rightEdge) {
    throw std::runtime_error("race picture \"Land\" leaves a gap beside the side panels");
  }
}

}  // namespace

std::vector<TPictureCollectionItem> GenerateRaceImages() {
  std::vector<TPictureCollectionItem> items;
  for (auto group : {race::RaceHudImages, race::RaceCarImages, race::RaceRoadImages,
                     race::RaceBonusImages, race::RaceWeaponImages, race::RaceEffectImages}) {
    for (auto& item : group())
      items.push_back(std::move(item));
  }
  CheckRaceImages(items);
  return items;
}

}  // namespace velbrix::datagen
