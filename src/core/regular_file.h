#pragma once

// Every file the game reads (its data, its songs, its saves, the link file) is opened here, and
// only a regular file is taken: a FIFO, a device or a socket in the place of one would hold the
// game in open() or read() for good, or feed it without end. A link to a regular file is fine.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velbrix {

class RegularFile {
 public:
  // Opens `path` for reading without waiting on anything. IsOpen() tells whether it worked;
  // Error() says why not.
  explicit RegularFile(const std::string& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // True when nothing is at the path (a link whose target is missing counts as missing).
  bool Missing() const { return missing_; }
  // True when something is at the path but it is not a regular file.
  bool NotRegular() const { return notRegular_; }
  // Why the file could not be opened or read: the system's reason, or what kind of file it is
  // ("not a regular file but a FIFO").
  const std::string& Error() const { return error_; }
  // The size when it was opened.
  uint64_t Size() const { return size_; }

  // Reads up to `count` more bytes and appends them to `out`; fewer only at the end of the file.
  // False, with Error() set, when reading fails.
  [[nodiscard]] bool Read(size_t count, std::vector<uint8_t>& out);

 private:
  int fd_ = -1;
  bool missing_ = false;
  bool notRegular_ = false;
  uint64_t size_ = 0;
  std::string error_;
};

// "64 MiB", "64 KiB", "100 bytes": a limit as a message shows it.
std::string SizeText(uint64_t bytes);

// "file is 1073741824 bytes, larger than the 64 MiB a picture collection may be".
std::string TooLargeText(uint64_t size, uint64_t limit, std::string_view kind);

// Reads a data file whole: a regular file of at most `maxSize` bytes (`kind`, "a song", names
// what it should be in the message for a larger one). Its first `headSize` bytes (fewer in a
// shorter file) go to `checkHead` before the rest is read, which throws to refuse a file that
// is not of its kind. Throws GameError("Cannot open file \"<path>\". <reason>") for a file that
// cannot be opened, is no regular file, is too large or cannot be read.
std::vector<uint8_t> ReadDataFile(const std::string& path, uint64_t maxSize, std::string_view kind,
                                  size_t headSize,
                                  const std::function<void(std::span<const uint8_t>)>& checkHead);

}  // namespace velbrix
