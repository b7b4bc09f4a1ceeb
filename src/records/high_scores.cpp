#include "records/high_scores.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/paths.h"
#include "records/options.h"
#include "records/save_pair.h"

namespace velbrix {

namespace {

namespace fs = std::filesystem;

using Table = HighScoreTable;

// One character of the check text moved on by one character of a name or a score.
char Mix(char c, char with) {
  const int sum = static_cast<unsigned char>(c) + static_cast<unsigned char>(with);
  return static_cast<char>(sum % 224 + 32);
}

// The bytes of a save file (none when it cannot be read), as far as a file the game wrote can
// reach and a little beyond.
std::optional<std::string> FileBytes(const std::string& path) {
  if (!FileReadable(path)) return std::nullopt;
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  const std::unique_ptr<std::FILE, Closer> f(std::fopen(NativePath(path).c_str(), "rb"));
  if (!f) return std::nullopt;
  constexpr size_t kLimit = (4 * kHighScoreEntries + 5) * (kMaxSaveLineLength + 2) + 1;
  std::string bytes(kLimit, '\0');
  bytes.resize(std::fread(bytes.data(), 1, kLimit, f.get()));
  return bytes;
}

// One result: the file keeps no more than its name and score to tell it by.
bool SameResult(const THighScore& a, const THighScore& b) {
  return a.Name == b.Name && a.Score == b.Score;
}

std::vector<THighScore> Entries(const Table& table) {
  return {table.begin() + 1, table.begin() + 1 + kHighScoreEntries};
}

// `from` less one equal entry for each entry of `less`, in the order of `from`.
std::vector<THighScore> Without(std::vector<THighScore> from, const std::vector<THighScore>& less) {
  for (const THighScore& e : less) {
    const auto same = std::find_if(from.begin(), from.end(),
                                   [&](const THighScore& f) { return SameResult(f, e); });
    if (same != from.end()) from.erase(same);
  }
  return from;
}

// The table on the disk with the results this copy of the game gained since `base`, the table
// both started from: the best ten, each result once. Of two equal entries in one table both
// count; a result this copy gained that the disk gained too is one result. Best first, and of
// equal scores those on the disk first, as a new result goes below an equal one already in the
// table. Results that dropped out of either table stay out.
void AddGainedResults(Table& disk, const Table& ours, const Table& base) {
  std::vector<THighScore> all = Entries(disk);
  const std::vector<THighScore> theirs = Without(Entries(disk), Entries(base));
  const std::vector<THighScore> gained = Without(Without(Entries(ours), Entries(base)), theirs);
  all.insert(all.end(), gained.begin(), gained.end());
  std::stable_sort(all.begin(), all.end(),
                   [](const THighScore& a, const THighScore& b) { return a.Score > b.Score; });
  std::copy(all.begin(), all.begin() + kHighScoreEntries, disk.begin() + 1);
}

// The file names in the save folder.
std::string NameInFolder(const char* path) {
  return fs::path(NativePath(path)).filename().string();
}

}  // namespace

std::string HighScoreFileText(const HighScoreRecords& records) {
  std::vector<std::string> lines;
  for (int32_t k = 1; k <= kHighScoreEntries; ++k) {
    const THighScore& e = records.HighScores[k];
    lines.push_back(e.Name);
    lines.push_back(std::to_string(e.Score));
    lines.push_back(std::to_string(e.Reserved1));
    lines.push_back(std::to_string(e.Reserved2));
  }
  return SaveFileText(lines);
}

std::string HighScoreCheckOf(const HighScoreTable& table) {
  size_t length = 0;
  for (int32_t k = 1; k <= kHighScoreEntries; ++k)
    length = std::max(length, table[k].Name.size());
  std::string check(length, ' ');
  for (int32_t k = 1; k <= kHighScoreEntries; ++k) {
    const THighScore& e = table[k];
    for (size_t i = 0; i < e.Name.size(); ++i)
      check[i] = Mix(check[i], e.Name[i]);
    const std::string digits = std::to_string(e.Score);
    for (size_t i = 0; i < digits.size() && i < length; ++i)
      check[i] = Mix(check[i], digits[i]);
  }
  return check;
}

void FillDefaultHighScores(HighScoreTable& table) {
  for (int32_t i = 1; i <= kHighScoreEntries; ++i)
    table[i] = THighScore{kDefaultHighScoreName, DefaultHighScore(i), 0, 0};
}

void ReadHighScoreFile(HighScoreTable& table, const std::string& file) {
  if (!FileReadable(file)) {
    FillDefaultHighScores(table);
    return;
  }
  const std::vector<SaveLine> lines = ReadSaveLines(file, 4 * kHighScoreEntries);
  for (int32_t k = 1; k <= kHighScoreEntries; ++k) {
    const size_t first = static_cast<size_t>(4 * (k - 1));
    THighScore& e = table[k];
    e.Name = ReadSaveText(lines[first], kDefaultHighScoreName, file, first + 1);
    e.Score = ReadSaveNumber(lines[first + 1], DefaultHighScore(k), file, first + 2);
    e.Reserved1 = ReadSaveNumber(lines[first + 2], 0, file, first + 3);
    e.Reserved2 = ReadSaveNumber(lines[first + 3], 0, file, first + 4);
  }
}

bool QualifiesForHighScores(const HighScoreTable& table, int32_t score) {
  for (int32_t k = 1; k <= kHighScoreEntries; ++k) {
    if (score > table[k].Score) return true;
  }
  return false;
}

void SortHighScores(HighScoreTable& table) {
  for (int32_t pass = 1; pass <= kHighScoreEntries; ++pass) {
    for (int32_t j = 1; j <= kHighScoreEntries + 1 - pass; ++j) {
      if (table[j].Score < table[j + 1].Score) std::swap(table[j], table[j + 1]);
    }
  }
}

void LoadRecords(const DataRoot& root, HighScoreRecords& records, StoredOptions& options) {
  const std::string folder = root.Path(kSaveFolder);
  std::optional<SaveFolderLock> lock;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) {
    lock.emplace(folder);
    if (lock->Held()) {
      RecoverSaveFolder(folder, {NameInFolder(kHighScoreFile), NameInFolder(kOptionsFile)});
    } else if (lock->Busy()) {
      std::fprintf(stderr, "velbrix: \"%s\": %s; reading it all the same\n", folder.c_str(),
                   lock->Error().c_str());
    }
  }
  ReadHighScoreFile(records.HighScores, root.Path(kHighScoreFile));
  ReadOptionsFile(root, options, records.HighScoreCheck);
  if (records.HighScoreCheck != HighScoreCheckOf(records.HighScores))
    FillDefaultHighScores(records.HighScores);
  records.SavedHighScores = records.HighScores;
  records.HighScoresCleared = false;
}

