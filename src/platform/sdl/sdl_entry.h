#pragma once

// What the program entry needs of the SDL2 backend, without SDL's own headers.

#include <memory>
#include <string>

#include "platform/platform.h"

namespace velbrix {

// Starts SDL and opens the game's window (hidden until the display is initialised). Throws
// std::runtime_error when there is no display to open a window on.
std::unique_ptr<Platform> CreateSdlPlatform();

// Tells the player about an error that ends the game: a message box where a display exists.
void ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace velbrix
