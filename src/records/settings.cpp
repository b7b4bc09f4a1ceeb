/*
 * Reads and writes the player's settings file as "key = value" lines, driven by one table, kKeys,
 * whose entries each pair a key and its comment with a parser and a formatter over PlayerSettings.
 * Loading reads the whole file, bounded by kMaxSaveFileSize, and hands it to ParseSettingsText,
 * which fills the settings, collects problems, and records where each known key appeared. Writing
 * walks the same table in order, then appends the lines with unknown keys that parsing kept. A
 * missing file is created from the settings as given, while an unreadable or oversized one is
 * reported and never written over.
 */
#include "records/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <set>

#include "core/durable_file.h"
#include "core/printable.h"
#include "core/regular_file.h"
#include "records/save_file.h"

namespace velbrix {

namespace {

// CR counts as a blank, so a line ending in CR LF trims the same as one ending in LF.
std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && blank(s.back()))
    s.remove_suffix(1);
  return s;
}

// The whole value must be the number: from_chars stops at the first non-digit, so "12x" fails
// because end is short of the value's end. Out-of-range values such as "-5" for 0..100 also fail,
// and `out` is written only on success.
bool ParseWhole(std::string_view value, int32_t low, int32_t high, int32_t& out) {
  int32_t n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size() || n < low || n > high) return false;
  out = n;
  return true;
}

// Matches are exact and lower case, so "On" or "YES" is refused and `out` keeps its value.
bool ParseSwitch(std::string_view value, bool& out) {
  if (value == "on" || value == "yes" || value == "true" || value == "1") {
    out = true;
  } else if (value == "off" || value == "no" || value == "false" || value == "0") {
    out = false;
  } else {
    return false;
  }
  return true;
}

// The member pointer and range are template arguments, so each table entry gets a plain function
// with no state.
template <int32_t PlayerSettings::*Field, int32_t Low, int32_t High>
bool ParseNumberKey(std::string_view value, PlayerSettings& s) {
  return ParseWhole(value, Low, High, s.*Field);
}

template <int32_t PlayerSettings::*Field>
std::string FormatNumberKey(const PlayerSettings& s) {
  return std::to_string(s.*Field);
}

constexpr int32_t kMaxSide = PlayerSettings::kMaxWindowSide;

// One action's controls: "fire = key:Space, pad:south" read back through the binding line.
template <Action A>
bool ParseBindingKey(std::string_view value, PlayerSettings& s) {
  // The value is rebuilt into a full binding line, for example "fire = key:Space", so
  // ParseBindingLine checks it. A line that parses but names another action is refused, and
  // Controls changes only on success.
  Action action = A;
  Binding binding;
  std::string error;
  const std::string line = std::string(ActionName(A)) + " = " + std::string(value);
  if (!ParseBindingLine(line, action, binding, error) || action != A) return false;
  s.Controls[A] = std::move(binding);
  return true;
}

template <Action A>
std::string FormatBindingKey(const PlayerSettings& s) {
  // Keeps what follows the first '=' of the formatted line, trimmed: "fire = key:Space" gives
  // "key:Space".
  const std::string line = FormatBindingLine(A, s.Controls[A]);
  const size_t equals = line.find('=');
  return std::string(Trim(std::string_view(line).substr(equals + 1)));
}

template <Action A>
SettingKey BindingKey(std::string_view comment = "") {
  return SettingKey{ActionName(A), comment, &ParseBindingKey<A>, &FormatBindingKey<A>};
}

