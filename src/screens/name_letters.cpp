/*
 * Spells a player's name letter by letter with the arrow controls. TurnLastLetter and
 * AddNameLetter are the edits. NameLetterControls::Frame turns the held controls into fresh
 * presses, applies them through Act, and repeats up, down or left while they stay held. Start must
 * be called when the name entry opens, so that controls already down are ignored until they are
 * let go.
 */
#include "screens/name_letters.h"

namespace velbrix {

void TurnLastLetter(std::string& name, int step) {
  if (name.empty()) {
    name.push_back(kNameLetters.front());
    return;
  }
  const size_t at = kNameLetters.find(name.back());
  if (at == std::string_view::npos) {
    name.back() = kNameLetters.front();
    return;
  }
  const int count = static_cast<int>(kNameLetters.size());
  // kNameLetters has 40 letters. Adding count before the second % keeps a negative step in range:
  // "A" at 0 with step -1 gives ((-1 % 40) + 40) % 40 = 39, the space at the end.
  const int turned = ((static_cast<int>(at) + step) % count + count) % count;
  name.back() = kNameLetters[static_cast<size_t>(turned)];
}

bool AddNameLetter(std::string& name) {
  // A name already at the longest length is left unchanged, and false reports that.
  if (name.size() >= kMaxNameLength) return false;
  name.push_back(kNameLetters.front());
  return true;
}

void NameLetterControls::Start(uint8_t held) {
  ignored_ = held;
  before_ = held;
  repeating_ = 0;
  repeatInMs_ = 0;
}

bool NameLetterControls::Act(uint8_t bit, std::string& name) {
  switch (bit) {
    case kUp:
      TurnLastLetter(name, 1);
      return true;
    case kDown:
      TurnLastLetter(name, -1);
      return true;
    case kLeft:
      if (name.empty()) return false;
      name.pop_back();
      return true;
    case kRight:
      return AddNameLetter(name);
    default:
      return false;
  }
}

bool NameLetterControls::Frame(uint8_t held, int32_t elapsedMs, std::string& name) {
  // A bit leaves ignored_ once its control is up and never comes back, so a control held from the
  // start counts only from its next press.
  ignored_ &= held;
  uint8_t live = held & static_cast<uint8_t>(~ignored_);
  // Up and down together cancel each other.
  if ((live & (kUp | kDown)) == (kUp | kDown)) live &= static_cast<uint8_t>(~(kUp | kDown));
  // Only controls that are down now and were not down in the frame before count as presses.
  const uint8_t pressed = live & static_cast<uint8_t>(~before_);
  before_ = live;

  bool changed = false;
  // Presses are handled in this order, so left and right pressed together rub out the last letter
  // and then add an "A".
  for (const uint8_t bit : {kLeft, kRight, kDown, kUp}) {
    if ((pressed & bit) == 0) continue;
    changed |= Act(bit, name);
    // Right never repeats. Of the other new presses, the last one handled becomes the one that
    // repeats.
    if (bit != kRight) {
      repeating_ = bit;
      repeatInMs_ = kRepeatDelayMs;
    }
  }
  // Letting go of the repeating control stops the repeat. In the frame of the press itself the
  // delay is not counted down.
  if ((live & repeating_) == 0) {
    repeating_ = 0;
  } else if ((pressed & repeating_) == 0) {
    // At most one repeat a frame, however long the frame was.
    repeatInMs_ -= elapsedMs;
    if (repeatInMs_ <= 0) {
      changed |= Act(repeating_, name);
      // With 16 ms frames, the first repeat comes on the 25th frame (400 ms) and then every 90 ms.
      // A single 500 ms frame leaves -100, gives one repeat, and restarts at 90, because -100 + 90
      // = -10 is not above 0.
      repeatInMs_ =
          repeatInMs_ + kRepeatEveryMs > 0 ? repeatInMs_ + kRepeatEveryMs : kRepeatEveryMs;
    }
  }
  return changed;
}

}  // namespace velbrix
