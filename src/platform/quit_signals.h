#pragma once

namespace velbrix {

// The signals by which the system ends a program (SIGTERM, SIGINT, SIGHUP) are caught and only
// noted; the platform turns a noted signal into the window event Quit between two frames, so
// the game ends as the exit question's "Yes" would, keeping its table and options.
void InstallQuitSignals();

// Whether a quit signal came since the last call; the note is cleared.
bool TakeQuitSignal();

// For a game that is ending anyway (its error box is up): the quit signals end the program
// at once again, as they end any program, and a process forked from it after this (the box's
// own) ends with it. True when one came while they were only noted, so that the player who
// asked to quit is not shown a box first.
bool EndOnQuitSignals();

// A write past the file size limit (ulimit -f) fails with EFBIG, like a full disk, instead of
// ending the program with SIGXFSZ: a save that does not fit is reported and tried again later.
void IgnoreFileSizeSignal();

}  // namespace velbrix