// The table's order is the order in which keys are written. Keys with an empty comment follow the
// previous key without a blank line, which keeps width and height together.
const SettingKey kKeys[] = {
    {"window_width",
     "The window's inner size in pixels, when the game is not full screen. The game keeps\n"
     "the size the window had when it closed. At least 320 x 240.",
     &ParseNumberKey<&PlayerSettings::WindowWidth, PlayerSettings::kMinWindowWidth, kMaxSide>,
     &FormatNumberKey<&PlayerSettings::WindowWidth>},
    {"window_height", "",
     &ParseNumberKey<&PlayerSettings::WindowHeight, PlayerSettings::kMinWindowHeight, kMaxSide>,
     &FormatNumberKey<&PlayerSettings::WindowHeight>},
    {"scaling",
     "How the 800 x 600 picture fills the window or the screen, always keeping its shape\n"
     "with black bars beside it: \"linear\" stretches it smoothly as large as it fits,\n"
     "\"integer\" only by whole multiples, so that every pixel stays sharp.",
     [](std::string_view v, PlayerSettings& s) {
       // Any other word is refused, leaving Scale as it was.
       if (v == "linear") {
         s.Scale = Scaling::Linear;
       } else if (v == "integer") {
         s.Scale = Scaling::Integer;
       } else {
         return false;
       }
       return true;
     },
     [](const PlayerSettings& s) {
       // Every value other than Integer is written as "linear".
       return std::string(s.Scale == Scaling::Integer ? "integer" : "linear");
     }},
    {"master_volume",
     "Sound levels from 0 (silent) to 100 (full). Music and effects are each taken times\n"
     "the master level. The music and sound switches of the options screen still turn\n"
     "each of them off altogether.",
     &ParseNumberKey<&PlayerSettings::MasterVolume, 0, 100>,
     &FormatNumberKey<&PlayerSettings::MasterVolume>},
    {"music_volume", "", &ParseNumberKey<&PlayerSettings::MusicVolume, 0, 100>,
     &FormatNumberKey<&PlayerSettings::MusicVolume>},
    {"effects_volume", "", &ParseNumberKey<&PlayerSettings::EffectsVolume, 0, 100>,
     &FormatNumberKey<&PlayerSettings::EffectsVolume>},
    {"score_server",
     "Where results are sent and the world's high scores are shown: an http:// or https://\n"
     "address, without a path.",
     [](std::string_view v, PlayerSettings& s) {
       // The address is checked by IsWebAddress before it is stored; a refused one leaves
       // ScoreServer unchanged.
       if (!IsWebAddress(v)) return false;
       s.ScoreServer = std::string(v);
       return true;
     },
     [](const PlayerSettings& s) { return s.ScoreServer; }},
    {"pause_on_focus_loss",
     "\"on\" opens the pause in a race when another program becomes active; \"off\" only\n"
     "holds the game still until the game is active again.",
     [](std::string_view v, PlayerSettings& s) { return ParseSwitch(v, s.PauseOnFocusLoss); },
     [](const PlayerSettings& s) { return std::string(s.PauseOnFocusLoss ? "on" : "off"); }},
    BindingKey<Action::SteerLeft>(
        "The controls: each action with its keys and gamepad buttons, separated by commas.\n"
        "Keys by their names (\"Left\", \"Space\", \"Return\", \"Keypad 8\", \"A\"), with\n"
        "\"Alt+\" where Alt must be held; gamepad buttons as \"pad:south\", \"pad:east\",\n"
        "\"pad:west\", \"pad:north\", \"pad:start\", \"pad:back\", \"pad:up\" ... \"pad:right\"\n"
        "(the d-pad), \"pad:stick-left\" ... (the left stick), \"pad:left-shoulder\" and so on.\n"
        "An action with nothing after \"=\" has no control."),
    BindingKey<Action::SteerRight>(),
    BindingKey<Action::Throttle>(),
    BindingKey<Action::Brake>(),
    BindingKey<Action::Fire>(),
    BindingKey<Action::MegaBomb>(),
    BindingKey<Action::Pause>(),
    BindingKey<Action::Finish>(),
    BindingKey<Action::Yes>(),
    BindingKey<Action::No>(),
    BindingKey<Action::Confirm>(),
    BindingKey<Action::Back>(),
    BindingKey<Action::FullScreen>(),
};

constexpr const char* kHeading =
    "# Velbrix settings. Lines are \"key = value\"; a line starting with # is a comment.\n"
    "# A value that cannot be read is reported when the game starts, and its default is used.\n"
    "# The game writes this file back when it ends, keeping lines with keys it does not know.\n"
    "# Full screen, music on/off and sound on/off are kept in the options file beside it.\n";

constexpr const char* kUnknownHeading = "# Keys this version of the game does not know, kept:\n";

// Each line of the comment gets "# " in front. For example, "a\nb" gives "# a\n# b\n", and a
// trailing newline adds no empty comment line.
std::string Commented(std::string_view comment) {
  std::string out;
  while (!comment.empty()) {
    const size_t end = comment.find('\n');
    out += "# ";
    out += comment.substr(0, end);
    out += '\n';
    if (end == std::string_view::npos) break;
    comment.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace

bool IsWebAddress(std::string_view value) {
  const bool scheme = value.starts_with("http://") || value.starts_with("https://");
  return scheme && value.find_first_of(" \t") == std::string_view::npos &&
         value.size() > value.find("//") + 2;
}

std::span<const SettingKey> SettingKeys() {
  return kKeys;
}

// A blank line comes before each key that has a comment. Unknown lines go last, under their own
// heading, only when there are some.
std::string SettingsFileText(const PlayerSettings& settings) {
  std::string out = kHeading;
  for (const SettingKey& key : kKeys) {
    if (!key.Comment.empty()) out += '\n' + Commented(key.Comment);
    out += std::string(key.Key) + " = " + key.Format(settings) + "\n";
  }
  if (!settings.UnknownLines.empty()) {
    out += std::string("\n") + kUnknownHeading;
    for (const std::string& line : settings.UnknownLines)
      out += line + "\n";
  }
  return out;
}

void ParseSettingsText(std::string_view text, const std::string& fileName, PlayerSettings& settings,
                       std::vector<std::string>& problems, SettingLines* lines) {
  // The views point at the keys in kKeys rather than at the parsed text, so they stay valid for
  // the whole loop.
  std::set<std::string_view> seen;
  size_t lineNumber = 0;
  auto report = [&](const std::string& what) {
    problems.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + what);
  };
  // Cleared first, so parsing a text again does not keep the unknown lines twice.
  settings.UnknownLines.clear();
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // The last line may have no LF; it is then taken whole and the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::string_view line = Trim(raw);
    // Blank lines and comments are skipped but still counted, so reported line numbers match the
    // file.
    if (line.empty() || line.front() == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      report('"' + Printable(line) + "\" is not \"key = value\"; the line is left out");
      continue;
    }
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    const SettingKey* found = nullptr;
    for (const SettingKey& k : kKeys) {
      if (k.Key == key) found = &k;
    }
    if (found == nullptr) {
      report("unknown key \"" + Printable(key) + "\"; kept in the file as it is");
      // The trimmed line is kept, so blanks around it are lost when it is written back.
      settings.UnknownLines.emplace_back(line);
      continue;
    }
    // A value that cannot be read leaves the key as it was; one that can, given a second time,
    // takes the place of the first.
    const bool again = !seen.insert(found->Key).second;
    // The line number is recorded even when the value cannot be read; a key given twice records
    // its later line.
    if (lines != nullptr) (*lines)[std::string(found->Key)] = lineNumber;
    if (!found->Parse(value, settings)) {
      report("\"" + Printable(value) + "\" is no value for " + std::string(key) + "; it stays " +
             Printable(found->Format(settings)));
    } else if (again) {
      report("\"" + std::string(key) + "\" is given again; this later value counts");
    }
  }
}

