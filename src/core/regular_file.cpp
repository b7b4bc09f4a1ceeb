#include "core/regular_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "core/errors.h"

namespace velbrix {

namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "of an unknown kind";
}

std::string Capitalised(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

RegularFile::RegularFile(const std::string& path) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. Links are followed:
  // a data file linked to a regular file is fine.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    missing_ = errno == ENOENT;
    error_ = std::strerror(errno);
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error_ = std::strerror(errno);
    ::close(fd);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    notRegular_ = true;
    error_ = "not a regular file but " + KindOf(st.st_mode);
    ::close(fd);
    return;
  }
  // Reads of a regular file never wait anyway; the flag goes so that they behave as usual.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool RegularFile::Read(size_t count, std::vector<uint8_t>& out) {
  if (fd_ < 0) return false;
  uint8_t chunk[65536];
  size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd_, chunk, std::min(count - got, sizeof chunk));
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
    got += static_cast<size_t>(n);
  }
  return true;
}

std::string SizeText(uint64_t bytes) {
  constexpr uint64_t kKiB = 1024, kMiB = kKiB * 1024;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string TooLargeText(uint64_t size, uint64_t limit, std::string_view kind) {
  return "the file is " + std::to_string(size) + " bytes, larger than the " + SizeText(limit) +
         " " + std::string(kind) + " may be";
}

std::vector<uint8_t> ReadDataFile(const std::string& path, uint64_t maxSize, std::string_view kind,
                                  size_t headSize,
                                  const std::function<void(std::span<const uint8_t>)>& checkHead) {
  const auto refused = [&path](const std::string& reason) {
    return GameError("Cannot open file \"" + path + "\". " + Capitalised(reason));
  };
  RegularFile file(path);
  if (!file.IsOpen()) throw refused(file.Error());
  if (file.Size() > maxSize) throw refused(TooLargeText(file.Size(), maxSize, kind));
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(file.Size()));
  if (!file.Read(headSize, bytes)) throw refused(file.Error());
  checkHead(bytes);
  // One byte past the limit tells a file that grew since it was opened.
  if (bytes.size() == headSize && !file.Read(static_cast<size_t>(maxSize + 1 - headSize), bytes)) {
    throw refused(file.Error());
  }
  if (bytes.size() > maxSize) throw refused(TooLargeText(bytes.size(), maxSize, kind));
  return bytes;
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : map_(std::exchange(other.map_, nullptr)),
      mapSize_(std::exchange(other.mapSize_, 0)),
      read_(std::move(other.read_)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    Unmap();
    map_ = std::exchange(other.map_, nullptr);
    mapSize_ = std::exchange(other.mapSize_, 0);
    read_ = std::move(other.read_);
  }
  return *this;
}

FileBytes::~FileBytes() {
  Unmap();
}

void FileBytes::Unmap() noexcept {
  if (map_ != nullptr) ::munmap(const_cast<uint8_t*>(map_), mapSize_);
  map_ = nullptr;
  mapSize_ = 0;
}

FileBytes MapDataFile(const std::string& path, uint64_t maxSize, std::string_view kind,
                      size_t headSize,
                      const std::function<void(std::span<const uint8_t>)>& checkHead) {
  {
    RegularFile file(path);
    if (file.IsOpen() && file.Size() > 0 && file.Size() <= maxSize) {
      const size_t size = static_cast<size_t>(file.Size());
      void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Descriptor(), 0);
      if (map != MAP_FAILED) {
        FileBytes bytes;
        bytes.map_ = static_cast<const uint8_t*>(map);
        bytes.mapSize_ = size;
        checkHead(bytes.Bytes().first(std::min(headSize, size)));
#ifdef MADV_POPULATE_READ
        // A file of the right kind has all its pages mapped at once: one call instead of a
        // fault for every few pages as they are first read. Only a hint: it may fail.
        ::madvise(map, size, MADV_POPULATE_READ);
#endif
        return bytes;
      }
    }
  }
  // An empty file, one too large or that cannot be opened or mapped: read as ever, which says
  // what is wrong with it.
  return FileBytes(ReadDataFile(path, maxSize, kind, headSize, checkHead));
}

}  // namespace velbrix
