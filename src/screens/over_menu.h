#pragma once

// What the screens drawn over the main menu share: their panel, their opening and their buttons.

#include <cstdint>

namespace velbrix {

class TCaptionSprite;
class TMForm;
struct GameState;

// The panel of a screen drawn over the menu, behind everything else on it.
TCaptionSprite* MakeScreenPanel(TMForm& form, const char* image);

// Hides the menu's caption and lets the frames run for the screen being opened.
void OpenOverMenu(TMForm& form, int32_t mode, int32_t buttonCount, int32_t first, int32_t last,
                  int32_t selected);

// Frees the buttons in slots first..last.
void FreeScreenButtons(GameState& s, int32_t first, int32_t last);

}  // namespace velbrix
