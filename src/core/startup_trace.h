#pragma once

// Marks on the way from the program's start to its first presented frame, printed to standard
// error when VELBRIX_STARTUP_TRACE is set in the environment, each with the time since the first
// mark and since the one before it:
//
//   startup:   12.41 ms  (+ 3.02)  fonts ready
//
// Without the variable a mark costs a test of a flag that is read once. Marks may come from any
// thread; their lines are printed whole.

namespace velbrix {

// Prints the mark when tracing is on. `what` is a plain phrase.
void StartupMark(const char* what);

// Whether VELBRIX_STARTUP_TRACE is set.
bool StartupTraceOn();

}  // namespace velbrix
