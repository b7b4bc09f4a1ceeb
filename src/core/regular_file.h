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
#include <utility>
#include <vector>

#include "core/errors.h"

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
  // The open file's descriptor, -1 when it is not open; it stays the object's.
  int Descriptor() const { return fd_; }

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

// A data file's bytes as they are on disk, mapped into memory where the system can: the pages
// are then the system's own cache of the file, not fresh memory filled with a copy of it, which
// on some machines costs more than all the rest of the start. Read into memory otherwise.
class FileBytes {
 public:
  FileBytes() = default;
  explicit FileBytes(std::vector<uint8_t> bytes) : read_(std::move(bytes)) {}
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes();

  // True when the file was cut short while it was mapped: the pages past its new end read as
  // zeros, and the bytes are not the file's. Checked once the bytes have been read.
  bool Damaged() const;

  std::span<const uint8_t> Bytes() const {
    return map_ != nullptr ? std::span<const uint8_t>(map_, mapSize_)
                           : std::span<const uint8_t>(read_);
  }

 private:
  friend FileBytes MapDataFile(const std::string&, uint64_t, std::string_view, size_t,
                               const std::function<void(std::span<const uint8_t>)>&);
  void Unmap() noexcept;

  const uint8_t* map_ = nullptr;
  size_t mapSize_ = 0;
  int guard_ = -1;  // the mapping's slot in the guard against a file cut short
  std::vector<uint8_t> read_;
};

// The error for a data file that was cut short or written over while it was read:
// GameError("Damaged file \"<path>\": it changed while it was read").
GameError ChangedWhileRead(const std::string& path);

// ReadDataFile's file, with its checks and messages, as FileBytes. A file that is cut short or
// written over while its bytes are in use never ends the program: FileBytes::Damaged() then
// says so. A file replaced by a rename, as packages are updated, leaves the bytes as they were.
FileBytes MapDataFile(const std::string& path, uint64_t maxSize, std::string_view kind,
                      size_t headSize,
                      const std::function<void(std::span<const uint8_t>)>& checkHead);

}  // namespace velbrix
