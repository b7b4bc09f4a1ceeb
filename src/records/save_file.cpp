#include "records/save_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>

#include "core/paths.h"
#include "core/regular_file.h"

namespace velbrix {

namespace {

namespace fs = std::filesystem;

// The start of a damaged line as it can be shown: control and 8-bit bytes as "?".
std::string Shown(const std::string& line) {
  std::string shown = line.substr(0, 40);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  }
  return shown;
}

void Warn(const std::string& path, size_t lineNumber, const std::string& what) {
  std::fprintf(stderr, "velbrix: %s, line %zu: %s\n", NativePath(path).c_str(), lineNumber,
               what.c_str());
}

// Refused save files are reported like damaged lines, and read like missing ones.
void WarnRefused(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "velbrix: %s: %s; using the defaults\n", NativePath(path).c_str(),
               why.c_str());
}

// The whole save file, when it is a regular file of at most kMaxSaveFileSize bytes. Otherwise
// false, with the reason in `why` (empty when the file is missing or cannot be opened, which is
// not reported).
bool ReadSaveFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                  std::string& why) {
  RegularFile file(NativePath(path));
  if (!file.IsOpen()) {
    why = file.NotRegular() ? file.Error() : "";
    return false;
  }
  if (file.Size() > kMaxSaveFileSize) {
    why = TooLargeText(file.Size(), kMaxSaveFileSize, "a save file");
    return false;
  }
  // One byte past the limit tells a file that grew since it was opened.
  if (!file.Read(limit, bytes)) return false;
  if (bytes.size() > kMaxSaveFileSize) {
    why = TooLargeText(bytes.size(), kMaxSaveFileSize, "a save file");
    return false;
  }
  return true;
}

}  // namespace

bool FileReadable(const std::string& path) {
  if (path.empty()) return false;
  std::vector<uint8_t> none;
  std::string why;
  if (ReadSaveFile(path, 0, none, why)) return true;
  if (!why.empty()) WarnRefused(path, why);
  return false;
}

std::vector<SaveLine> ReadSaveLines(const std::string& path, size_t count) {
  std::vector<SaveLine> lines(count);
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadSaveFile(path, kMaxSaveFileSize + 1, bytes, why)) {
    if (!why.empty()) WarnRefused(path, why);
    return lines;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t at = 0;
  for (SaveLine& line : lines) {
    if (at >= text.size()) break;  // this line and the rest are missing
    line.Present = true;
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view value = text.substr(at, end - at);
    if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    if (value.size() > kMaxSaveLineLength) {
      line.TooLong = true;
    } else {
      line.Text = value;
    }
    at = end + 1;
  }
  return lines;
}

int32_t ReadSaveNumber(const SaveLine& line, int32_t fallback, const std::string& path,
                       size_t lineNumber) {
  if (!line.Present) return 0;
  const std::string& s = line.Text;
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
    ++i;
  const bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const size_t digitsStart = i;
  int64_t value = 0;
  bool inRange = true;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = value * 10 + (s[i] - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
      inRange = false;
      value = 0;  // keeps the sum small; the line is refused anyway
    }
  }
  if (negative) value = -value;
  if (line.TooLong || i == digitsStart || !inRange || value > std::numeric_limits<int32_t>::max()) {
    Warn(path, lineNumber,
         line.TooLong ? "the line is too long to hold a number; using " + std::to_string(fallback)
                      : '"' + Shown(s) + "\" is not a number; using " + std::to_string(fallback));
    return fallback;
  }
  return static_cast<int32_t>(value);
}

std::string ReadSaveText(const SaveLine& line, const std::string& fallback, const std::string& path,
                         size_t lineNumber) {
  if (!line.Present) return {};
  if (line.TooLong) {
    Warn(path, lineNumber, "the line is too long; using \"" + fallback + "\"");
    return fallback;
  }
  return line.Text;
}

std::string SaveFileText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace velbrix
