#pragma once

// Where a start of the game finds its pictures, sounds and music, and where it keeps the
// player's files (the high scores, the options and the settings).

#include <functional>
#include <string>

#include "core/data_root.h"

namespace velbrix {

// The player's own folder for the saves, by the XDG Base Directory rules, or why there is none.
struct PlayerFolder {
  std::string Folder;   // ends with '/'; empty when there is none
  std::string Message;  // why there is none, for the player; empty when the folder is there
};

// What a start knows about where it is.
struct StartPlaces {
  std::string WorkingFolder;  // the folder the game was started from
  std::string ProgramFolder;  // the folder the program file is in; empty when unknown
  std::string DataOption;     // --data; empty when not given
  // The folder an install puts Data/ in (absolute, as the build was told), and the same folder
  // seen from the installed program's folder ("../share/velbrix"), which still holds when the
  // whole install was moved or staged elsewhere.
  std::string InstalledData;
  std::string InstalledDataFromProgram;
  // The player's own folder for the saves, made when missing, or why there is none. Only asked
  // for when the data's own folder cannot take the saves.
  std::function<PlayerFolder()> UserFolder;
  // Whether the game may write in a folder; the system's answer when not given.
  std::function<bool(const std::string&)> Writable;
};

struct GameFolders {
  enum class Source { Option, WorkingFolder, BesideProgram, Installed, Nowhere };
  Source From = Source::Nowhere;
  DataRoot Root;
  // For the player on standard error: why the saves cannot be kept, or, with Nowhere, where
  // the game looked for its data.
  std::string Message;
};

// The first of: the --data folder; the working folder when it holds Data/ with the game's
// data (a portable copy or the build folder); the program's own folder when it does; the
// install's data folder. The saves stay in that Data/Save, unless the data is installed or
// its folder cannot be written: then they go to the player's own folder, and "play.url" is
// looked for in the working folder.
GameFolders FindGameFolders(const StartPlaces& places);

// $XDG_DATA_HOME/velbrix/ when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/velbrix/ when HOME is one, else the same below the home folder the
// password database gives (`passwordHome`); made when missing, for the player alone. An empty
// or relative variable counts as unset, and neither the filesystem's root nor a relative path
// is ever taken as a home. The one rule for the game and the runner.
PlayerFolder FindPlayerFolder(const std::function<const char*(const char*)>& environment,
                              const std::function<std::string()>& passwordHome);

// FindPlayerFolder with this process's environment and the current user's password entry.
PlayerFolder ThisPlayersFolder();

}  // namespace velbrix
