#pragma once

// The options and their file "Data\Save\options": five lines, the display (1 full screen),
// music and sound switches, the additional text sent with a result, and the check text of the
// high-score table.

#include <string>

#include "shell/game_state.h"

namespace velbrix {

inline constexpr const char* kOptionsFile = "Data\\Save\\options";
inline constexpr const char* kDefaultAddText = "_______";

// The five lines of the file, with `check` as the high-score check text.
std::string OptionsFileText(const GameState& state, const std::string& check);

}  // namespace velbrix
