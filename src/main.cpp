// Velbrix: drive up the endless road, dodge and shoot the traffic, beat the clock.

#include <cstdio>
#include <exception>
#include <string>

#include "platform/sdl/sdl_entry.h"
#include "shell/application.h"

int main(int, char**) {
  std::unique_ptr<velbrix::Platform> platform;
  try {
    platform = velbrix::CreateSdlPlatform();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Velbrix: %s\n", e.what());
    return 1;
  }
  try {
    velbrix::RunGame(*platform);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Velbrix: %s\n", e.what());
    velbrix::ShowErrorBox("Velbrix", e.what());
    return 1;
  }
  return 0;
}
