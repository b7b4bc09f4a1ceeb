#include "shell/game_folders.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace velbrix {

namespace {

namespace fs = std::filesystem;

// The file that says a Data/ folder holds the game's data and not only somebody's saves.
constexpr const char* kDataMark = "Data/Res/Res1.dxg";

bool HoldsGameData(const std::string& folder) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(folder.empty() ? "." : folder) / kDataMark, ec);
}

// Where the saves of a data folder go when they stay with it: Data/Save, or Data/ until that
// is made.
bool SavesFit(const StartPlaces& places, const std::string& folder) {
  const fs::path data = fs::path(folder.empty() ? "." : folder) / "Data";
  std::error_code ec;
  const fs::path save = data / "Save";
  const std::string target = fs::is_directory(save, ec) ? save.string() : data.string();
  if (places.Writable) return places.Writable(target);
  return access(target.c_str(), W_OK) == 0;
}

GameFolders Found(const StartPlaces& places, GameFolders::Source from, const std::string& folder,
                  bool installed) {
  GameFolders found;
  found.From = from;
  if (!installed && SavesFit(places, folder)) {
    found.Root = DataRoot(folder);
    return found;
  }
  const std::string user = places.UserFolder ? places.UserFolder() : std::string();
  if (user.empty()) {
    // Nowhere else to go: the saves are tried where the data is, and each failure is told.
    found.Root = DataRoot(folder);
    found.Message =
        "there is no folder of the player's own, so the high scores and options "
        "are saved below \"" +
        (folder.empty() ? std::string(".") : folder) + "\" if at all";
    return found;
  }
  found.Root = DataRoot(folder, user, "");
  return found;
}

}  // namespace

GameFolders FindGameFolders(const StartPlaces& places) {
  using Source = GameFolders::Source;
  if (!places.DataOption.empty()) return Found(places, Source::Option, places.DataOption, false);
  if (HoldsGameData(places.WorkingFolder)) return Found(places, Source::WorkingFolder, "", false);
  std::string looked = '"' + (fs::path(places.WorkingFolder) / "Data").string() + "\"";
  if (!places.ProgramFolder.empty()) {
    if (HoldsGameData(places.ProgramFolder))
      return Found(places, Source::BesideProgram, places.ProgramFolder, false);
    looked += ", \"" + (fs::path(places.ProgramFolder) / "Data").string() + "\"";
    if (!places.InstalledDataFromProgram.empty()) {
      const std::string moved =
          (fs::path(places.ProgramFolder) / places.InstalledDataFromProgram).lexically_normal();
      if (HoldsGameData(moved)) return Found(places, Source::Installed, moved, true);
      looked += ", \"" + (fs::path(moved) / "Data").string() + "\"";
    }
  }
  if (!places.InstalledData.empty()) {
    if (HoldsGameData(places.InstalledData))
      return Found(places, Source::Installed, places.InstalledData, true);
    looked += ", \"" + (fs::path(places.InstalledData) / "Data").string() + "\"";
  }
  GameFolders none;
  none.Message = std::string("the game's data (") + kDataMark + ") is in none of " + looked;
  return none;
}

std::string UnixUserFolder(const std::function<const char*(const char*)>& environment) {
  fs::path base;
  if (const char* data = environment("XDG_DATA_HOME"); data && *data) {
    base = data;
  } else if (const char* home = environment("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    return "";
  }
  const fs::path folder = base / "velbrix";
  std::error_code ec;
  // A folder made here is the player's alone, as SDL makes it.
  if (fs::create_directories(folder, ec))
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (!fs::is_directory(folder, ec)) return "";
  return folder.string() + "/";
}

}  // namespace velbrix
