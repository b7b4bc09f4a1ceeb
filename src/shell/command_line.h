#pragma once

// The game's command line: options that change one run without touching the settings or the
// options file.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "records/settings.h"

namespace velbrix {

struct CommandLine {
  std::optional<bool> FullScreen{};  // --fullscreen / --window
  std::optional<Scaling> Scale{};    // --scale linear|integer
  std::optional<std::string> ScoreServer{};
  std::string DataDir{};  // --data: the folder that holds Data/; empty for the working folder
  bool NoSound = false;
  bool NoMusic = false;
  bool Help = false;
  bool Version = false;
};

// The game's version, as the build names it.
const char* GameVersion();

extern const char* const kGameUsage;

// Reads the arguments after the program's name. False, with a message in `error` naming the
// option, for anything it does not know or a value it cannot take.
bool ParseCommandLine(std::span<const std::string_view> args, CommandLine& line,
                      std::string& error);

// The settings of this run: the file's, with the command line's over them.
PlayerSettings SettingsForRun(const PlayerSettings& file, const CommandLine& line);

}  // namespace velbrix
