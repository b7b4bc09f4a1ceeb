#pragma once

#include <string>

#include "shell/form.h"

namespace velbrix::runner {

// What holds between any two frames on every screen: every sprite in the tree is one the game
// state knows about and every sprite the state points at is in the tree (nothing left behind,
// nothing freed under a pointer), the sprite count agrees, the dialog and button ranges fit the
// open dialog, and the high-score table is in order. Returns what is broken, or "" when all
// holds.
std::string CheckInvariants(TMForm& form);

}  // namespace velbrix::runner
