// Placeholders until the player's car lands; each goes when its real definition arrives.
#include "shell/form.h"

namespace velbrix {

int32_t TMForm::RandomLaneX(int32_t offset) {
  return offset + 171;
}
int32_t TMForm::RandomWideLaneX(int32_t offset) {
  return offset + 171;
}

}  // namespace velbrix
