#pragma once

// The save files of one folder replaced as one: whatever fails and whenever the program dies,
// the folder holds either all the old files or all the new ones.
//
// A replacement writes each new file in full under a fresh name ("hs.new-Xy12Ab"), flushed to
// the disk, keeps a second name for each old file ("hs.old-Qr34Cd"), and then writes the
// journal "save.journal", which names them all. Once the journal is on the disk the new files
// are renamed over the old ones and the folder is flushed; then the journal and the old names
// go. A start after a replacement that was cut short finishes it from the journal; without a
// journal, the fresh files are leftovers and are removed. When a new file cannot take its
// place, the old files are put back from their second names.
//
// Every fresh name is made exclusively and never through a link, so a link planted in the
// folder is never written through. All of it runs with the folder's lock held: one copy of the
// game at a time.

#include <string>
#include <utility>
#include <vector>

namespace velbrix {

// The lock file and the journal, in the save folder.
inline constexpr const char* kSaveLockName = "save.lock";
inline constexpr const char* kSaveJournalName = "save.journal";

// How long a copy of the game waits for another one to finish with the save folder.
inline constexpr int kSaveLockWaitMs = 3000;

// The save folder held by this copy of the game alone, for as long as the object lives: an
// exclusive flock on its lock file, waited for at most kSaveLockWaitMs.
class SaveFolderLock {
 public:
  // `folder` in the host's form; it must exist.
  explicit SaveFolderLock(const std::string& folder);
  ~SaveFolderLock();
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Another copy of the game held the folder for the whole wait.
  bool Busy() const { return busy_; }
  // Why the lock was not had.
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
  std::string error_;
};

// Finishes a replacement that was cut short, or puts the old files back when it cannot be
// finished, and removes the leftovers of one that never reached its journal: the fresh files of
// `targets` (names in `folder`). With the lock held.
void RecoverSaveFolder(const std::string& folder, const std::vector<std::string>& targets);

// Replaces the files (name in `folder`, contents) as one. With the lock held. On failure the
// old files are all in place, and standard error names the file that could not be saved and
// why. True when every file is saved and flushed to the disk.
[[nodiscard]] bool ReplaceSaveFiles(const std::string& folder,
                                    const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace velbrix
