#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/paths.h"

namespace velbrix {

// The folder the game's files are found under: "Data\Res", "Data\Music", "Data\Save" and
// "play.url". The game names its files the Windows way, relative to this folder; an empty
// folder is the working folder, as the real game has it.
//
// A game installed where the player cannot write keeps the player's files apart: what
// "Data\Save" names is then in the player's own folder, and "play.url" is looked for in the
// folder the game was started from.
class DataRoot {
 public:
  DataRoot() = default;
  explicit DataRoot(std::string folder) : folder_(std::move(folder)) {}
  // `saveFolder` takes the place of "Data\Save"; `linkFolder` holds "play.url" (empty for the
  // working folder).
  DataRoot(std::string folder, std::string saveFolder, std::string linkFolder)
      : folder_(std::move(folder)),
        saveFolder_(std::move(saveFolder)),
        linkFolder_(std::move(linkFolder)),
        apart_(true) {}

  // A root whose saves are kept nowhere: what "Data\Save" names has an empty path, and the
  // player's files last for this run only.
  static DataRoot WithoutSaves(std::string folder, std::string linkFolder) {
    DataRoot root(std::move(folder), "", std::move(linkFolder));
    root.noSaves_ = true;
    return root;
  }

  // `gamePath` (written with backslashes, relative to the root) in the host's form.
  std::string Path(std::string_view gamePath) const {
    if (apart_) {
      constexpr std::string_view kSave = "Data\\Save";
      if (gamePath == kSave) return saveFolder_;
      if (gamePath.starts_with(kSave) && gamePath[kSave.size()] == '\\')
        return noSaves_ ? std::string() : Join(saveFolder_, gamePath.substr(kSave.size() + 1));
      if (gamePath == "play.url") return Join(linkFolder_, gamePath);
    }
    return Join(folder_, gamePath);
  }

  // The folder as given; empty for the working folder.
  const std::string& Folder() const { return folder_; }
  // True when the save files are kept apart from the data, in the player's own folder.
  bool SavesApart() const { return apart_; }
  // True when the player's files are kept nowhere (their paths are empty).
  bool SavesNowhere() const { return noSaves_; }

 private:
  static std::string Join(const std::string& folder, std::string_view gamePath) {
    std::string native = NativePath(std::string(gamePath));
    if (folder.empty()) return native;
    if (folder.back() == '/' || folder.back() == '\\') return folder + native;
    return folder + "/" + native;
  }

  std::string folder_;
  std::string saveFolder_;
  std::string linkFolder_;
  bool apart_ = false;
  bool noSaves_ = false;
};

}  // namespace velbrix
