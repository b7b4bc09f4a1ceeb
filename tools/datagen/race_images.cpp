#include "datagen/generated.h"

namespace velbrix::datagen {

std::vector<TPictureCollectionItem> GenerateRaceImages() {
  return {};
}

}  // namespace velbrix::datagen
