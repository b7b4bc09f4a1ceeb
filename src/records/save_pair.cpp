#include "records/save_pair.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <span>
#include <thread>

#include "core/durable_file.h"

namespace velbrix {

namespace {

constexpr const char* kNewInfix = ".new-";  // a new file, before it takes its place
constexpr const char* kOldInfix = ".old-";  // the second name of an old file
constexpr const char* kJournalHeader = "velbrix save files";
// The journal of a replacement that is being undone.
constexpr const char* kUndoJournalName = "save.undo";
// Longer than any journal the game writes.
constexpr size_t kMaxJournalSize = 4096;

// A descriptor closed at the end of its scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string Reason(int error) {
  return std::strerror(error);
}

// A name the game saves under: one file of the folder.
bool IsTargetName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/ \n") == name.npos;
}

bool Exists(int dir, const std::string& name) {
  struct stat st;
  return fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// A save file's text as the bytes written.
std::span<const uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Reads a small file of the folder, never through a link. False when it is not there, not a
// plain file, or too large to be one the game wrote.
bool ReadSmallFile(int dir, const char* name, std::string& text) {
  const Fd fd(openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (fd.get() < 0 || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<size_t>(st.st_size) > kMaxJournalSize) {
    return false;
  }
  char buf[kMaxJournalSize + 1];
  size_t size = 0;
  for (ssize_t n; size < sizeof buf && (n = read(fd.get(), buf + size, sizeof buf - size)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    size += static_cast<size_t>(n);
  }
  if (size > kMaxJournalSize) return false;
  text.assign(buf, size);
  return true;
}

// One file of a replacement: the new file's fresh name, and the old file's second name (empty
// when there was no old file).
struct Replacement {
  std::string Target;
  std::string Fresh;
  std::string Old;
};

std::string JournalText(const std::vector<Replacement>& files) {
  std::string text = std::string(kJournalHeader) + "\n";
  for (const Replacement& r : files)
    text += r.Target + " " + r.Fresh + " " + (r.Old.empty() ? "-" : r.Old) + "\n";
  return text + "end\n";
}

// The journal's files, when it is whole and names only files a replacement makes.
bool ParseJournal(const std::string& text, std::vector<Replacement>& files) {
  files.clear();
  size_t at = 0;
  auto nextLine = [&](std::string& line) {
    const size_t end = text.find('\n', at);
    if (end == text.npos) return false;
    line = text.substr(at, end - at);
    at = end + 1;
    return true;
  };
  std::string line;
  if (!nextLine(line) || line != kJournalHeader) return false;
  while (nextLine(line)) {
    if (line == "end") return at == text.size() && !files.empty();
    const size_t a = line.find(' ');
    const size_t b = a == line.npos ? a : line.find(' ', a + 1);
    if (b == line.npos) return false;
    Replacement r{line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)};
    if (r.Old == "-") r.Old.clear();
    if (!IsTargetName(r.Target) || !IsFreshName(r.Fresh, r.Target, kNewInfix) ||
        (!r.Old.empty() && !IsFreshName(r.Old, r.Target, kOldInfix))) {
      return false;
    }
    files.push_back(r);
  }
  return false;
}

// Puts the old files back as the undo journal names them, then removes it. Each step can be
// taken again after an interruption. False when a file could not be put back; the undo journal
// then stays for the next start.
bool UndoReplacement(int dir, const std::vector<Replacement>& files) {
  bool undone = true;
  for (const Replacement& r : files) {
    if (Exists(dir, r.Fresh)) {
      // It never took its place: the old file is still there.
      unlinkat(dir, r.Fresh.c_str(), 0);
      if (!r.Old.empty()) unlinkat(dir, r.Old.c_str(), 0);
    } else if (!r.Old.empty()) {
      if (Exists(dir, r.Old) && renameat(dir, r.Old.c_str(), dir, r.Target.c_str()) != 0)
        undone = false;
    } else if (unlinkat(dir, r.Target.c_str(), 0) != 0 && errno != ENOENT) {
      undone = false;
    }
  }
  if (!undone || SyncFolder(dir) != 0) return false;
  unlinkat(dir, kUndoJournalName, 0);
  return true;
}

// Turns the journal into the undo journal (one rename, which needs no space on the disk) and
// puts the old files back.
bool StartUndo(int dir, const std::vector<Replacement>& files) {
  if (renameat(dir, kSaveJournalName, dir, kUndoJournalName) != 0 || SyncFolder(dir) != 0)
    return false;
  return UndoReplacement(dir, files);
}

// Renames each new file that has not yet taken its place over its target, flushes the folder,
// and removes the old files' second names and the journal. Returns 0, or the error of the
// target that could not be replaced (named in `failed`).
int FinishReplacement(int dir, const std::vector<Replacement>& files, std::string& failed) {
  for (const Replacement& r : files) {
    struct stat st;
    if (fstatat(dir, r.Fresh.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // in place
    int error = 0;
    if (!S_ISREG(st.st_mode)) {
      error = EINVAL;  // not a file a replacement made
    } else if (renameat(dir, r.Fresh.c_str(), dir, r.Target.c_str()) != 0) {
      error = errno;
    }
    if (error != 0) {
      failed = r.Target;
      return error;
    }
  }
  if (const int error = SyncFolder(dir); error != 0) {
    failed = files.front().Target;
    return error;
  }
  for (const Replacement& r : files) {
    if (!r.Old.empty()) unlinkat(dir, r.Old.c_str(), 0);
  }
  unlinkat(dir, kSaveJournalName, 0);
  return 0;
}

// Removes what a replacement that never reached its journal left: fresh files and second
// names of `targets` and of the journal.
void RemoveLeftovers(int dir, std::vector<std::string> targets) {
  targets.push_back(kSaveJournalName);
  const int listFd = dup(dir);
  if (listFd < 0) return;
  DIR* listing = fdopendir(listFd);
  if (listing == nullptr) {
    close(listFd);
    return;
  }
  std::vector<std::string> leftovers;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    for (const std::string& target : targets) {
      if (IsFreshName(name, target, kNewInfix) || IsFreshName(name, target, kOldInfix))
        leftovers.push_back(name);
    }
  }
  closedir(listing);
  for (const std::string& name : leftovers) {
    struct stat st;
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      unlinkat(dir, name.c_str(), 0);
  }
}

// A second name for the old file `target`: a hard link, or a copy where the folder takes no
// links. Returns 0 and the name, or the error.
int KeepOld(int dir, const std::string& target, std::string& name) {
  int error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + kOldInfix + FreshSuffix();
    if (linkat(dir, target.c_str(), dir, name.c_str(), 0) == 0) return 0;
    error = errno;
    if (error != EEXIST) break;
  }
  name.clear();
  if (error != EPERM && error != EMLINK && error != EOPNOTSUPP && error != ENOSYS) return error;
  const Fd fd(openat(dir, target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return errno;
  std::string bytes;
  char buf[8192];
  for (ssize_t n; (n = read(fd.get(), buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
  return WriteFreshFile(dir, target, kOldInfix, AsBytes(bytes), name);
}

void Report(const std::string& folder, const std::string& name, int error, bool undone) {
  std::fprintf(stderr, "velbrix: cannot save \"%s/%s\": %s; %s\n", folder.c_str(), name.c_str(),
               Reason(error).c_str(),
               undone ? "the old file is kept" : "the old files are put back at the next start");
}

}  // namespace

SaveFolderLock::SaveFolderLock(const std::string& folder) {
  const std::string path = folder + "/" + kSaveLockName;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  const int openError = errno;
  // A folder that cannot be written can still be locked for reading it.
  if (fd < 0 && (openError == EROFS || openError == EACCES))
    fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = "cannot lock \"" + path + "\": " + (fd < 0 ? Reason(openError) : "not a file");
    if (fd >= 0) close(fd);
    return;
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kSaveLockWaitMs);
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      busy_ = error == EWOULDBLOCK;
      error_ = busy_ ? "another copy of the game kept the folder busy for " +
                           std::to_string(kSaveLockWaitMs / 1000) + " seconds"
                     : Reason(error);
      close(fd);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  fd_ = fd;
}

SaveFolderLock::~SaveFolderLock() {
  if (fd_ >= 0) close(fd_);  // and the lock goes with it
}

void RecoverSaveFolder(const std::string& folder, const std::vector<std::string>& targets) {
  const Fd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return;
  std::string text;
  std::vector<Replacement> files;
  if (ReadSmallFile(dir.get(), kUndoJournalName, text)) {
    if (!ParseJournal(text, files)) {
      unlinkat(dir.get(), kUndoJournalName, 0);
    } else if (!UndoReplacement(dir.get(), files)) {
      std::fprintf(stderr, "velbrix: cannot put back the old files in \"%s\" yet\n",
                   folder.c_str());
      return;
    }
  } else if (ReadSmallFile(dir.get(), kSaveJournalName, text)) {
    if (!ParseJournal(text, files)) {
      std::fprintf(stderr, "velbrix: \"%s/%s\" is damaged and is removed\n", folder.c_str(),
                   kSaveJournalName);
      unlinkat(dir.get(), kSaveJournalName, 0);
    } else {
      std::string failed;
      if (const int error = FinishReplacement(dir.get(), files, failed); error != 0) {
        const bool undone = StartUndo(dir.get(), files);
        Report(folder, failed, error, undone);
        if (!undone) return;
      }
    }
  }
  RemoveLeftovers(dir.get(), targets);
}

bool ReplaceSaveFiles(const std::string& folder,
                      const std::vector<std::pair<std::string, std::string>>& contents) {
  const Fd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) {
    Report(folder, contents.front().first, errno, true);
    return false;
  }
  std::vector<Replacement> files;
  // Before the journal is in place, a failure only has fresh files to remove.
  auto abandon = [&](const std::string& name, int error) {
    for (const Replacement& r : files) {
      if (!r.Fresh.empty()) unlinkat(dir.get(), r.Fresh.c_str(), 0);
      if (!r.Old.empty()) unlinkat(dir.get(), r.Old.c_str(), 0);
    }
    Report(folder, name, error, true);
    return false;
  };
  // 1. The new files in full under fresh names, on the disk.
  for (const auto& [target, bytes] : contents) {
    files.push_back({target, "", ""});
    if (const int error =
            WriteFreshFile(dir.get(), target, kNewInfix, AsBytes(bytes), files.back().Fresh))
      return abandon(target, error);
  }
  // 2. A second name for each old file, to put it back by.
  for (Replacement& r : files) {
    if (!Exists(dir.get(), r.Target)) continue;
    if (const int error = KeepOld(dir.get(), r.Target, r.Old)) return abandon(r.Target, error);
  }
  // 3. The journal, whole, under its own name: from here on the new files are the saved ones.
  std::string journal;
  if (const int error = WriteFreshFile(dir.get(), kSaveJournalName, kNewInfix,
                                       AsBytes(JournalText(files)), journal)) {
    return abandon(kSaveJournalName, error);
  }
  if (renameat(dir.get(), journal.c_str(), dir.get(), kSaveJournalName) != 0) {
    const int error = errno;
    unlinkat(dir.get(), journal.c_str(), 0);
    return abandon(kSaveJournalName, error);
  }
  if (const int error = SyncFolder(dir.get()); error != 0) {
    const bool undone = StartUndo(dir.get(), files);
    Report(folder, kSaveJournalName, error, undone);
    return false;
  }
  // 4. The new files take their places, the folder is flushed and the journal goes.
  std::string failed;
  if (const int error = FinishReplacement(dir.get(), files, failed); error != 0) {
    const bool undone = StartUndo(dir.get(), files);
    Report(folder, failed, error, undone);
    return false;
  }
  return true;
}

}  // namespace velbrix
