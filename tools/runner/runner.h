#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velbrix::runner {

struct RunnerOptions {
  // The folder that holds Data/; empty: found as the game finds it, with the saves in the
  // player's own folder when the data is installed.
  std::string DataDir;
  int32_t Fps = 85;
  uint32_t Seed = 0;
  int32_t Frames = 600;
  std::string InputFile;
  std::vector<std::pair<int32_t, std::string>> Shots;  // frame, PNG file
  std::string TraceFile;
  std::string ScoreServer;  // empty: the build's default
  // A settings file read as the game reads its own (made with the defaults when missing): its
  // score server (unless --score-server gives one) and whether losing the focus pauses a race.
  // The window and sound settings mean nothing without a window or a sound card.
  std::string SettingsFile;
  int32_t RaceCar = 0;  // 1..4: straight into a race with that car; 0: the menus
  // The random player with this seed instead of an input script (see bot.h); the game is
  // started again whenever it ends, and the run's figures are printed at the end.
  std::optional<uint32_t> BotSeed;
};

// Reads the command line. False with a message in `error` for anything it does not know.
bool ParseRunnerArguments(int argc, const char* const* argv, RunnerOptions& options,
                          std::string& error);

extern const char* const kRunnerUsage;

// Boots the game on the headless platform and runs it frame by frame as the options say, then
// shuts it down as on exit. Returns the exit status; messages go to standard error.
int RunHeadless(const RunnerOptions& options);

}  // namespace velbrix::runner
