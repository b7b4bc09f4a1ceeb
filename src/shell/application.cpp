#include "shell/application.h"

namespace velbrix {

void RunMessageLoop(Platform& platform, TMForm& form) {
  while (!form.Terminated()) {
    WindowEvent event;
    while (!form.Terminated() && platform.PollEvent(event))
      form.HandleEvent(event);
    if (form.Terminated()) break;
    // While no frame is due (the game is not the active application) wait for the next event.
    if (!form.Idle()) platform.WaitForEvent(10);
  }
}

void RunGame(Platform& platform) {
  TMForm form(platform);
  form.FormCreate();
  RunMessageLoop(platform, form);
  form.FormDestroy();
}

}  // namespace velbrix
