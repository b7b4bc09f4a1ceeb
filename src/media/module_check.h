#pragma once

// The game's two songs are XM tracker modules. The music player takes what it can of a file and
// plays the rest as silence, so a damaged song would go unnoticed; start-up walks the whole file
// instead, as the player would read it, and leaves out one that does not hold together.

#include <cstdint>
#include <span>
#include <string>

namespace velbrix {

// Walks an XM module (format version 0x0104) from its header through every pattern,
// instrument and sample, checking that each part lies inside the data and holds values the
// format allows. Throws GameError("Damaged file \"<fileName>\": <what> (at byte N)").
void CheckModule(std::span<const uint8_t> bytes, const std::string& fileName);

// The song file at `path` (written with backslashes), when there is one: a missing song is no
// error (the game plays on without it), an unreadable or damaged one is. Throws GameError with
// the message of a broken data file.
void CheckSongFile(const std::string& path);

}  // namespace velbrix
