#include "datagen/generated.h"

namespace velbrix::datagen {

std::vector<uint8_t> ComposeMenuSong() {
  return {};
}
std::vector<uint8_t> ComposeRaceSong() {
  return {};
}

}  // namespace velbrix::datagen
