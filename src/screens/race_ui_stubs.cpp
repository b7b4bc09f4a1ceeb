// Placeholders until the race screen and dialogs land; each goes when its real definition
// arrives.
#include "shell/form.h"

namespace velbrix {

void TMForm::RaceFrame(int32_t) {}
void TMForm::StartShake() {}
void TMForm::ShakeStep() {}
void TMForm::SweepRoadObjects() {}
void TMForm::OpenDialog(int32_t) {}
void TMForm::CloseDialog() {}
void TMForm::DialogFrame(int32_t) {}
void TMForm::StartRace() {}
void TMForm::EndRace() {}
void TMForm::DrawSpeedNeedle() {}
void TMForm::DrawRaceNumbers() {}
void TMForm::UpdateHudPanels() {}

}  // namespace velbrix
