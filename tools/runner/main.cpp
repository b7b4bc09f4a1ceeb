// velbrix-run: the whole game on the headless platform, frame by frame, from a seed and an
// input script, with PNG snapshots and a per-frame trace.

#include <cstdio>
#include <string>

#include "platform/quit_signals.h"
#include "runner/runner.h"

int main(int argc, char** argv) {
  velbrix::runner::RunnerOptions options;
  std::string error;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(velbrix::runner::kRunnerUsage, stdout);
      return 0;
    }
  }
  if (!velbrix::runner::ParseRunnerArguments(argc, argv, options, error)) {
    std::fprintf(stderr, "velbrix-run: %s\n%s", error.c_str(), velbrix::runner::kRunnerUsage);
    return 2;
  }
  // Ended by the system, the run ends as the game would: the table and options are saved.
  velbrix::InstallQuitSignals();
  velbrix::IgnoreFileSizeSignal();
  return velbrix::runner::RunHeadless(options);
}
