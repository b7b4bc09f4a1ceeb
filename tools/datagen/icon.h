#pragma once

// The game's icon for the desktop: the first player car on a stretch of road.

#include <filesystem>
#include <string>

namespace velbrix::datagen {

// The icon sizes a desktop looks for, in pixels.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Writes out/hicolor/NxN/apps/NAME.png for every size; throws when one cannot be written.
void WriteIcons(const std::filesystem::path& out, const std::string& name);

}  // namespace velbrix::datagen
