#pragma once

#include "platform/platform.h"
#include "shell/form.h"

namespace velbrix {

// The message loop: hands window events to the form and runs a frame whenever the frame timer
// fires, until the form ends the application.
void RunMessageLoop(Platform& platform, TMForm& form);

// The whole program on a platform: creates the form, runs its start-up, the message loop and
// its shutdown. Errors propagate to the caller.
void RunGame(Platform& platform);

}  // namespace velbrix
