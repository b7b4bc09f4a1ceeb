#pragma once

namespace velbrix {

// Where in the source a call was made: as a defaulted last parameter, `CallSite caller =
// CallSite::Here()` names the caller's file and line, so that an error can say where the rule
// was broken.
struct CallSite {
  const char* File = "";
  int Line = 0;

  static constexpr CallSite Here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    return {file, line};
  }
};

}  // namespace velbrix
