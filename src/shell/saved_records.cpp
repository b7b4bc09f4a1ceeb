// The form's side of the save files: the table and the options read at the start and written
// whenever they change, with what the records cannot know (whether the start-up is still
// running, and what a result is).
#include "records/high_scores.h"
#include "records/options.h"
#include "shell/form.h"

namespace velbrix {

void LoadRecords(TMForm& form) {
  LoadRecords(form.Root, form.State, form.State);
}

bool SaveRecords(TMForm& form) {
  if (form.FullScreenToKeep() == form.State.FullScreen) {
    return SaveRecords(form.Root, form.State, form.State);
  }
  // Full screen or a window from the command line lasts for this run only.
  StoredOptions kept = form.State;
  kept.FullScreen = form.FullScreenToKeep();
  return SaveRecords(form.Root, form.State, kept);
}

void TMForm::ResetHighScores() {
  FillDefaultHighScores(State.HighScores);
  // Cleared while the game runs: kept at once, and nothing saved before comes back into it.
  // During start-up the files are still being read and checked, and nothing is written.
  if (State.GameMode != modes::kStartUp) {
    State.HighScoresCleared = true;
    static_cast<void>(SaveRecords(*this));  // a failure is reported; the game plays on
  }
}

void TMForm::LoadHighScores() {
  const std::string file = Root.Path(kHighScoreFile);
  if (!FileReadable(file)) {
    ResetHighScores();
    return;
  }
  ReadHighScoreFile(State.HighScores, file);
}

void TMForm::SaveHighScores() {
  static_cast<void>(SaveRecords(*this));  // a failure is reported; the game plays on
}

bool TMForm::QualifiesForHighScores() const {
  return velbrix::QualifiesForHighScores(State.HighScores, State.Score);
}

void TMForm::InsertHighScore() {
  THighScore& added = State.HighScores[kHighScoreEntries + 1];
  added.Name = State.PlayerName;
  added.Score = State.Score;
  SortHighScores();
  // A failure is reported; the game plays on.
  if (State.GameMode != modes::kStartUp) static_cast<void>(SaveRecords(*this));
}

void TMForm::SortHighScores() {
  velbrix::SortHighScores(State.HighScores);
}

std::string TMForm::ComputeHighScoreCheck() const {
  return HighScoreCheckOf(State.HighScores);
}

bool TMForm::HighScoreCheckValid() const {
  return State.HighScoreCheck == ComputeHighScoreCheck();
}

void TMForm::LoadOptions() {
  ReadOptionsFile(Root, State, State.HighScoreCheck);
}

void TMForm::SaveOptions() {
  // Never the options file alone: its check text has to match the table's file. A failed save
  // has said so on standard error, and the game plays on.
  static_cast<void>(SaveRecords(*this));
}

void TMForm::SaveOptionsAndQuit() {
  SaveOptions();
  Terminate();
}

}  // namespace velbrix
