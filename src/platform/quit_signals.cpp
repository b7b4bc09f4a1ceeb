#include "platform/quit_signals.h"

#include <atomic>
#include <csignal>

#ifdef __linux__
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace velbrix {

namespace {

// Only this is touched from the handler: a lock-free flag is safe to set there.
std::atomic<bool> g_quit_signal{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnQuitSignal(int) {
  g_quit_signal.store(true);
}

#ifdef __linux__
// The game that is ending, for the processes forked from it: 0 while it is not.
std::atomic<pid_t> g_ending_game{0};

// In a process just forked from a game that is ending: the system ends it when the game ends,
// so that a message box does not stay on the screen without its game.
extern "C" void EndWithTheGame() {
  const pid_t game = g_ending_game.load();
  if (game == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != game) _exit(1);  // the game ended before the line above
}
#endif

#ifdef SIGHUP
constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
#else
constexpr int kQuitSignals[] = {SIGTERM, SIGINT};
#endif

}  // namespace

void InstallQuitSignals() {
  for (int sig : kQuitSignals)
    std::signal(sig, OnQuitSignal);
}

bool TakeQuitSignal() {
  return g_quit_signal.exchange(false);
}

bool EndOnQuitSignals() {
#ifdef __linux__
  // A process made from now on (the message box's own, which SDL forks) ends with the game.
  static const bool followed = pthread_atfork(nullptr, nullptr, EndWithTheGame) == 0;
  static_cast<void>(followed);
  g_ending_game.store(getpid());
#endif
  // First the default again, then the note: a signal between the two is not lost.
  for (int sig : kQuitSignals)
    std::signal(sig, SIG_DFL);
  return TakeQuitSignal();
}

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace velbrix
