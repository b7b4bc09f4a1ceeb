#pragma once

#include <stdexcept>
#include <string>

namespace velbrix {

// An error of the game with the message shown to the player (a missing image or sound, an
// unreadable data file).
class GameError : public std::runtime_error {
 public:
  explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace velbrix
