/*
 * Replaces a file so that a write cut short leaves the old contents or the new.
 * WriteFileAtomically opens the target's folder and has WriteFreshFile make, write and flush a
 * temporary beside it, named base + ".tmp-" + a random suffix. It then renames that over the
 * target and flushes the folder through SyncFolder. Each step reports an errno code, and once the
 * temporary exists, a failure removes it.
 */
#include "core/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

namespace velbrix {

namespace {

constexpr const char* kTempInfix = ".tmp-";

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call cut
    // off by a signal is made again.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string FreshSuffix() {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Two copies of the game, or a forked one, may draw the same name: it is made exclusively,
  // and a name taken is drawn again.
  static std::mt19937_64 rng = [] {
    std::random_device device;
    return std::mt19937_64((uint64_t{device()} << 32) ^ device() ^ static_cast<uint64_t>(getpid()));
  }();
  // sizeof counts the closing NUL: 63 bytes, so picks run over indexes 0 to 61, the 62 letters and
  // digits.
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string suffix;
  for (size_t i = 0; i < kFreshSuffixLength; ++i)
    suffix += kLetters[pick(rng)];
  return suffix;
}

bool IsFreshName(std::string_view name, std::string_view base, std::string_view infix) {
  const size_t prefix = base.size() + infix.size();
  if (name.size() != prefix + kFreshSuffixLength || name.substr(0, base.size()) != base ||
      name.substr(base.size(), infix.size()) != infix) {
    return false;
  }
  for (size_t i = prefix; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

int SyncFolder(int dir) {
  // Where a folder cannot be flushed, fsync gives EINVAL, so that counts as done.
  return fsync(dir) == 0 || errno == EINVAL ? 0 : errno;
}

int WriteFreshFile(int dir, const std::string& base, std::string_view infix,
                   std::span<const uint8_t> bytes, std::string& name) {
  int fd = -1;
  // A name already taken (EEXIST) is drawn anew, up to 100 times; any other open error ends the
  // tries at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    name = base + std::string(infix) + FreshSuffix();
    fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int error = errno;
    name.clear();
    return error;
  }
  int error = 0;
  // errno is kept before close, which could overwrite it.
  if (!WriteAll(fd, bytes) || fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    unlinkat(dir, name.c_str(), 0);
    name.clear();
  }
  return error;
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string& error) {
  const size_t slash = path.rfind('/');
  // "Data/Save/a.sav" gives folder "Data/Save" and base "a.sav", "/a.sav" gives "/", and a bare
  // name gives "."; the temporary goes in that same folder so the rename replaces in place.
  const std::string folder = slash == path.npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string base = slash == path.npos ? path : path.substr(slash + 1);
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::string temp;
  int failure = WriteFreshFile(dir, base, kTempInfix, bytes, temp);
  if (failure == 0 && renameat(dir, temp.c_str(), dir, base.c_str()) != 0) {
    failure = errno;
    unlinkat(dir, temp.c_str(), 0);
  }
  // Flushing the folder makes the rename itself last on disk.
  if (failure == 0) failure = SyncFolder(dir);
  close(dir);
  if (failure != 0) error = std::strerror(failure);
  return failure == 0;
}

}  // namespace velbrix
