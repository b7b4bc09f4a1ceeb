#pragma once

#include <functional>

#include "platform/platform.h"
#include "shell/form.h"

namespace velbrix {

// The message loop: hands window events to the form and runs a frame whenever the frame timer
// fires, until the form ends the application.
void RunMessageLoop(Platform& platform, TMForm& form);

// The whole program on a platform: creates the form, runs its start-up, the message loop and
// its shutdown. Errors propagate to the caller, which shows them; a frame that fails keeps the
// high-score table and the options first (KeepRecordsAfterFailure). The game's files are below
// `root`: the working folder unless told otherwise. `setUp`, when given, sets the form up for
// this run (the score server, the display for this run, ...) before its start-up.
void RunGame(Platform& platform, const DataRoot& root = DataRoot(),
             const std::function<void(TMForm&)>& setUp = {});

// Guards a run of the game: when its scope ends, however it ends, the table and the options are
// saved once. At a normal end that is the form's save at exit (a no-op when the shutdown has
// made it already); when an error is on its way out, KeepRecordsAfterFailure.
class ShutdownSave {
 public:
  explicit ShutdownSave(TMForm& form);
  ~ShutdownSave();
  ShutdownSave(const ShutdownSave&) = delete;
  ShutdownSave& operator=(const ShutdownSave&) = delete;

 private:
  TMForm& form_;
  int exceptions_;
};

// Whether the game state still holds a table and options worth keeping: the game is past its
// start-up (so both were read and checked), on a screen and dialog it knows, with switches
// that are 0 or 1.
bool RecordsIntact(const GameState& state);

// After a frame or an event failed: saves the table and the options together when they are
// intact and not yet saved at the end of the run, and says on standard error what became of
// them. Never throws.
void KeepRecordsAfterFailure(TMForm& form) noexcept;

}  // namespace velbrix
