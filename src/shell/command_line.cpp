/*
 * Reads the run's command-line options into a CommandLine and lays the ones that touch the
 * settings over the file's settings. ParseCommandLine walks the arguments once, taking a value
 * either from "--name=value" or from the next argument. It stops at the first bad argument and
 * leaves a message in `error`. SettingsForRun copies the file's settings and replaces only what
 * the command line set. It does not read FullScreen, DataDir, Help or Version.
 */
#include "shell/command_line.h"

namespace velbrix {

const char* GameVersion() {
  return VELBRIX_VERSION;
}

const char* const kGameUsage =
    "Usage: velbrix [options]\n"
    "\n"
    "  --fullscreen          full screen for this run\n"
    "  --window              in a window for this run\n"
    "  --scale linear|integer\n"
    "                        how the picture is scaled: smoothly, or by whole multiples only\n"
    "  --score-server URL    send results to this http:// or https:// address\n"
    "  --data DIR            the folder that holds Data/ (otherwise the working folder's,\n"
    "                        the program's own or the installed one, the first that holds it)\n"
    "  --no-sound            no sound effects for this run\n"
    "  --no-music            no music for this run\n"
    "  --help                this text\n"
    "  --version             the game's version\n"
    "\n"
    "The lasting settings are in Data/Save/settings.ini below the data folder; with installed\n"
    "data, in settings.ini of the player's own folder (~/.local/share/velbrix on Linux).\n";

bool ParseCommandLine(std::span<const std::string_view> args, CommandLine& line,
                      std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Takes the option's value, from "--name=value" or the next argument.
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Only arguments that start with "--" are split at the first '='. "--scale=integer" gives the
    // name "--scale" and the value "integer", while "-h=x" stays whole and is reported as unknown.
    if (const size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    // Advances `i` past the argument it takes, so the loop does not read that value as an option.
    // "--data" as the last argument fails here.
    auto takeValue = [&]() -> bool {
      if (value) return true;
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    // Fails only for the "=value" form: "--help=yes" is refused.
    auto noValue = [&]() -> bool {
      if (!value) return true;
      error = std::string(name) + " takes no value";
      return false;
    };
    if (name == "--fullscreen" || name == "--window") {
      if (!noValue()) return false;
      // Each of the two sets the flag, so the later of --fullscreen and --window wins.
      line.FullScreen = name == "--fullscreen";
    } else if (name == "--scale") {
      if (!takeValue()) return false;
      if (*value == "linear") {
        line.Scale = Scaling::Linear;
      } else if (*value == "integer") {
        line.Scale = Scaling::Integer;
      } else {
        error = "--scale takes linear or integer, not \"" + std::string(*value) + "\"";
        return false;
      }
    } else if (name == "--score-server") {
      if (!takeValue()) return false;
      if (!IsWebAddress(*value)) {
        error = "--score-server takes an http:// or https:// address, not \"" +
                std::string(*value) + "\"";
        return false;
      }
      line.ScoreServer = std::string(*value);
    } else if (name == "--data") {
      if (!takeValue()) return false;
      // "--data=" splits into an empty value, which is refused here.
      if (value->empty()) {
        error = "--data needs a folder";
        return false;
      }
      line.DataDir = std::string(*value);
    } else if (name == "--no-sound" || name == "--no-music" || name == "--help" || name == "-h" ||
               name == "--version") {
      if (!noValue()) return false;
      if (name == "--no-sound") line.NoSound = true;
      if (name == "--no-music") line.NoMusic = true;
      if (name == "--help" || name == "-h") line.Help = true;
      if (name == "--version") line.Version = true;
    } else {
      // Quotes the whole argument, including any "=value" part.
      error = "unknown option \"" + std::string(arg) + "\"";
      return false;
    }
  }
  return true;
}

PlayerSettings SettingsForRun(const PlayerSettings& file, const CommandLine& line) {
  // The copy keeps `file` untouched, so options such as --no-sound silence only this run and leave
  // the saved volumes alone.
  PlayerSettings run = file;
  if (line.Scale) run.Scale = *line.Scale;
  if (line.ScoreServer) run.ScoreServer = *line.ScoreServer;
  if (line.NoSound) run.EffectsVolume = 0;
  if (line.NoMusic) run.MusicVolume = 0;
  return run;
}

}  // namespace velbrix
