#include "platform/quit_signals.h"

#include <atomic>
#include <csignal>

namespace velbrix {

namespace {

// Only this is touched from the handler: a lock-free flag is safe to set there.
std::atomic<bool> g_quit_signal{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnQuitSignal(int) {
  g_quit_signal.store(true);
}

}  // namespace

void InstallQuitSignals() {
#ifdef SIGHUP
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
#else
  for (int sig : {SIGTERM, SIGINT}) {
#endif
    std::signal(sig, OnQuitSignal);
  }
}

bool TakeQuitSignal() {
  return g_quit_signal.exchange(false);
}

}  // namespace velbrix
