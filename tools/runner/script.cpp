/*
 * Turns an input script into per-frame input for the headless runner. Parse reads each line into a
 * ScriptAction and keeps the actions in file order. The runner then asks the script, frame by
 * frame, what to feed the game: HeldAt gives the device states held, EventsAt gives the window
 * events (Ctrl's key edges first, then each line starting in that frame), and WindowActionsAt
 * picks out minimise and restore. Mouse points pass through ToPicture, which uses the latest
 * resize at or before the frame and the scaling set by SetIntegerScale.
 */
#include "runner/script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <sstream>

#include "core/errors.h"
#include "core/printable.h"
#include "core/regular_file.h"
#include "platform/window_fit.h"

namespace velbrix::runner {

namespace {

struct HeldKeyName {
  const char* Name;
  HeldKey Key;
};
// FindHeldKey compares these names with the word in lower case, so Up, UP and up all give
// HeldKey::Up.
constexpr HeldKeyName kHeldKeys[] = {
    {"up", HeldKey::Up},       {"down", HeldKey::Down},   {"left", HeldKey::Left},
    {"right", HeldKey::Right}, {"space", HeldKey::Space}, {"ctrl", HeldKey::Ctrl},
    {"p", HeldKey::P},         {"esc", HeldKey::Esc},     {"y", HeldKey::Y},
    {"n", HeldKey::N},         {"enter", HeldKey::Enter}, {"z", HeldKey::Z},
    {"x", HeldKey::X},         {"c", HeldKey::C},         {"shift", HeldKey::Shift},
};

// Goes through unsigned char because std::tolower on a negative char, as bytes above 0x7F are
// where char is signed, is undefined.
std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A linear search over the names; on no match `key` is left untouched and false comes back.
bool FindHeldKey(const std::string& word, HeldKey& key) {
  const std::string w = Lower(word);
  for (const auto& k : kHeldKeys) {
    if (w == k.Name) {
      key = k.Key;
      return true;
    }
  }
  return false;
}

// Accepts only a whole number: from_chars must succeed and stop at the end, so "12x" and the empty
// string fail, while "-3" parses and is left to the caller's range checks.
bool ParseInt(const std::string& text, int32_t& value) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p == end;
}

// The device state a held key feeds; Ctrl feeds none (it reaches the game as key events).
bool StateOf(HeldKey key, InputState& state) {
  // Z, X and C feed the spare states, Esc feeds Finish and Enter feeds MegaBomb; HeldAt skips any
  // key this returns false for.
  switch (key) {
    case HeldKey::Up:
      state = InputState::Up;
      return true;
    case HeldKey::Down:
      state = InputState::Down;
      return true;
    case HeldKey::Left:
      state = InputState::Left;
      return true;
    case HeldKey::Right:
      state = InputState::Right;
      return true;
    case HeldKey::Z:
      state = InputState::SpareZ;
      return true;
    case HeldKey::X:
      state = InputState::SpareX;
      return true;
    case HeldKey::C:
      state = InputState::SpareC;
      return true;
    case HeldKey::P:
      state = InputState::Pause;
      return true;
    case HeldKey::Esc:
      state = InputState::Finish;
      return true;
    case HeldKey::Y:
      state = InputState::Yes;
      return true;
    case HeldKey::N:
      state = InputState::No;
      return true;
    case HeldKey::Space:
      state = InputState::Fire;
      return true;
    case HeldKey::Enter:
      state = InputState::MegaBomb;
      return true;
    case HeldKey::Shift:
      state = InputState::Shift;
      return true;
    case HeldKey::Ctrl:
      return false;
  }
  return false;
}

// Script text is UTF-8; the game types 8-bit characters, so others are left out.
std::vector<uint8_t> ToLatin1(const std::string& utf8) {
  // Two-byte sequences (lead byte 0xC0 to 0xDF) are decoded and kept when the code point fits a
  // byte, so "é" (C3 A9) becomes 0xE9; longer sequences, stray continuation bytes and a lead byte
  // cut off at the end are skipped whole.
  std::vector<uint8_t> out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
    } else if ((c >> 5) == 6 && i + 1 < utf8.size()) {
      const uint32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      if (cp <= 0xFF) out.push_back(static_cast<uint8_t>(cp));
      i += 2;
    } else {
      ++i;
      while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
        ++i;
    }
  }
  return out;
}

// The gamepad button called `name`, or the line fails.
template <typename Fail>
PadButton PadButtonOrFail(const std::string& name, const Fail& fail) {
  // `fail` always throws, so the dereference below is reached only for a known name; names are
  // looked up as given, so callers lower-case them first.
  const std::optional<PadButton> p = PadButtonFromName(name);
  if (!p) fail("unknown gamepad button \"" + name + "\"");
  return *p;
}

