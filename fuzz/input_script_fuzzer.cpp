// The runner's input-script parser: any text is either refused with a ScriptError that names
// the script and the line, or read into actions whose frames, keys and events can all be asked
// for.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "runner/script.h"

namespace {

using velbrix::fuzz::Require;
using velbrix::runner::InputScript;
using velbrix::runner::ScriptAction;
using velbrix::runner::ScriptError;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  InputScript script;
  try {
    script = InputScript::Parse(in, "fuzz.script");
  } catch (const ScriptError& e) {
    Require(std::string(e.what()).rfind("fuzz.script:", 0) == 0,
            std::string("the message does not name the script and line: ") + e.what());
    return 0;
  }
  int32_t lastLine = 0;
  for (const ScriptAction& a : script.Actions()) {
    Require(a.First >= 1 && a.Last >= a.First, "an action outside the frames");
    Require(a.Line > lastLine, "actions out of line order");
    lastLine = a.Line;
    Require(a.What != ScriptAction::Type || !a.Text.empty(), "typed text that is empty");
    Require(a.What == ScriptAction::Hold || a.First == a.Last, "a range on a single action");
    for (int32_t frame : {a.First - 1, a.First, a.Last, a.Last + (a.Last < INT32_MAX ? 1 : 0)}) {
      script.HeldAt(frame);
      script.CtrlHeldAt(frame);
      script.EventsAt(frame);
      script.WindowActionsAt(frame);
    }
  }
  return 0;
}
