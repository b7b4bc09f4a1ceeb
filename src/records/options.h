#pragma once

// The options and their file "Data\Save\options": five lines, the display (1 full screen),
// music and sound switches, the additional text sent with a result, and the check text of the
// high-score table.

#include <cstdint>
#include <string>

#include "core/data_root.h"

namespace velbrix {

inline constexpr const char* kOptionsFile = "Data\\Save\\options";
inline constexpr const char* kDefaultAddText = "_______";

// The options as the file keeps them.
struct StoredOptions {
  uint8_t FullScreen = 0;
  uint8_t MusicOn = 1;
  uint8_t SoundOn = 1;
  std::string AddText;
};

// The five lines of the file, with `check` as the high-score check text.
std::string OptionsFileText(const StoredOptions& options, const std::string& check);

// Reads the options file below `root`. A file that cannot be read gives the default options and
// leaves `check` alone; otherwise `check` is the file's check text.
void ReadOptionsFile(const DataRoot& root, StoredOptions& options, std::string& check);

}  // namespace velbrix
