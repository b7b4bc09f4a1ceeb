#pragma once

// What the program entry needs of the SDL2 backend, without SDL's own headers.

#include <functional>
#include <memory>
#include <string>

#include "platform/bindings.h"
#include "platform/platform.h"
#include "platform/window_fit.h"

namespace velbrix {

// How the player set up the window and the sound, for the start of the SDL platform.
struct SdlStartSettings {
  // The window's inner size while it is not full screen; the player may resize it.
  int32_t WindowWidth = Display::kWidth;
  int32_t WindowHeight = Display::kHeight;
  // The picture scaled by whole multiples only (crisp pixels), or smoothly to any size.
  bool IntegerScale = false;
  // Levels from 0 to 100, the master level already taken into each.
  int32_t EffectsVolume = 100;
  int32_t MusicVolume = 100;
  // The keys and gamepad buttons of each action.
  Bindings Controls = Bindings::Defaults();
  // Told when the window's size is larger than the largest screen's usable area, with that
  // area: the window is then cut down to it.
  std::function<void(ScreenArea largest)> OnWindowTooLarge = nullptr;
};

// Starts SDL and opens the game's window (hidden until the display is initialised). Throws
// std::runtime_error when there is no display to open a window on.
std::unique_ptr<Platform> CreateSdlPlatform(const SdlStartSettings& settings = {});

// The window's inner size as the player last left it while it was a window, for the settings
// to keep; a platform other than SDL's gives the sizes it is handed back.
void LastWindowSize(Platform& platform, int32_t& width, int32_t& height);

// The folder the program file is in, with a '/' at its end; empty when the system cannot say.
std::string ProgramFolder();

// Tells the player about an error that ends the game: a message box where a display exists.
void ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace velbrix
