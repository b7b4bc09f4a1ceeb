#pragma once

// The one way the game writes a file: in full under a fresh name, flushed to the disk, and only
// then renamed into place, the folder flushed after it. A write cut short at any point leaves the
// old file or the new one, never a part of one.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velbrix {

// The length of the random part of a fresh name.
inline constexpr size_t kFreshSuffixLength = 6;

// Letters and digits, kFreshSuffixLength of them, drawn anew each time.
std::string FreshSuffix();

// True when `name` is `base` + `infix` + a suffix as FreshSuffix makes it.
bool IsFreshName(std::string_view name, std::string_view base, std::string_view infix);

// Flushes the names of the folder open as `dir` to the disk. Returns 0 or the error; a file
// system that cannot flush a folder has nothing to flush.
[[nodiscard]] int SyncFolder(int dir);

// Writes `bytes` to a fresh file `base` + `infix` + FreshSuffix() in the folder open as `dir`,
// made exclusively and never through a link, and flushes it to the disk. Returns 0 and the
// name, or the error (and nothing is left behind).
[[nodiscard]] int WriteFreshFile(int dir, const std::string& base, std::string_view infix,
                                 std::span<const uint8_t> bytes, std::string& name);

// Replaces the file at `path` with `bytes`: a fresh file beside it, flushed, renamed over it, and
// the folder flushed. False, with the reason in `error`, when that failed; the old file is then
// as it was.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                       std::string& error);

}  // namespace velbrix