// The actions the pad buttons set off, in the default layout.
std::array<bool, kActionCount> PadActions(const std::vector<PadButton>& pad) {
  // HeldActions is asked with no keyboard key held and exactly the buttons in `pad` held; an empty
  // list gives no action at all.
  static const Bindings defaults = Bindings::Defaults();
  if (pad.empty()) return {};
  return HeldActions(
      defaults, [](const KeyBinding&) { return false; },
      [&pad](PadButton p) { return std::find(pad.begin(), pad.end(), p) != pad.end(); });
}

}  // namespace

InputScript InputScript::Parse(std::istream& in, const std::string& name) {
  InputScript script;
  std::string raw;
  int32_t lineNumber = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    // Scripts saved with CRLF line ends read the same as LF ones.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    auto fail = [&](const std::string& why) {
      // The line and what was read of it are shown escaped: a script is anybody's bytes.
      throw ScriptError(name + ":" + std::to_string(lineNumber) + ": " +
                        Printable(why + ": \"" + raw + "\""));
    };
    std::string line = raw;
    const size_t hash = line.find('#');
    // A '#' inside typed text is text, so comments are only cut from other lines.
    std::istringstream words(line);
    std::string frames, verb;
    // A line is skipped when it has no word or its first word starts with '#'; a later '#' is
    // dealt with once the verb is known.
    if (!(words >> frames)) continue;  // blank
    if (frames[0] == '#') continue;    // comment
    if (!(words >> verb)) fail("missing action after the frame number");
    verb = Lower(verb);
    // The words were read from the uncut line, so the line is cut and they are read again: "5 hold
    // up # wait" ends as frames 5, verb hold and the single argument up.
    if (verb != "type" && hash != std::string::npos) {
      line = line.substr(0, hash);
      words = std::istringstream(line);
      words >> frames >> verb;
      verb = Lower(verb);
    }

    ScriptAction a;
    a.Line = lineNumber;
    // "10-20" gives First 10 and Last 20; with no dash substr takes the whole word, and a leading
    // '-' leaves an empty first part, which ParseInt rejects.
    const size_t dash = frames.find('-');
    if (!ParseInt(frames.substr(0, dash), a.First) || a.First < 1) {
      fail("bad frame number (frames count from 1)");
    }
    // Every action but a ranged hold covers only frame First, which HeldAt relies on when it tests
    // First..Last.
    a.Last = a.First;
    if (dash != std::string::npos) {
      if (verb != "hold") fail("only hold takes a range of frames");
      if (!ParseInt(frames.substr(dash + 1), a.Last) || a.Last < a.First) fail("bad frame range");
    }

    // For type these words are read but unused, since its text comes from the raw line.
    std::vector<std::string> args;
    for (std::string w; words >> w;)
      args.push_back(w);
    auto needArgs = [&](size_t n) {
      if (args.size() != n) fail(verb + " takes " + std::to_string(n) + " argument(s)");
    };
    auto coordinate = [&](const std::string& text, int32_t& v) {
      if (!ParseInt(text, v)) fail("bad coordinate \"" + text + "\"");
    };

    if (verb == "hold") {
      a.What = ScriptAction::Hold;
      if (args.empty()) fail("hold needs at least one key");
      for (const auto& w : args) {
        // The pad: prefix and the button name match in any case; other words must be held-key
        // names.
        if (Lower(w).starts_with("pad:")) {
          a.Pad.push_back(PadButtonOrFail(Lower(w).substr(4), fail));
          continue;
        }
        HeldKey k;
        if (!FindHeldKey(w, k)) fail("unknown key \"" + w + "\"");
        a.Keys.push_back(k);
      }
    } else if (verb == "key") {
      a.What = ScriptAction::Key;
      needArgs(1);
      const std::string k = args[0];
      const std::string lk = Lower(k);
      HeldKey held;
      // Each name sets a key code, a typed character and the device state it holds in its frame;
      // backspace holds none, and alt+enter keeps Char at -1 so it sends no character event.
      if (lk == "enter") {
        a.KeyCode = keys::kEnter, a.Char = 13, a.Keys = {HeldKey::Enter};
      } else if (lk == "esc") {
        a.KeyCode = keys::kEsc, a.Char = 27, a.Keys = {HeldKey::Esc};
      } else if (lk == "backspace") {
        a.KeyCode = keys::kBackspace, a.Char = 8;
      } else if (lk == "space") {
        a.KeyCode = keys::kSpace, a.Char = ' ', a.Keys = {HeldKey::Space};
      } else if (lk == "alt+enter") {
        a.KeyCode = keys::kEnter, a.Alt = true;
      } else if (lk == "up" || lk == "down" || lk == "left" || lk == "right") {
        FindHeldKey(lk, held);
        // The arrows get key codes left 37, up 38, right 39, down 40, and hold their own device
        // state for the frame.
        a.KeyCode = lk == "left" ? 37 : lk == "up" ? 38 : lk == "right" ? 39 : 40;
        a.Keys = {held};
      } else if (k.size() == 1 && std::isalpha(static_cast<unsigned char>(k[0]))) {
        a.KeyCode = std::toupper(static_cast<unsigned char>(k[0]));
        a.Char = static_cast<unsigned char>(k[0]);
        if (FindHeldKey(k, held)) a.Keys = {held};
      } else {
        fail("unknown key \"" + k + "\"");
      }
    } else if (verb == "pad") {
      a.What = ScriptAction::PadPress;
      needArgs(1);
      a.Pad.push_back(PadButtonOrFail(Lower(args[0]), fail));
    } else if (verb == "type") {
      a.What = ScriptAction::Type;
      // The text is the rest of the line after the verb and one blank, as written.
      size_t p = raw.find_first_not_of(" \t");
      p = raw.find_first_of(" \t", p);
      p = raw.find_first_not_of(" \t", p);
      p = raw.find_first_of(" \t", p);
      // After the four scans p sits on the blank after the verb: "5 type  hi" gives " hi", and a
      // line ending at the verb or with one trailing blank fails.
      if (p == std::string::npos) fail("type needs a text");
      a.Text = raw.substr(p + 1);
      if (a.Text.empty()) fail("type needs a text");
    } else if (verb == "move" || verb == "click") {
      a.What = verb == "move" ? ScriptAction::Move : ScriptAction::Click;
      needArgs(2);
      coordinate(args[0], a.X);
      coordinate(args[1], a.Y);
    } else if (verb == "resize") {
      a.What = ScriptAction::Resize;
      needArgs(2);
      coordinate(args[0], a.X);
      coordinate(args[1], a.Y);
      // ToPicture later fits the picture into this size, so it must be at least one pixel each
      // way.
      if (a.X < 1 || a.Y < 1) fail("a window is at least 1 x 1");
    } else if (verb == "close" || verb == "minimise" || verb == "minimize" || verb == "restore" ||
               verb == "focus-lost" || verb == "focus-gained") {
      needArgs(0);
      a.What = verb == "close"          ? ScriptAction::Close
               : verb == "restore"      ? ScriptAction::Restore
               : verb == "focus-lost"   ? ScriptAction::FocusLost
               : verb == "focus-gained" ? ScriptAction::FocusGained
                                        : ScriptAction::Minimise;
    } else {
      fail("unknown action \"" + verb + "\"");
    }
    // File order is kept: EventsAt sends one frame's events in it, and ToPicture breaks ties
    // between resizes with it.
    script.actions_.push_back(std::move(a));
  }
  // Only a hard read error is reported; an empty input gives a script with no actions.
  if (in.bad()) throw ScriptError(name + ": cannot read the script");
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  // A regular file of a bounded size, like every file the game reads: a FIFO or /dev/zero in its
  // place would hold the runner for good or fill the memory.
  std::vector<uint8_t> bytes;
  try {
    bytes =
        ReadDataFile(path, kMaxScriptSize, "an input script", 0, [](std::span<const uint8_t>) {});
  } catch (const GameError& e) {
    // A refused or unreadable file becomes a ScriptError, so callers catch one type for reading
    // and parsing alike.
    throw ScriptError(Printable(e.what()));
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  return Parse(in, path);
}

