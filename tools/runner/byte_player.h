#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velbrix::runner {

// Plays the whole game from a string of bytes, for the fuzzer: start-up, then a command per
// group of bytes, each holding keys for some frames and adding a key press, typed text, a
// click, a window event or a shortcut that a long game would come to anyway (the clock running
// out, a crash, the last life, a good score, the finish line). After every frame it checks what
// holds on every screen (CheckInvariants), and at the end shuts the game down as on exit.
//
// The game runs on the headless platform with seed 0 in the working folder, which must hold
// Data/Res and Data/Music; Data/Save is emptied first, so every input plays the same way.
//
// Command bytes: H E [arguments]
//   H  keys held: bit 0 Up, 1 Down, 2 Left, 3 Right, 4 Space, 5 P, 6 Esc, 7 Enter
//   E  low four bits, what happens in the first frame:
//        0 nothing       1 Enter      2 Esc        3 Y            4 N           5 P
//        6 Backspace     7 a typed character (next byte)           8 click at (x, y) and
//        9 a mouse move to (x, y), from the next two bytes scaled to the surface
//        10 close        11 minimise or restore                    12 focus lost or gained
//        13 Alt+Enter    14 Ctrl down or up                        15 a shortcut (next byte)
//      high four bits n: the command lasts 1 + n * n frames
// Shortcuts: 0 the clock nearly out, 1 the car crashes, 2 the last life, 3 a score that
// enters the table, 4 the finish line just ahead (each only in a race, with a car on the road).
class BytePlayer {
 public:
  // At most this many frames per input.
  static constexpr int32_t kMaxFrames = 6000;

  // Plays `data` on the data folder `dataDir` (empty: the working folder), which starts each
  // game without saves or a link file; returns "" when everything held, or what broke and in
  // which frame.
  static std::string Play(const uint8_t* data, size_t size, const std::string& dataDir);
};

}  // namespace velbrix::runner
