// Placeholders until the road lands; each goes when its real definition arrives.
#include "shell/form.h"

namespace velbrix {

void TMForm::SpawnObject(uint8_t) {}
void TMForm::SpawnScenery() {}
void TMForm::SpawnRoadObjects() {}
void TMForm::KillAllRoadObjects() {}
int32_t TMForm::FinishDistance(int32_t) const {
  return 15000;
}
int32_t TMForm::TimeLimit(int32_t) const {
  return 60000;
}
void TMForm::StartLevel(int32_t) {}

}  // namespace velbrix
