// The game, played by the runner, sends its result to a velbrix-scores started here; the world
// page then shows the name and the score, however odd the name.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <fstream>
#include <string>

#include "records/high_scores.h"
#include "server_process.h"
#include "support/game_fixture.h"
#include "support/runner_harness.h"
#include "world_page.h"

namespace velbrix {
namespace {

class RunnerSendsToScoreServer : public testing::GameFixture {};

TEST_F(RunnerSendsToScoreServer, TheWorldPageShowsEachPlayerAndScore) {
  ASSERT_TRUE(SaveTableAnyScoreEnters());

  velbrix::testing::ServerProcess server(
      {"--database", "sqlite:" + (folder_ / "scores.db").string()}, folder_ / "server.log");
  ASSERT_TRUE(server.Started());

  // Names as typed (the script is UTF-8; the game types them as 8-bit characters), and what the
  // page must show for them.
  const struct {
    std::string Typed, Shown;
  } players[] = {
      {"Ada", "Ada"},
      {"<script>", "&lt;script&gt;"},
      {"Zo\xC3\xAB|=\xC3\x9F&", "Zo\xC3\xAB|=\xC3\x9F&amp;"},
  };
  std::vector<std::string> scores;
  for (const auto& p : players) {
    std::ofstream(folder_ / "end.script") << "200-1200 hold Up Space\n"
                                             "1300 hold Esc\n"  // "Finish race?"
                                             "1310 key y\n"     // the score qualifies
                                             "1320 type "
                                          << p.Typed
                                          << "\n"
                                             "1330 key Enter\n"  // the name goes in
                                             "1340 key y\n";     // send it
    const std::string command =
        std::string(VELBRIX_RUNNER) + " --data " + folder_.string() +
        " --race 2 --frames 1400 --input " + (folder_ / "end.script").string() + " --trace " +
        (folder_ / "trace.tsv").string() + " --score-server " + server.Address() + " 2>&1";
    const auto run = velbrix::testing::RunCommand(command);
    ASSERT_EQ(WEXITSTATUS(run.WaitStatus), 0) << run.Output;
    const auto rows = velbrix::testing::RunnerFolder::ReadTrace(folder_ / "trace.tsv");
    std::string score;
    for (const auto& row : rows) {
      if (row.at("DialogState") == "6") score = row.at("Score");  // "Send the result?"
    }
    ASSERT_FALSE(score.empty()) << p.Typed << ": the game never asked to send";
    ASSERT_NE(score, "0") << "the drive scored";
    scores.push_back(score);
  }

  httplib::Client c("127.0.0.1", server.Port());
  const auto page = c.Get("/cgi/version.pl?prg=Velbrix&show&type=0");
  ASSERT_TRUE(page);
  ASSERT_EQ(page->status, 200);
  for (size_t i = 0; i < std::size(players); ++i) {
    const std::string row =
        "<td>" + players[i].Shown + "</td><td class=\"n\">" + scores[i] + "</td><td>_______</td>";
    EXPECT_NE(page->body.find(row), std::string::npos) << row << "\n" << page->body;
  }
  EXPECT_EQ(page->body.find("<script>"), std::string::npos);
}

}  // namespace
}  // namespace velbrix
