#pragma once

// The dialog windows, as GameState::DialogState holds them.

#include <cstdint>
#include <ostream>

namespace velbrix {

// The dialog that is open. The numbers are the game's own: the runner's trace prints them.
enum class Dialog : uint8_t {
  None = 0,
  LevelIntro = 1,
  Pause = 2,
  TimeOver = 3,
  FinishRace = 4,  // "Finish race?"
  NameEntry = 5,
  SendResult = 6,  // "Send the result?"
  Sending = 7,
  GameOver = 8,
  ExitGame = 9,          // "Exit the game?", over any screen
  ClearHighScores = 10,  // "Clear the high-score table?", over the high-score screen
};

inline constexpr Dialog kLastDialog = Dialog::ClearHighScores;

// The dialog's number, for traces and messages.
constexpr int32_t DialogNumber(Dialog d) {
  return static_cast<int32_t>(d);
}

inline std::ostream& operator<<(std::ostream& out, Dialog d) {
  return out << DialogNumber(d);
}

// The dialogs that cover the scene without a window frame.
constexpr bool IsFramelessDialog(Dialog d) {
  return d == Dialog::LevelIntro || d == Dialog::Pause || d == Dialog::TimeOver ||
         d == Dialog::GameOver;
}

// The exit and clear questions, which open over any screen and keep its buttons for it.
constexpr bool IsScreenDialog(Dialog d) {
  return d == Dialog::ExitGame || d == Dialog::ClearHighScores;
}

}  // namespace velbrix
