#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bindings.h"
#include "platform/platform.h"

namespace velbrix::runner {

// A line of an input script that cannot be used; the message names the script and the line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Keys a script can hold over a range of frames.
enum class HeldKey { Up, Down, Left, Right, Space, Ctrl, P, Esc, Y, N, Enter, Z, X, C, Shift };

// What a script line does.
struct ScriptAction {
  enum Kind {
    Hold,         // Keys held during frames First..Last
    Key,          // one key pressed and released in frame First, with its typed character
    Type,         // Text typed in frame First
    Move,         // the mouse moved to (X, Y)
    Click,        // a click at (X, Y)
    Close,        // the window's close button
    Minimise,     // the window is minimised
    Restore,      // the window comes back from the task bar
    FocusLost,    // another application became active
    FocusGained,  // the game became active again
    PadPress,     // one gamepad button pressed and released in frame First
    Resize,       // the window is resized to X x Y
  };
  Kind What = Hold;
  int32_t First = 0;
  int32_t Last = 0;
  std::vector<HeldKey> Keys;   // Hold; for Key, the device state the key also holds (if any)
  std::vector<PadButton> Pad;  // Hold, PadPress: gamepad buttons, in the default layout
  int32_t KeyCode = 0;         // Key
  bool Alt = false;            // Key
  int32_t Char = -1;           // Key: the typed character, -1 for none
  std::string Text;            // Type
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Line = 0;
};

// An input script: one action per line, by frame number, '#' starting a comment.
//
//   F[-G] hold KEY...   keys held during frames F..G: Up Down Left Right Space Ctrl P Esc Y N
//                       Enter Shift Z X C, and gamepad buttons as pad:NAME (pad:south,
//                       pad:stick-left, ...: the names of the binding lines)
//   F pad NAME          a gamepad button pressed and released in frame F: it holds what its
//                       default binding holds, and confirm and back send Enter's and Esc's
//                       characters as the real pad does
//   F key NAME          a key pressed and released in frame F: Enter, Esc, Backspace, Space,
//                       Alt+Enter, or a letter (typed as written)
//   F type TEXT         the text typed in frame F
//   F move X Y          the mouse moves to (X, Y) on the surface
//   F click X Y         the mouse moves to (X, Y) and clicks
//   F resize W H        the window becomes W x H pixels: from then on the mouse's X and Y are
//                       the window's, landing on the picture as the scaled window shows it
//   F close | minimise | restore | focus-lost | focus-gained
class InputScript {
 public:
  // The largest script file read: far more than any hand or tool writes.
  static constexpr uint64_t kMaxScriptSize = 16 << 20;

  // Throws ScriptError naming `name` and the line for anything it cannot read.
  static InputScript Parse(std::istream& in, const std::string& name);
  // The script file at `path`: a regular file of at most kMaxScriptSize bytes. Throws
  // ScriptError for anything else, and for anything it cannot read in it.
  static InputScript Load(const std::string& path);

  // The device states held during `frame`.
  InputStates HeldAt(int32_t frame) const;
  bool CtrlHeldAt(int32_t frame) const;
  // The window events of `frame`, in script order (Ctrl's own key events included).
  std::vector<WindowEvent> EventsAt(int32_t frame) const;
  // The actions of `frame` that change the window rather than send events.
  std::vector<ScriptAction> WindowActionsAt(int32_t frame) const;

  const std::vector<ScriptAction>& Actions() const { return actions_; }
  // Whether a resized window shows the picture in whole multiples only (the settings' scaling).
  void SetIntegerScale(bool integer) { integerScale_ = integer; }

 private:
  // The point of the picture under window point (x, y) in `frame`: the same point until the
  // window is first resized.
  void ToPicture(int32_t frame, int32_t& x, int32_t& y) const;

  std::vector<ScriptAction> actions_;
  bool integerScale_ = false;
};

}  // namespace velbrix::runner
