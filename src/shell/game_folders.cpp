#include "shell/game_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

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
  const PlayerFolder user = places.UserFolder ? places.UserFolder() : PlayerFolder{};
  if (!user.Folder.empty()) {
    found.Root = DataRoot(folder, user.Folder, "");
    return found;
  }
  const std::string why =
      user.Message.empty() ? "there is no folder of the player's own" : user.Message;
  if (installed) {
    // The install's data is never written: the player's files last for this run.
    found.Root = DataRoot::WithoutSaves(folder, "");
    found.Message = why + "; the high scores, options and settings are kept for this run only";
    return found;
  }
  // Nowhere else to go: the saves are tried where the data is, and each failure is told.
  found.Root = DataRoot(folder);
  found.Message = why + "; the high scores and options are saved below \"" +
                  (folder.empty() ? std::string(".") : folder) + "\" if at all";
  return found;
}

// An absolute path that is not the filesystem's root: a folder a player's files may go below.
bool UsableBase(const char* path) {
  if (path == nullptr || path[0] != '/') return false;
  return fs::path(path).lexically_normal() != fs::path("/");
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

PlayerFolder FindPlayerFolder(const std::function<const char*(const char*)>& environment,
                              const std::function<std::string()>& passwordHome) {
  fs::path base;
  if (const char* data = environment("XDG_DATA_HOME"); UsableBase(data)) {
    base = data;
  } else if (const char* home = environment("HOME"); UsableBase(home)) {
    base = fs::path(home) / ".local" / "share";
  } else if (const std::string entry = passwordHome ? passwordHome() : "";
             UsableBase(entry.c_str())) {
    base = fs::path(entry) / ".local" / "share";
  } else {
    return {"",
            "the player has no home folder (HOME is not set to one, nor is the user's entry "
            "in the password database)"};
  }
  const fs::path folder = base / "velbrix";
  std::error_code ec;
  // A folder made here is the player's alone.
  if (fs::create_directories(folder, ec))
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    return {"", "cannot make the folder \"" + folder.string() + "\": " + ec.message()};
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return {"", "cannot write in the folder \"" + folder.string() +
                    "\": " + std::generic_category().message(errno)};
  }
  return {folder.string() + "/", ""};
}

PlayerFolder ThisPlayersFolder() {
  return FindPlayerFolder(std::getenv, [] {
    // The user's entry in the password database, for a start without HOME.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
      return std::string();
    return std::string(found->pw_dir);
  });
}

}  // namespace velbrix