// `read` is optional and is reset first. When the file is missing, the settings as passed in are
// written as the new file.
bool LoadSettingsFile(const std::string& path, PlayerSettings& settings, SettingsFileRead* read) {
  SettingsFileRead facts;
  if (read == nullptr) read = &facts;
  *read = SettingsFileRead{};
  RegularFile file(path);
  if (file.Missing()) {
    std::string error;
    if (!SaveSettingsFile(path, settings, error)) {
      std::fprintf(stderr, "Velbrix: cannot make the settings file %s: %s\n", path.c_str(),
                   error.c_str());
      return false;
    }
    return true;
  }
  // The whole file, of at most the size of a save file; anything else is refused, said once,
  // and never written over.
  std::vector<uint8_t> bytes;
  // Asking for one byte over the limit lets a file that grew after its size was taken show up as
  // too large.
  const bool whole =
      file.IsOpen() && file.Size() <= kMaxSaveFileSize && file.Read(kMaxSaveFileSize + 1, bytes);
  // A file that grew since it was opened is too large all the same.
  const uint64_t size = std::max<uint64_t>(file.Size(), bytes.size());
  std::string why;
  // Size is checked before other read errors, so an oversized file is reported as too large rather
  // than by the read's error.
  if (file.IsOpen() && size > kMaxSaveFileSize) {
    why = TooLargeText(size, kMaxSaveFileSize, "a settings file");
  } else if (!whole) {
    why = file.Error();
  }
  if (!why.empty()) {
    // Refused marks a file that must not be written back, in line with the message below.
    read->Refused = true;
    std::fprintf(stderr,
                 "Velbrix: cannot read the settings file %s: %s; the defaults are used, and the "
                 "file is left as it is (changes last for this run only)\n",
                 path.c_str(), why.c_str());
    return false;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<std::string> problems;
  ParseSettingsText(text, path, settings, problems, &read->KeyLines);
  for (const std::string& p : problems)
    std::fprintf(stderr, "Velbrix: %s\n", p.c_str());
  return true;
}

std::string WindowTooLargeText(const std::string& file, const SettingLines& lines, int32_t width,
                               int32_t height, ScreenArea largest) {
  // Copies of the sizes are bounded against the single largest screen, with the window minimums as
  // the floor.
  int32_t boundWidth = width, boundHeight = height;
  const ScreenArea screens[] = {largest};
  BoundWindowSize(boundWidth, boundHeight, screens,
                  {PlayerSettings::kMinWindowWidth, PlayerSettings::kMinWindowHeight});
  std::string text;
  const auto side = [&](std::string_view key, int32_t value, int32_t bound, int32_t minimum) {
    // A side within its bound adds nothing, so the result is empty when both sides fit.
    if (value <= bound) return;
    // "window_width 16384" of the file, or the default when the file does not set it.
    const auto line = lines.find(key);
    text += "Velbrix: " + file;
    // The file's line number is named when the key was read from it; otherwise the value is marked
    // as the default.
    text += line != lines.end() ? ":" + std::to_string(line->second) + ": " : ": ";
    text += std::string(key) + " " + std::to_string(value) +
            (line == lines.end() ? " (the default)" : "") +
            " is larger than the largest screen can show: it may be " + std::to_string(minimum) +
            " to " + std::to_string(bound) + " here, and the window is " +
            std::to_string(boundWidth) + " x " + std::to_string(boundHeight) + "\n";
  };
  side("window_width", width, boundWidth, PlayerSettings::kMinWindowWidth);
  side("window_height", height, boundHeight, PlayerSettings::kMinWindowHeight);
  return text;
}

bool SaveSettingsFile(const std::string& path, const PlayerSettings& settings, std::string& error) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // A failure to create the folder is not reported here; it shows up as the write's error.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  const std::string text = SettingsFileText(settings);
  // Any failure is described in `error`, and the result is false.
  return WriteFileAtomically(
      path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

}  // namespace velbrix
