#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/paths.h"

namespace velbrix {

// The folder the game's files are found under: "Data\Res", "Data\Music", "Data\Save" and
// "play.url". The game names its files the Windows way, relative to this folder; an empty
// folder is the working folder, as the real game has it.
class DataRoot {
 public:
  DataRoot() = default;
  explicit DataRoot(std::string folder) : folder_(std::move(folder)) {}

  // `gamePath` (written with backslashes, relative to the root) in the host's form.
  std::string Path(std::string_view gamePath) const {
    std::string native = NativePath(std::string(gamePath));
    if (folder_.empty()) return native;
    if (folder_.back() == '/' || folder_.back() == '\\') return folder_ + native;
    return folder_ + "/" + native;
  }

  // The folder as given; empty for the working folder.
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace velbrix
