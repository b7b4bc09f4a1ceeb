#include "datagen/generated.h"

namespace velbrix::datagen {

std::vector<GeneratedSound> GenerateSounds() {
  return {};
}

}  // namespace velbrix::datagen
