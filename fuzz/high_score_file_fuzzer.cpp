// The high-score file reader: whatever "Data\Save\hs" holds, the table loads without a fault,
// every name is a value the game can use, and the table read comes back the same after it has
// been saved and read again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "records/high_scores.h"
#include "records/save_file.h"

namespace {

using velbrix::THighScore;
using velbrix::fuzz::FuzzGame;
using velbrix::fuzz::Require;

std::string Describe(const THighScore& e) {
  return "\"" + e.Name.substr(0, 40) + "\" (" + std::to_string(e.Name.size()) + " characters) " +
         std::to_string(e.Score) + " " + std::to_string(e.Reserved1) + " " +
         std::to_string(e.Reserved2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velbrix::fuzz::QuietWarnings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzGame game;
  velbrix::TMForm& form = game.Form();
  velbrix::GameState& state = form.State;
  state.GameMode = velbrix::modes::kStartUp;  // loading writes nothing back

  game.Put("Data/Save/hs", data, size);
  form.LoadHighScores();
  THighScore loaded[velbrix::kHighScoreEntries + 1];
  for (int32_t k = 1; k <= velbrix::kHighScoreEntries; ++k) {
    loaded[k] = state.HighScores[k];
    Require(loaded[k].Name.size() <= velbrix::kMaxSaveLineLength,
            "entry " + std::to_string(k) + " has an overlong name");
  }
  // The check text and the table's other uses take any table.
  form.ComputeHighScoreCheck();
  form.QualifiesForHighScores();

  game.Put("Data/Save/hs", velbrix::HighScoreFileText(state));
  form.LoadHighScores();
  for (int32_t k = 1; k <= velbrix::kHighScoreEntries; ++k) {
    const THighScore& again = state.HighScores[k];
    Require(again.Name == loaded[k].Name && again.Score == loaded[k].Score &&
                again.Reserved1 == loaded[k].Reserved1 && again.Reserved2 == loaded[k].Reserved2,
            "entry " + std::to_string(k) + " changed on its way through the file: " +
                Describe(loaded[k]) + " became " + Describe(again));
  }
  form.SortHighScores();
  return 0;
}
