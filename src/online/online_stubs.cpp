// Placeholders until the score submission and links land.
#include "shell/form.h"

namespace velbrix {

void TMForm::SubmitScore() {}
void TMForm::OpenUrl(const std::string&) {}
void TMForm::OpenPlayUrl() {}

}  // namespace velbrix
