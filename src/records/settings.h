#pragma once

// The player's settings and their file "Data\Save\settings.ini", beside the options file: the
// window's size and how the picture is scaled into it, the sound levels, the score server's
// address, whether the game pauses when its window loses the focus, and the controls. Plain text
// the player may edit: `key = value` lines, `#` starts a comment. The options file keeps what it
// always kept (full screen, the music and sound switches); these come on top of it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bindings.h"
#include "platform/window_fit.h"

namespace velbrix {

inline constexpr const char* kSettingsFile = "Data\\Save\\settings.ini";

// How the 800 x 600 picture fills a window of another size: stretched smoothly to the largest
// size with the right aspect, or only by whole multiples so that every pixel stays crisp.
enum class Scaling { Linear, Integer };

struct PlayerSettings {
  static constexpr int32_t kMinWindowWidth = 320;
  static constexpr int32_t kMinWindowHeight = 240;
  static constexpr int32_t kMaxWindowSide = 16384;

  int32_t WindowWidth = 800;
  int32_t WindowHeight = 600;
  Scaling Scale = Scaling::Linear;
  // Levels from 0 (silent) to 100 (as made); music and effects are multiplied by the master.
  int32_t MasterVolume = 100;
  int32_t MusicVolume = 100;
  int32_t EffectsVolume = 100;
  std::string ScoreServer = VELBRIX_SCORE_SERVER;
  bool PauseOnFocusLoss = false;
  // The keys and gamepad buttons of each action of the game.
  Bindings Controls = Bindings::Defaults();
  // Lines with keys this game does not know, as they were read: written back unchanged at the
  // end of the file, so that a newer game's settings survive a run of an older one.
  std::vector<std::string> UnknownLines;

  bool operator==(const PlayerSettings&) const = default;
};

// One key of the file. Parse takes the value (blanks trimmed) and returns false, leaving the
// settings alone, when it is not a value of this key; Format gives the value as written.
struct SettingKey {
  std::string_view Key;
  std::string_view Comment;  // one or more lines, without the "# "
  bool (*Parse)(std::string_view value, PlayerSettings& settings);
  std::string (*Format)(const PlayerSettings& settings);
};

// An http:// or https:// address with a host and no blanks.
bool IsWebAddress(std::string_view value);

// Every key, in the order the file lists them.
std::span<const SettingKey> SettingKeys();

// The whole file: a heading, then each key with its comment, then the unknown lines.
std::string SettingsFileText(const PlayerSettings& settings);

// The line each key was last given on, by the key's name.
using SettingLines = std::map<std::string, size_t, std::less<>>;

// Reads the text of a settings file onto `settings` (which holds the defaults for anything the
// text does not set). Each line that cannot be taken adds a message naming `fileName` and the
// line number to `problems`: a line without "=", a value its key refuses (the key keeps what it
// had), a key given twice (the later value counts). Unknown keys are reported and kept. Text
// quoted from the file is shown escaped. `lines`, when given, gets the line of each known key.
void ParseSettingsText(std::string_view text, const std::string& fileName, PlayerSettings& settings,
                       std::vector<std::string>& problems, SettingLines* lines = nullptr);

// What reading the settings file found out, besides the settings.
struct SettingsFileRead {
  // There is a file, but it was refused (too large, not a regular file, unreadable): the game
  // runs on the defaults and must never write over it.
  bool Refused = false;
  SettingLines KeyLines;
};

// Reads the settings file at `path` (the game's is kSettingsFile below its data folder) into
// `settings`, reporting each problem on standard error. A missing file is made with the
// defaults and their comments. False, with one message on standard error, when the file can be
// neither read nor made; `settings` is then left as it was, and `read` says whether a file was
// there and refused.
bool LoadSettingsFile(const std::string& path, PlayerSettings& settings,
                      SettingsFileRead* read = nullptr);

// What the player is told, a line for each side, when the window's size (`width` x `height`,
// from the settings file `file`, whose keys were read from `lines`) is larger than the largest
// screen's usable area: the key's line, the range it may take there, and the size the window
// gets.
std::string WindowTooLargeText(const std::string& file, const SettingLines& lines, int32_t width,
                               int32_t height, ScreenArea largest);

// Replaces the settings file at `path` with `settings`, atomically, making its folder when it
// is missing. False, with the reason in `error`, when it could not be written; the old file is
// then as it was.
[[nodiscard]] bool SaveSettingsFile(const std::string& path, const PlayerSettings& settings,
                                    std::string& error);

}  // namespace velbrix
