// Placeholders until the menus and records land; each goes when its real definition arrives.
#include "shell/form.h"

namespace velbrix {

// Turns MDXTimer off while the mode and the music change, and back on afterwards; both arguments
// are ignored.
void TMForm::EnterMainMenu(bool, int32_t) {
  MDXTimer.SetEnabled(false);
  State.GameMode = modes::kMainMenu;
  Audio.PlayModeMusic();
  MDXTimer.SetEnabled(true);
}
void TMForm::RemoveMainMenu() {}
// Draws and shows the scene, nothing more.
void TMForm::MenuFrame(int32_t lagCount) {
  RenderScene(lagCount, true);
  PresentFrame();
}
void TMForm::UpdateHighlight() {}
void TMForm::UpdateHighlightRange() {}

void TMForm::ResetHighScores() {}
void TMForm::LoadHighScores() {}
void TMForm::SaveHighScores() {}
// False in every case, so no result ever enters the table.
bool TMForm::QualifiesForHighScores() const {
  return false;
}
void TMForm::InsertHighScore() {}
void TMForm::SortHighScores() {}
std::string TMForm::ComputeHighScoreCheck() const {
  return {};
}
// True whatever the table holds.
bool TMForm::HighScoreCheckValid() const {
  return true;
}

void TMForm::LoadOptions() {}
void TMForm::SaveOptions() {}
void TMForm::SaveOptionsAndQuit() {
  Terminate();
}
void TMForm::ToggleMusic() {}
void TMForm::ToggleSound() {}
void TMForm::ShowOptionsScreen() {}
void TMForm::UpdateOptionCaptions() {}
void TMForm::StartTextEditing() {}
void TMForm::StopTextEditing() {}
void TMForm::CloseOptionsScreen() {}
void TMForm::OptionsFrame(int32_t) {}

void TMForm::ShowHighScoreScreen() {}
void TMForm::CloseHighScoreScreen() {}
void TMForm::HighScoreFrame(int32_t) {}
void TMForm::DrawHighScoreTable() {}
void TMForm::ShowHelpScreen() {}
void TMForm::CloseHelpScreen() {}
void TMForm::HelpFrame(int32_t) {}
void TMForm::DrawHelpPage() {}
void TMForm::ShowCarSelection() {}
void TMForm::CloseCarSelection() {}
void TMForm::CarSelectionFrame(int32_t) {}

}  // namespace velbrix
