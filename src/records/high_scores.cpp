#include "records/high_scores.h"

#include <algorithm>
#include <utility>

#include "records/options.h"
#include "shell/form.h"

namespace velbrix {

namespace {

// One character of the check text moved on by one character of a name or a score.
char Mix(char c, char with) {
  const int sum = static_cast<unsigned char>(c) + static_cast<unsigned char>(with);
  return static_cast<char>(sum % 224 + 32);
}

}  // namespace

std::string HighScoreFileText(const GameState& state) {
  std::vector<std::string> lines;
  for (int32_t k = 1; k <= kHighScoreEntries; ++k) {
    const THighScore& e = state.HighScores[k];
    lines.push_back(e.Name);
    lines.push_back(std::to_string(e.Score));
    lines.push_back(std::to_string(e.Reserved1));
    lines.push_back(std::to_string(e.Reserved2));
  }
  return SaveFileText(lines);
}

void SaveRecords(TMForm& form) {
  WriteSaveFiles({{kHighScoreFile, HighScoreFileText(form.State)},
                  {kOptionsFile, OptionsFileText(form.State, form.ComputeHighScoreCheck())}});
}

void TMForm::ResetHighScores() {
  for (int32_t i = 1; i <= kHighScoreEntries; ++i) {
    State.HighScores[i] = THighScore{kDefaultHighScoreName, DefaultHighScore(i), 0, 0};
  }
  // Cleared while the game runs: kept at once. During start-up the files are still being read
  // and checked, and nothing is written.
  if (State.GameMode != modes::kStartUp) SaveRecords(*this);
}

void TMForm::LoadHighScores() {
  if (!FileReadable(kHighScoreFile)) {
    ResetHighScores();
    return;
  }
  const std::vector<SaveLine> lines = ReadSaveLines(kHighScoreFile, 4 * kHighScoreEntries);
  for (int32_t k = 1; k <= kHighScoreEntries; ++k) {
    const size_t first = static_cast<size_t>(4 * (k - 1));
    THighScore& e = State.HighScores[k];
    e.Name = ReadSaveText(lines[first], kDefaultHighScoreName, kHighScoreFile, first + 1);
    e.Score = ReadSaveNumber(lines[first + 1], DefaultHighScore(k), kHighScoreFile, first + 2);
    e.Reserved1 = ReadSaveNumber(lines[first + 2], 0, kHighScoreFile, first + 3);
    e.Reserved2 = ReadSaveNumber(lines[first + 3], 0, kHighScoreFile, first + 4);
  }
}

void TMForm::SaveHighScores() {
  WriteSaveFiles({{kHighScoreFile, HighScoreFileText(State)}});
}

bool TMForm::QualifiesForHighScores() const {
  for (int32_t k = 1; k <= kHighScoreEntries; ++k) {
    if (State.Score > State.HighScores[k].Score) return true;
  }
  return false;
}

void TMForm::InsertHighScore() {
  THighScore& added = State.HighScores[kHighScoreEntries + 1];
  added.Name = State.PlayerName;
  added.Score = State.Score;
  SortHighScores();
  if (State.GameMode != modes::kStartUp) SaveRecords(*this);
}

void TMForm::SortHighScores() {
  // Only a strictly lower score moves down: of two equal scores the older one stays above.
  auto& table = State.HighScores;
  for (int32_t pass = 1; pass <= kHighScoreEntries; ++pass) {
    for (int32_t j = 1; j <= kHighScoreEntries + 1 - pass; ++j) {
      if (table[j].Score < table[j + 1].Score) std::swap(table[j], table[j + 1]);
    }
  }
}

std::string TMForm::ComputeHighScoreCheck() const {
  size_t length = 0;
  for (int32_t k = 1; k <= kHighScoreEntries; ++k)
    length = std::max(length, State.HighScores[k].Name.size());
  std::string check(length, ' ');
  for (int32_t k = 1; k <= kHighScoreEntries; ++k) {
    const THighScore& e = State.HighScores[k];
    for (size_t i = 0; i < e.Name.size(); ++i)
      check[i] = Mix(check[i], e.Name[i]);
    const std::string digits = std::to_string(e.Score);
    for (size_t i = 0; i < digits.size() && i < length; ++i)
      check[i] = Mix(check[i], digits[i]);
  }
  return check;
}

bool TMForm::HighScoreCheckValid() const {
  return State.HighScoreCheck == ComputeHighScoreCheck();
}

}  // namespace velbrix
