#pragma once

// The save files under "Data\Save": 8-bit text, one value a line, every line ended by CR LF.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velbrix {

inline constexpr const char* kSaveFolder = "Data\\Save";

// Longest line taken as a value. Nothing the game writes comes near it; a longer line is
// damage, and reading it would only hold up the start.
inline constexpr size_t kMaxSaveLineLength = 1024;

// Largest save file read. The high-score file, the longer of the two, holds 40 lines of at most
// kMaxSaveLineLength bytes and a line end: about 40 KiB at the very most.
inline constexpr size_t kMaxSaveFileSize = 64 * 1024;

// True when `path` (written with backslashes) names a regular file (or a link to one) of at most
// kMaxSaveFileSize bytes that can be opened for reading. False for an empty path. A file that
// is there but refused (a folder, a FIFO, a device, too large) is reported on standard error,
// naming it; a missing one is not.
bool FileReadable(const std::string& path);

// One line of a save file as read.
struct SaveLine {
  std::string Text;      // without its line end
  bool Present = false;  // false: the file ended before this line
  bool TooLong = false;  // longer than kMaxSaveLineLength; Text is then empty
};

// The first `count` lines of a save file; lines past its end come back not present. A line ends
// at LF, and a CR just before the LF is not part of it. A file that cannot be read, or that
// FileReadable refuses, gives no lines; no more than kMaxSaveFileSize bytes are ever read.
std::vector<SaveLine> ReadSaveLines(const std::string& path, size_t count);

// A number line: an optional sign and decimal digits, after any blanks, the rest of the line
// ignored. A missing line reads as 0. A line that holds no number in the range of a 32-bit
// integer gives `fallback`, with a warning on standard error naming the file and the line.
int32_t ReadSaveNumber(const SaveLine& line, int32_t fallback, const std::string& path,
                       size_t lineNumber);

// A text line, taken whole. A missing line reads as empty text; a line too long to be a value
// gives `fallback`, with a warning.
std::string ReadSaveText(const SaveLine& line, const std::string& fallback, const std::string& path,
                         size_t lineNumber);

// The lines joined, each ended by CR LF.
std::string SaveFileText(const std::vector<std::string>& lines);

}  // namespace velbrix
