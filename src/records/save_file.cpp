#include "records/save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

#include "core/paths.h"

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

// A file closed when the reader is done with it.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool FileReadable(const std::string& path) {
  if (path.empty()) return false;
  const std::string native = NativePath(path);
  std::error_code ec;
  if (fs::is_directory(native, ec)) return false;
  std::FILE* f = std::fopen(native.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

std::vector<SaveLine> ReadSaveLines(const std::string& path, size_t count) {
  std::vector<SaveLine> lines(count);
  if (!FileReadable(path)) return lines;
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(NativePath(path).c_str(), "rb"));
  if (!f) return lines;
  for (SaveLine& line : lines) {
    int c = std::fgetc(f.get());
    if (c == EOF) break;  // this line and the rest are missing
    line.Present = true;
    // One byte more than the longest value is kept, so that the CR of a CR LF line end does
    // not count against the value's length; the rest of an overlong line is skipped.
    bool skipped = false;
    for (; c != EOF && c != '\n'; c = std::fgetc(f.get())) {
      if (line.Text.size() > kMaxSaveLineLength) {
        skipped = true;
      } else {
        line.Text.push_back(static_cast<char>(c));
      }
    }
    if (!line.Text.empty() && line.Text.back() == '\r') line.Text.pop_back();
    if (skipped || line.Text.size() > kMaxSaveLineLength) {
      line.TooLong = true;
      line.Text.clear();
    }
    if (c == EOF) break;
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
                      : "\"" + Shown(s) + "\" is not a number; using " + std::to_string(fallback));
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
