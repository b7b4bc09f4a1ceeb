#pragma once

// The table of the ten best results and its file "Data\Save\hs": for each entry, best first,
// four lines: the name as typed, the score, and two reserved numbers.

#include <string>

#include "records/save_file.h"
#include "shell/game_state.h"

namespace velbrix {

class TMForm;

inline constexpr const char* kHighScoreFile = "Data\\Save\\hs";
inline constexpr int32_t kHighScoreEntries = 10;
inline constexpr const char* kDefaultHighScoreName = "ANONYMOUS";

// The score of entry `place` (1..10) of the default table: 5000 down to 500.
inline int32_t DefaultHighScore(int32_t place) {
  return (11 - place) * 500;
}

// The 40 lines of entries 1..10, as the file holds them.
std::string HighScoreFileText(const GameState& state);

// Start-up's reading of the table and the options, with the save folder held by this copy of
// the game alone: a save that another run left cut short is first finished or undone, and a
// table that fails its check is replaced by the default one.
void LoadRecords(TMForm& form);

// Writes the table and the options as one, their check text matching the table, so that a
// result or a clearing survives a program that does not end normally. Results that another copy
// of the game saved since this one last read or wrote the files are kept: the table saved is
// the best ten of both, each result once. A table the player cleared since is saved as it is.
// True when saved; otherwise the old files stay and standard error says why.
[[nodiscard]] bool SaveRecords(TMForm& form);

}  // namespace velbrix
