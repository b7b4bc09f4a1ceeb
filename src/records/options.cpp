#include "records/options.h"

#include <vector>

#include "records/save_file.h"

namespace velbrix {

std::string OptionsFileText(const StoredOptions& options, const std::string& check) {
  return SaveFileText({options.FullScreen == 1 ? "1" : "0", options.MusicOn == 1 ? "1" : "0",
                       options.SoundOn == 1 ? "1" : "0", options.AddText, check});
}

void ReadOptionsFile(const DataRoot& root, StoredOptions& options, std::string& check) {
  const std::string file = root.Path(kOptionsFile);
  if (!FileReadable(file)) {
    options.FullScreen = 0;
    options.MusicOn = 1;
    options.SoundOn = 1;
    options.AddText = kDefaultAddText;
    return;
  }
  const std::vector<SaveLine> lines = ReadSaveLines(file, 5);
  // Any number but 0 switches on.
  options.FullScreen = ReadSaveNumber(lines[0], 0, file, 1) != 0 ? 1 : 0;
  options.MusicOn = ReadSaveNumber(lines[1], 1, file, 2) != 0 ? 1 : 0;
  options.SoundOn = ReadSaveNumber(lines[2], 1, file, 3) != 0 ? 1 : 0;
  options.AddText = ReadSaveText(lines[3], kDefaultAddText, file, 4);
  check = ReadSaveText(lines[4], "", file, 5);
}

}  // namespace velbrix
