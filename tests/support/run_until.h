#pragma once

// Waiting for a state instead of counting frames: a game stepped until something holds, and the
// first row of a runner's trace where something holds. Both give up after a generous number of
// frames and then fail with what was waited for, so that a test says "the menu has slid in"
// rather than "frame 130".

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runner/headless_game.h"

namespace velbrix::testing {

// Steps `game` one frame at a time until `holds` is true, for at most `maxFrames` frames; the
// frames run go to `ran`. Holding before any frame runs counts: no frame is run then.
inline ::testing::AssertionResult RunUntil(runner::HeadlessGame& game,
                                           const std::function<bool()>& holds, int maxFrames,
                                           const std::string& what, int* ran = nullptr) {
  int frames = 0;
  while (!holds() && frames < maxFrames) {
    game.StepFrame();
    ++frames;
  }
  if (ran != nullptr) *ran = frames;
  if (holds()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "waited " << maxFrames << " frames for " << what << ", in vain";
}

using TraceRow = std::map<std::string, std::string>;

// A test of a trace row: the field `name` reads `value`.
inline std::function<bool(const TraceRow&)> FieldIs(const std::string& name,
                                                    const std::string& value) {
  return [name, value](const TraceRow& row) {
    const auto it = row.find(name);
    return it != row.end() && it->second == value;
  };
}

// The first frame from frame `from` on (frames count from 1, as in the trace) whose row passes
// `holds`, looked for over at most `within` frames; it goes to `frame`.
inline ::testing::AssertionResult FindFrame(const std::vector<TraceRow>& rows, int from, int within,
                                            const std::function<bool(const TraceRow&)>& holds,
                                            const std::string& what, int& frame) {
  frame = 0;
  for (int f = std::max(from, 1); f < from + within && f <= static_cast<int>(rows.size()); ++f) {
    if (holds(rows[static_cast<size_t>(f) - 1])) {
      frame = f;
      return ::testing::AssertionSuccess();
    }
  }
  return ::testing::AssertionFailure()
         << "looked for " << what << " from frame " << from << " over " << within
         << " frames (the trace has " << rows.size() << "), in vain";
}

}  // namespace velbrix::testing
