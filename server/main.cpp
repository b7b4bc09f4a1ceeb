// velbrix-scores: the world high-score table the game sends its results to.

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "score_service.h"
#include "settings.h"
#include "store.h"

extern char** environ;

namespace {

std::map<std::string, std::string> Environment() {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  return env;
}

int Serve(const velbrix::scores::Settings& settings) {
  // SIGTERM and SIGINT are taken by one thread that stops the server; every other thread has
  // them blocked, so no request is cut off by the signal itself.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  auto store = velbrix::scores::OpenStore(
      settings.Database, settings.SqliteSyncFull ? velbrix::scores::SqliteSync::Full
                                                 : velbrix::scores::SqliteSync::Normal);
  velbrix::scores::ScoreService service(settings, *store);
  const int port = service.Bind();
  std::fprintf(stderr, "velbrix-scores: listening on %s:%d, database %s\n", settings.Host.c_str(),
               port, settings.Database.c_str());
  std::fflush(stderr);

  std::thread waiter([&service, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fprintf(stderr, "velbrix-scores: stopping, finishing the requests under way\n");
    service.Stop();
  });
  service.Serve();
  // Serving ended without a signal (the socket failed): let the waiter go too. Every thread
  // blocks the signal, so it waits for the waiter's sigwait.
  kill(getpid(), SIGTERM);
  waiter.join();
  std::fprintf(stderr, "velbrix-scores: stopped\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using velbrix::scores::Invocation;
  Invocation inv;
  try {
    inv = velbrix::scores::ParseInvocation(std::vector<std::string>(argv + 1, argv + argc),
                                           Environment());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velbrix-scores: %s\n", e.what());
    return 2;
  }
  try {
    switch (inv.Do) {
      case Invocation::Action::Help:
        std::fputs(velbrix::scores::UsageText().c_str(), stdout);
        return 0;
      case Invocation::Action::Version:
        std::printf("velbrix-scores %s\n", VELBRIX_VERSION);
        return 0;
      case Invocation::Action::Remove: {
        auto store = velbrix::scores::OpenStore(inv.Values.Database);
        if (!store->Remove(std::stoll(inv.Argument))) {
          std::fprintf(stderr, "velbrix-scores: there is no result %s\n", inv.Argument.c_str());
          return 1;
        }
        std::printf("removed result %s\n", inv.Argument.c_str());
        return 0;
      }
      case Invocation::Action::Block: {
        auto store = velbrix::scores::OpenStore(inv.Values.Database);
        store->Block(inv.Argument);
        std::printf("blocked %s\n", inv.Argument.c_str());
        return 0;
      }
      case Invocation::Action::Serve:
        return Serve(inv.Values);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velbrix-scores: %s\n", e.what());
    return 1;
  }
  return 1;
}
