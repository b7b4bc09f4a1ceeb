#include "datagen/generated.h"

namespace velbrix::datagen {

std::vector<TPictureCollectionItem> GenerateMenuImages() {
  return {};
}

}  // namespace velbrix::datagen