InputStates InputScript::HeldAt(int32_t frame) const {
  InputStates states;
  // Key and pad lines hold their states only in their own frame, since their Last equals First.
  for (const auto& a : actions_) {
    if ((a.What != ScriptAction::Hold && a.What != ScriptAction::Key &&
         a.What != ScriptAction::PadPress) ||
        frame < a.First || frame > a.Last) {
      continue;
    }
    for (HeldKey k : a.Keys) {
      InputState s;
      if (StateOf(k, s)) states[s] = true;
    }
    // Pad buttons add the states of the actions their default bindings hold; an empty Pad adds
    // nothing.
    AddActionStates(PadActions(a.Pad), states);
  }
  return states;
}

bool InputScript::CtrlHeldAt(int32_t frame) const {
  // Only hold lines can carry Ctrl, since no key name maps to it.
  return std::any_of(actions_.begin(), actions_.end(), [frame](const ScriptAction& a) {
    return a.What == ScriptAction::Hold && frame >= a.First && frame <= a.Last &&
           std::find(a.Keys.begin(), a.Keys.end(), HeldKey::Ctrl) != a.Keys.end();
  });
}

std::vector<WindowEvent> InputScript::EventsAt(int32_t frame) const {
  std::vector<WindowEvent> events;
  // Ctrl's edges come from comparing this frame with the one before; frame 0 is covered by no
  // line, so a ctrl hold from frame 1 sends its key down in frame 1.
  const bool ctrl = CtrlHeldAt(frame), ctrlBefore = CtrlHeldAt(frame - 1);
  if (ctrl && !ctrlBefore) {
    events.push_back({.Kind = WindowEventKind::KeyDown, .Key = keys::kCtrl, .Ctrl = true});
  }
  if (!ctrl && ctrlBefore) events.push_back({.Kind = WindowEventKind::KeyUp, .Key = keys::kCtrl});
  for (const auto& a : actions_) {
    if (a.First != frame || a.What == ScriptAction::Hold) continue;
    switch (a.What) {
      case ScriptAction::Key:
        // Ctrl is as held in this frame, so a ctrl hold over frame 5 with "5 key c" reaches the
        // game as Ctrl+C.
        events.push_back(
            {.Kind = WindowEventKind::KeyDown, .Key = a.KeyCode, .Alt = a.Alt, .Ctrl = ctrl});
        if (a.Char >= 0) {
          events.push_back({.Kind = WindowEventKind::Char, .Char = static_cast<uint8_t>(a.Char)});
        }
        events.push_back(
            {.Kind = WindowEventKind::KeyUp, .Key = a.KeyCode, .Alt = a.Alt, .Ctrl = ctrl});
        break;
      case ScriptAction::Type:
        // Each typed byte is a character event alone, with no key down or up.
        for (uint8_t c : ToLatin1(a.Text))
          events.push_back({.Kind = WindowEventKind::Char, .Char = c});
        break;
      case ScriptAction::Move:
      case ScriptAction::Click: {
        int32_t x = a.X, y = a.Y;
        ToPicture(frame, x, y);
        events.push_back({.Kind = WindowEventKind::MouseMove, .X = x, .Y = y});
        if (a.What == ScriptAction::Click) {
          events.push_back({.Kind = WindowEventKind::Click, .X = x, .Y = y});
        }
        break;
      }
      case ScriptAction::Close:
        events.push_back({.Kind = WindowEventKind::CloseRequest});
        break;
      case ScriptAction::Minimise:
        events.push_back({.Kind = WindowEventKind::Minimise});
        break;
      case ScriptAction::Restore:
        events.push_back({.Kind = WindowEventKind::Restore});
        break;
      case ScriptAction::FocusLost:
        events.push_back({.Kind = WindowEventKind::FocusLost});
        break;
      case ScriptAction::FocusGained:
        events.push_back({.Kind = WindowEventKind::FocusGained});
        break;
      // The held states of a pad press come from HeldAt; here confirm and back also send Enter's
      // and Esc's characters.
      case ScriptAction::PadPress: {
        const std::array<bool, kActionCount> actions = PadActions(a.Pad);
        if (actions[static_cast<int>(Action::Confirm)]) {
          events.push_back({.Kind = WindowEventKind::Char, .Char = keys::kEnter});
        }
        if (actions[static_cast<int>(Action::Back)]) {
          events.push_back({.Kind = WindowEventKind::Char, .Char = keys::kEsc});
        }
        break;
      }
      // A resize changes only how ToPicture maps later mouse points.
      case ScriptAction::Hold:
      case ScriptAction::Resize:
        break;
    }
  }
  return events;
}

void InputScript::ToPicture(int32_t frame, int32_t& x, int32_t& y) const {
  // The highest First not beyond the frame wins; of two in one frame the later line wins, since >=
  // lets it replace the earlier.
  const ScriptAction* resize = nullptr;
  for (const auto& a : actions_) {
    if (a.What == ScriptAction::Resize && a.First <= frame &&
        (resize == nullptr || a.First >= resize->First)) {
      resize = &a;
    }
  }
  if (resize == nullptr) return;
  // The window size and the integer-scale setting place the picture, and the point is mapped in
  // place.
  WindowToPicture(FitPicture(resize->X, resize->Y, integerScale_), x, y, x, y);
}

std::vector<ScriptAction> InputScript::WindowActionsAt(int32_t frame) const {
  std::vector<ScriptAction> out;
  for (const auto& a : actions_) {
    // Only minimise and restore lines starting exactly in this frame; EventsAt also sends their
    // window events.
    if (a.First == frame && (a.What == ScriptAction::Minimise || a.What == ScriptAction::Restore)) {
      out.push_back(a);
    }
  }
  return out;
}

}  // namespace velbrix::runner
