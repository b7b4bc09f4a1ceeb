/*
 * Runs the game's form from start-up to shutdown and makes sure the high-score table and options
 * are saved once, however the run ends. RunGame makes the form, lets `setUp` adjust it, runs
 * FormCreate, then puts a ShutdownSave guard on the stack before the message loop. The guard's
 * destructor compares the count of uncaught exceptions with the count at its construction to tell
 * a normal end from an error on its way out. A normal end goes to SaveRecordsAtExit, which does
 * nothing after FormDestroy has saved. An error goes to KeepRecordsAfterFailure, which saves only
 * when RecordsIntact accepts the state.
 */
#include "shell/application.h"

#include <cstdio>
#include <exception>

#include "records/high_scores.h"

namespace velbrix {

void RunMessageLoop(Platform& platform, TMForm& form) {
  while (!form.Terminated()) {
    WindowEvent event;
    // Drains every pending event before a frame may run, checking Terminated each time so that
    // nothing is handled after an event ends the game.
    while (!form.Terminated() && platform.PollEvent(event))
      form.HandleEvent(event);
    if (form.Terminated()) break;
    // While no frame is due (the game is not the active application) wait for the next event.
    if (!form.Idle()) platform.WaitForEvent(10);
  }
}

void RunGame(Platform& platform, const DataRoot& root, const std::function<void(TMForm&)>& setUp) {
  TMForm form(platform);
  form.Root = root;
  if (setUp) setUp(form);
  form.FormCreate();
  // Made after FormCreate: if start-up throws, no guard exists and the files stay as they were. If
  // the loop throws, FormDestroy is skipped and the guard decides.
  const ShutdownSave save(form);
  RunMessageLoop(platform, form);
  form.FormDestroy();
}

ShutdownSave::ShutdownSave(TMForm& form) : form_(form), exceptions_(std::uncaught_exceptions()) {}

ShutdownSave::~ShutdownSave() {
  // More uncaught exceptions than at construction, such as 1 now against 0 then, means the guard
  // is being destroyed during unwinding.
  if (std::uncaught_exceptions() > exceptions_) {
    KeepRecordsAfterFailure(form_);
    return;
  }
  // Both catches keep the destructor from throwing, which would end the program while it unwinds.
  try {
    form_.SaveRecordsAtExit();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Velbrix: the high scores and options could not be saved: %s\n", e.what());
  } catch (...) {
    std::fputs("Velbrix: the high scores and options could not be saved\n", stderr);
  }
}

bool RecordsIntact(const GameState& state) {
  switch (state.GameMode) {
    case modes::kMainMenu:
    case modes::kRace:
    case modes::kOptions:
    case modes::kHighScores:
    case modes::kHelp:
    case modes::kCarSelection:
      break;
    default:
      return false;  // start-up: the files are not read and checked yet
  }
  // Any other byte, such as 2, marks the switches as damaged, and nothing is saved.
  auto isSwitch = [](uint8_t v) { return v == 0 || v == 1; };
  return state.DialogState <= kLastDialog && isSwitch(state.FullScreen) &&
         isSwitch(state.MusicOn) && isSwitch(state.SoundOn);
}

void KeepRecordsAfterFailure(TMForm& form) noexcept {
  if (form.RecordsSavedAtExit()) return;
  if (!RecordsIntact(form.State)) {
    std::fputs(
        "Velbrix: the game stopped in a state that cannot be trusted; the saved high "
        "scores and options are left as they were\n",
        stderr);
    return;
  }
  try {
    form.SaveRecordsAtExit();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Velbrix: the high scores and options could not be saved: %s\n", e.what());
  } catch (...) {
    std::fputs("Velbrix: the high scores and options could not be saved\n", stderr);
  }
}

}  // namespace velbrix
