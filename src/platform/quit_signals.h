#pragma once

namespace velbrix {

// The signals by which the system ends a program (SIGTERM, SIGINT, SIGHUP) are caught and only
// noted; the platform turns a noted signal into the window event Quit between two frames, so
// the game ends as the exit question's "Yes" would, keeping its table and options.
void InstallQuitSignals();

// Whether a quit signal came since the last call; the note is cleared.
bool TakeQuitSignal();

}  // namespace velbrix
