/*
 * Tests how the scores server builds its settings from the command line, the environment and a
 * config file, and what it refuses. ParseInvocation takes the argument list and an environment
 * map, and returns the chosen action with its argument and the resolved values. It throws
 * std::runtime_error on bad input.
 */
#include "settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velbrix::scores {
namespace {

// The file is named by process id in the test temp folder, and is reached only through
// VELBRIX_SCORES_CONFIG.
TEST(ServerSettings, CommandLineBeatsEnvironmentBeatsFile) {
  const auto file = std::filesystem::path(::testing::TempDir()) /
                    ("velbrix-scores-" + std::to_string(getpid()) + ".conf");
  std::ofstream(file) << "# the world table\n"
                         "listen = 0.0.0.0:9000\n"
                         "database = sqlite:/var/lib/x.db   # kept\n"
                         "threads = 4\n"
                         "results_per_minute = 7\n";
  const std::map<std::string, std::string> env = {{"VELBRIX_SCORES_CONFIG", file.string()},
                                                  {"VELBRIX_SCORES_THREADS", "6"},
                                                  {"VELBRIX_SCORES_MAX_SCORE", "5000"},
                                                  {"VELBRIX_SCORES_SQLITE_SYNC", "normal"}};
  // A bracketed IPv6 listen address is split into the host without brackets and the port.
  const Invocation inv = ParseInvocation({"--max-score", "6000", "--listen", "[::1]:81"}, env);
  EXPECT_EQ(inv.Do, Invocation::Action::Serve);
  EXPECT_EQ(inv.Values.Host, "::1");
  EXPECT_EQ(inv.Values.Port, 81);
  // The database comes only from the file, with its trailing comment and spaces stripped.
  EXPECT_EQ(inv.Values.Database, "sqlite:/var/lib/x.db");
  // Threads is 6 from the environment rather than 4 from the file. Max score is 6000 from the
  // command line rather than 5000 from the environment.
  EXPECT_EQ(inv.Values.Threads, 6);
  EXPECT_EQ(inv.Values.ResultsPerMinute, 7);
  EXPECT_EQ(inv.Values.MaxScore, 6000);
  EXPECT_FALSE(inv.Values.SqliteSyncFull);

  const Invocation defaults = ParseInvocation({}, {});
  EXPECT_EQ(defaults.Values.Host, "127.0.0.1");
  EXPECT_EQ(defaults.Values.Port, 8080);
  EXPECT_EQ(defaults.Values.Database, "sqlite:velbrix-scores.db");
  EXPECT_TRUE(defaults.Values.SqliteSyncFull);

  // An admin action with its argument, followed by an option that still applies.
  const Invocation admin =
      ParseInvocation({"admin", "block", "10.0.0.1", "--database", "sqlite:a"}, {});
  EXPECT_EQ(admin.Do, Invocation::Action::Block);
  EXPECT_EQ(admin.Argument, "10.0.0.1");
  EXPECT_EQ(admin.Values.Database, "sqlite:a");

  std::ofstream(file) << "listen = 127.0.0.1:80\n\nthreads = many\n";
  try {
    ParseInvocation({"--config", file.string()}, {});
    FAIL() << "a bad line was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file.string() + ":3: threads"), std::string::npos)
        << e.what();
  }
  std::filesystem::remove(file);
}

TEST(ServerSettings, RefusesWhatItCannotTake) {
  // Each case is refused: a bad listen address, port or number, an unknown option or sync mode, a
  // missing value or file, or an incomplete or unknown action.
  const std::vector<std::vector<std::string>> cases = {
      {"--listen", "8080"},
      {"--listen", "127.0.0.1:70000"},
      {"--listen", "127.0.0.1:"},
      {"--threads", "0"},
      {"--threads", "12x"},
      {"--max-score", "-1"},
      {"--sqlite-sync", "sometimes"},
      {"--colour", "red"},
      {"--database"},
      {"--config", "/nonexistent/velbrix.conf"},
      {"serve"},
      {"admin", "remove"},
      {"admin", "remove", "x"},
      {"admin", "drop", "1"},
  };
  for (const auto& args : cases) {
    EXPECT_THROW(ParseInvocation(args, {}), std::runtime_error) << args[0];
  }
  // A value from the environment is checked as strictly as one from the command line.
  EXPECT_THROW(ParseInvocation({}, {{"VELBRIX_SCORES_LISTEN", "nowhere"}}), std::runtime_error);
}

}  // namespace
}  // namespace velbrix::scores
