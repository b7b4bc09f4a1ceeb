#pragma once

// The table of the ten best results and its file "Data\Save\hs": for each entry, best first,
// four lines: the name as typed, the score, and two reserved numbers.

#include <array>
#include <cstdint>
#include <string>

#include "core/data_root.h"
#include "records/options.h"
#include "records/save_file.h"

namespace velbrix {

inline constexpr const char* kHighScoreFile = "Data\\Save\\hs";
inline constexpr int32_t kHighScoreEntries = 10;
inline constexpr const char* kDefaultHighScoreName = "ANONYMOUS";

// One entry of the high-score table.
struct THighScore {
  std::string Name;
  int32_t Score = 0;
  int32_t Reserved1 = 0;  // stored and read back; the game only ever sets them to 0
  int32_t Reserved2 = 0;
};

// Entries 1..10 the table, 11 the place of a new result.
using HighScoreTable = std::array<THighScore, kHighScoreEntries + 2>;

// The table as the game keeps it between its files and its screens.
struct HighScoreRecords {
  HighScoreTable HighScores{};
  std::string HighScoreCheck;
  // The table as this copy of the game last read or wrote it, to tell the results it gained
  // since from those another copy saved; and whether the player cleared the table and no save
  // has written that yet.
  HighScoreTable SavedHighScores{};
  bool HighScoresCleared = false;
};

// The score of entry `place` (1..10) of the default table: 5000 down to 500.
inline int32_t DefaultHighScore(int32_t place) {
  return (11 - place) * 500;
}

// Entries 1..10 of the default table.
void FillDefaultHighScores(HighScoreTable& table);

// Entries 1..10 as the file at `file` holds them, the default table when it cannot be read.
void ReadHighScoreFile(HighScoreTable& table, const std::string& file);

// The 40 lines of entries 1..10, as the file holds them.
std::string HighScoreFileText(const HighScoreRecords& records);

// The check text of entries 1..10, as the options file keeps it.
std::string HighScoreCheckOf(const HighScoreTable& table);

// True when `score` beats an entry of the table.
bool QualifiesForHighScores(const HighScoreTable& table, int32_t score);

// Entries 1..11 best first. Only a strictly lower score moves down: of two equal scores the
// older one stays above.
void SortHighScores(HighScoreTable& table);

// Start-up's reading of the table and the options, with the save folder held by this copy of
// the game alone: a save that another run left cut short is first finished or undone, and a
// table that fails its check is replaced by the default one.
void LoadRecords(const DataRoot& root, HighScoreRecords& records, StoredOptions& options);

// Writes the table and the options as one, their check text matching the table, so that a
// result or a clearing survives a program that does not end normally. Results that another copy
// of the game saved since this one last read or wrote the files are kept: the table saved is
// the best ten of both, each result once. A table the player cleared since is saved as it is.
// True when saved; otherwise the old files stay and standard error says why.
[[nodiscard]] bool SaveRecords(const DataRoot& root, HighScoreRecords& records,
                               const StoredOptions& options);

}  // namespace velbrix
