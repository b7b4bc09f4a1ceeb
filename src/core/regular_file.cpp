#include "core/regular_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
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

// A mapped file's pages are the file's own: when the file is cut short while it is mapped (a
// copy written over it in place), reading a page past its new end raises SIGBUS, which would end
// the game without a word. Each mapping is guarded instead: the handler lays a page of zeros
// where the page was, notes that the mapping was damaged, and the read goes on; the one who
// mapped the file then finds it damaged and says so.
struct GuardedMapping {
  std::atomic<uintptr_t> Begin{0};  // 0: the slot is free
  std::atomic<uintptr_t> End{0};
  std::atomic<bool> Damaged{false};
};
static_assert(std::atomic<uintptr_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

// Far more than the game ever has mapped at once; a file finds no slot free is read instead.
constexpr size_t kGuardedMappings = 64;
GuardedMapping g_mappings[kGuardedMappings];
uintptr_t g_pageSize = 0;
struct sigaction g_earlierBusAction {};

extern "C" void OnBusError(int sig, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  if (info->si_code > 0) {  // raised by a fault, not sent
    for (GuardedMapping& m : g_mappings) {
      const uintptr_t begin = m.Begin.load();
      if (begin == 0 || address < begin || address >= m.End.load()) continue;
      void* page = static_cast<char*>(info->si_addr) - (address & (g_pageSize - 1));
      if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
          MAP_FAILED) {
        m.Damaged.store(true);
        return;
      }
    }
  }
  // Not a guarded mapping's: whatever was to happen before happens.
  if ((g_earlierBusAction.sa_flags & SA_SIGINFO) != 0 &&
      g_earlierBusAction.sa_sigaction != nullptr) {
    g_earlierBusAction.sa_sigaction(sig, info, context);
    return;
  }
  if (g_earlierBusAction.sa_handler != SIG_DFL && g_earlierBusAction.sa_handler != SIG_IGN) {
    g_earlierBusAction.sa_handler(sig);
    return;
  }
  // The default, which ends the program: at once for a signal sent, and for a fault when the
  // faulting read is made again on return.
  ::signal(SIGBUS, SIG_DFL);
  if (info->si_code <= 0) ::raise(SIGBUS);
}

// Claims a slot for a mapping of [begin, begin + size); -1 when the handler cannot be had or no
// slot is free.
int GuardMapping(const void* begin, size_t size) {
  static const bool installed = [] {
    g_pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return g_pageSize > 0 && ::sigaction(SIGBUS, &action, &g_earlierBusAction) == 0;
  }();
  if (!installed) return -1;
  const auto at = reinterpret_cast<uintptr_t>(begin);
  for (size_t i = 0; i < kGuardedMappings; ++i) {
    uintptr_t free = 0;
    if (g_mappings[i].Begin.compare_exchange_strong(free, at)) {
      g_mappings[i].Damaged.store(false);
      g_mappings[i].End.store(at + size);
      return static_cast<int>(i);
    }
  }
  return -1;
}

void ReleaseMapping(int slot) {
  if (slot < 0) return;
  g_mappings[slot].End.store(0);
  g_mappings[slot].Begin.store(0);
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
      guard_(std::exchange(other.guard_, -1)),
      read_(std::move(other.read_)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    Unmap();
    map_ = std::exchange(other.map_, nullptr);
    mapSize_ = std::exchange(other.mapSize_, 0);
    guard_ = std::exchange(other.guard_, -1);
    read_ = std::move(other.read_);
  }
  return *this;
}

bool FileBytes::Damaged() const {
  return guard_ >= 0 && g_mappings[guard_].Damaged.load();
}

FileBytes::~FileBytes() {
  Unmap();
}

void FileBytes::Unmap() noexcept {
  // The guard goes first: the range may be another mapping's once it is unmapped.
  ReleaseMapping(std::exchange(guard_, -1));
  if (map_ != nullptr) ::munmap(const_cast<uint8_t*>(map_), mapSize_);
  map_ = nullptr;
  mapSize_ = 0;
}

GameError ChangedWhileRead(const std::string& path) {
  return GameError("Damaged file \"" + path + "\": it changed while it was read");
}

FileBytes MapDataFile(const std::string& path, uint64_t maxSize, std::string_view kind,
                      size_t headSize,
                      const std::function<void(std::span<const uint8_t>)>& checkHead) {
  {
    RegularFile file(path);
    if (file.IsOpen() && file.Size() > 0 && file.Size() <= maxSize) {
      const size_t size = static_cast<size_t>(file.Size());
      void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Descriptor(), 0);
      const int guard = map != MAP_FAILED ? GuardMapping(map, size) : -1;
      if (map != MAP_FAILED && guard < 0) ::munmap(map, size);
      if (guard >= 0) {
        FileBytes bytes;
        bytes.map_ = static_cast<const uint8_t*>(map);
        bytes.mapSize_ = size;
        bytes.guard_ = guard;
        try {
          checkHead(bytes.Bytes().first(std::min(headSize, size)));
        } catch (...) {
          if (!bytes.Damaged()) throw;
          throw ChangedWhileRead(path);
        }
#ifdef MADV_POPULATE_READ
        // A file of the right kind has all its pages mapped at once: one call instead of a
        // fault for every few pages as they are first read. Only a hint: it may fail.
        ::madvise(map, size, MADV_POPULATE_READ);
#endif
        return bytes;
      }
    }
  }
  // An empty file, one too large or that cannot be opened, mapped or guarded: read as ever,
  // which says what is wrong with it.
  return FileBytes(ReadDataFile(path, maxSize, kind, headSize, checkHead));
}

}  // namespace velbrix
