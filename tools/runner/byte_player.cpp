/*
 * Replays a byte string as player input on a freshly booted headless game and returns the first
 * failure as text, or an empty string when start-up, every frame, every invariant check and the
 * shutdown all pass. Each record is a byte of held keys and then an event byte. The event byte's
 * low four bits pick one event, which may be a key, a typed character, a click or move, a window
 * change, or a shortcut that hurries the race toward its end. Its high four bits r make the record
 * last 1 + r*r frames. Events are pushed on the record's first frame only. Play stops when the
 * bytes run out, at kMaxFrames, or when the form terminates.
 */
#include "runner/byte_player.h"

#include <exception>
#include <filesystem>
#include <vector>

#include "car/my_car.h"
#include "core/data_root.h"
#include "runner/headless_game.h"
#include "runner/invariants.h"

namespace velbrix::runner {

namespace {

// Reads the bytes in order; past the end every read is 0.
class ByteReader {
 public:
  // Reads past the end give 0, so a cut-off record still plays; a click whose coordinates are
  // missing lands at (0, 0).
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return pos_ < size_; }
  uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A negative `typed` sends no Char event, only the key going down and up.
void KeyPress(std::vector<WindowEvent>& events, int32_t key, int32_t typed) {
  events.push_back({.Kind = WindowEventKind::KeyDown, .Key = key});
  if (typed >= 0)
    events.push_back({.Kind = WindowEventKind::Char, .Char = static_cast<uint8_t>(typed)});
  events.push_back({.Kind = WindowEventKind::KeyUp, .Key = key});
}

// Does nothing outside a race or without a player car. `which % 5` picks one of five cases: cap
// the clock at 300, crash a driving car, leave one life, add 20000 to the score, or set the finish
// line one past the car's Y.
void Shortcut(TMForm& form, uint8_t which) {
  GameState& s = form.State;
  TMyCarSprite* car = form.Race != nullptr ? form.Race->PlayerCar.Get() : nullptr;
  if (s.GameMode != modes::kRace || car == nullptr) return;
  switch (which % 5) {
    case 0:
      if (s.TimeLeft > 300) s.TimeLeft = 300;
      break;
    case 1:
      if (car->Status == CarStatus::Driving) car->Crash();
      break;
    case 2:
      s.Lives = 1;
      break;
    case 3:
      s.Score += 20000;
      break;
    default:
      form.Race->Course.FinishLineY = car->Y + 1;
      break;
  }
}

}  // namespace

std::string BytePlayer::Play(const uint8_t* data, size_t size, const std::string& dataDir) {
  const DataRoot root(dataDir);
  std::error_code ec;
  // The error_code overloads keep a missing save folder or play.url from throwing.
  std::filesystem::remove_all(root.Path("Data\\Save"), ec);
  std::filesystem::remove(root.Path("play.url"), ec);

  HeadlessGame game(
      HeadlessGame::Options{.DataDir = dataDir, .Fps = 85, .Seed = 0, .RealText = false});
  try {
    game.Boot();
  } catch (const std::exception& e) {
    return std::string("start-up failed: ") + e.what();
  }
  ByteReader in(data, size);
  int32_t frame = 0;
  bool minimised = false;
  bool focused = true;
  bool ctrl = false;
  while (in.More() && frame < kMaxFrames && !game.Form->Terminated()) {
    const uint8_t heldBits = in.Next();
    const uint8_t event = in.Next();
    // r runs from 0 to 15, so a record lasts 1 to 226 frames; event 0x38 gives r = 3, a click held
    // for 10 frames.
    const int32_t repeat = event >> 4;
    const int32_t frames = 1 + repeat * repeat;

    InputStates held;
    const InputState order[] = {InputState::Up,     InputState::Down,    InputState::Left,
                                InputState::Right,  InputState::Fire,    InputState::Pause,
                                InputState::Finish, InputState::MegaBomb};
    // Bit 0 is Up and bit 7 is MegaBomb, in the order of the array above.
    for (int bit = 0; bit < 8; ++bit) {
      if ((heldBits >> bit) & 1) held[order[bit]] = true;
    }
    std::vector<WindowEvent> events;
    InputStates first = held;  // the first frame also holds the key pressed in it
    auto point = [&](WindowEventKind kind) {
      // Each byte is scaled to the 800 by 600 screen, so bytes 128 and 128 give (400, 300).
      const int32_t x = in.Next() * 800 / 256;
      const int32_t y = in.Next() * 600 / 256;
      events.push_back({.Kind = WindowEventKind::MouseMove, .X = x, .Y = y});
      if (kind == WindowEventKind::Click) events.push_back({.Kind = kind, .X = x, .Y = y});
    };
    switch (event & 0x0F) {
      case 1:
        KeyPress(events, keys::kEnter, keys::kEnter);
        first[InputState::MegaBomb] = true;
        break;
      case 2:
        KeyPress(events, keys::kEsc, keys::kEsc);
        first[InputState::Finish] = true;
        break;
      case 3:
        KeyPress(events, 'Y', 'Y');
        first[InputState::Yes] = true;
        break;
      case 4:
        KeyPress(events, 'N', 'N');
        first[InputState::No] = true;
        break;
      case 5:
        KeyPress(events, 'P', 'P');
        first[InputState::Pause] = true;
        break;
      case 6:
        KeyPress(events, keys::kBackspace, keys::kBackspace);
        break;
      case 7:
        events.push_back({.Kind = WindowEventKind::Char, .Char = in.Next()});
        break;
      case 8:
        point(WindowEventKind::Click);
        break;
      case 9:
        point(WindowEventKind::MouseMove);
        break;
      case 10:
        events.push_back({.Kind = WindowEventKind::CloseRequest});
        break;
      case 11:
        // The platform screen is told of the change too, not just the game's event queue.
        minimised = !minimised;
        game.Platform->Screen().SetMinimised(minimised);
        events.push_back(
            {.Kind = minimised ? WindowEventKind::Minimise : WindowEventKind::Restore});
        break;
      case 12:
        focused = !focused;
        events.push_back(
            {.Kind = focused ? WindowEventKind::FocusGained : WindowEventKind::FocusLost});
        break;
      case 13:
        events.push_back({.Kind = WindowEventKind::KeyDown, .Key = keys::kEnter, .Alt = true});
        events.push_back({.Kind = WindowEventKind::KeyUp, .Key = keys::kEnter, .Alt = true});
        break;
      case 14:
        // A KeyDown is sent when Ctrl turns on, and a KeyUp when it turns off.
        ctrl = !ctrl;
        events.push_back({.Kind = ctrl ? WindowEventKind::KeyDown : WindowEventKind::KeyUp,
                          .Key = keys::kCtrl,
                          .Ctrl = ctrl});
        break;
      case 15:
        Shortcut(*game.Form, in.Next());
        break;
      default:
        break;
    }

    // The caps are checked again here, so a long repeat still stops at kMaxFrames or when the form
    // terminates.
    for (int32_t i = 0; i < frames && frame < kMaxFrames && !game.Form->Terminated(); ++i) {
      ++frame;
      if (i == 0) {
        for (const WindowEvent& e : events)
          game.Platform->PushEvent(e);
      }
      // Only the record's first frame gets the extra key from `first`; later frames hold just the
      // bits from the byte.
      game.Platform->Keys().Held() = i == 0 ? first : held;
      try {
        game.StepFrame();
      } catch (const std::exception& e) {
        return "frame " + std::to_string(frame) + " failed: " + e.what();
      }
      // The first broken invariant ends the replay at once, without Shutdown.
      if (const std::string broken = CheckInvariants(*game.Form); !broken.empty())
        return "after frame " + std::to_string(frame) + ": " + broken;
    }
  }
  try {
    game.Shutdown();
  } catch (const std::exception& e) {
    return std::string("the shutdown failed: ") + e.what();
  }
  return {};
}

}  // namespace velbrix::runner