bool SaveRecords(const DataRoot& root, HighScoreRecords& records, const StoredOptions& options) {
  const std::string folder = root.Path(kSaveFolder);
  const std::string tableFile = root.Path(kHighScoreFile);
  const std::string optionsFile = root.Path(kOptionsFile);
  auto fail = [&](const std::string& reason) {
    std::fprintf(stderr, "velbrix: cannot save \"%s\": %s; the old file is kept\n",
                 tableFile.c_str(), reason.c_str());
    return false;
  };
  // A game with no folder to keep them in said so when it started; they last for this run.
  if (folder.empty()) return false;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) return fail("cannot make the folder: " + ec.message());
  }
  const SaveFolderLock lock(folder);
  if (!lock.Held()) return fail(lock.Error());
  const std::string tableName = NameInFolder(kHighScoreFile);
  const std::string optionsName = NameInFolder(kOptionsFile);
  RecoverSaveFolder(folder, {tableName, optionsName});

  if (!records.HighScoresCleared) {
    // Another copy of the game may have saved results since this one read or wrote the table:
    // when the files pass the check, as a start would find them, they are kept. A table the
    // player cleared is saved as it is, and a pair that fails the check is nobody's table.
    Table onDisk;
    ReadHighScoreFile(onDisk, tableFile);
    const std::string check =
        FileReadable(optionsFile)
            ? ReadSaveText(ReadSaveLines(optionsFile, 5)[4], "", optionsFile, 5)
            : "";
    if (HighScoreCheckOf(onDisk) == check) {
      AddGainedResults(onDisk, records.HighScores, records.SavedHighScores);
      std::copy(onDisk.begin() + 1, onDisk.begin() + 1 + kHighScoreEntries,
                records.HighScores.begin() + 1);
    }
  }
  const std::string table = HighScoreFileText(records);
  const std::string optionsText = OptionsFileText(options, HighScoreCheckOf(records.HighScores));
  if (FileBytes(tableFile) != table || FileBytes(optionsFile) != optionsText) {
    if (!ReplaceSaveFiles(folder, {{tableName, table}, {optionsName, optionsText}})) return false;
  }
  records.SavedHighScores = records.HighScores;
  records.HighScoresCleared = false;
  return true;
}

}  // namespace velbrix
