// A game ended from "Finish race?" through name entry and "Yes" to the result arriving at a
// score server on this machine, played by the runner from a script.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "online/score_submission.h"
#include "records/high_scores.h"
#include "support/game_fixture.h"
#include "support/local_http_server.h"
#include "support/run_until.h"
#include "support/runner_harness.h"

namespace velbrix {
namespace {

class SubmissionScenario : public testing::GameFixture {};

std::string DecodeSymbols(const std::string& symbols) {
  std::string bits;
  for (char s : symbols) {
    const size_t v = kSubmissionAlphabet.find(s);
    for (int b = 4; b >= 0; --b)
      bits += ((v >> b) & 1) ? '1' : '0';
  }
  bits = bits.substr(bits.size() % 8);
  std::string text;
  for (size_t i = 0; i + 8 <= bits.size(); i += 8) {
    text += static_cast<char>(std::stoi(bits.substr(i, 8), nullptr, 2));
  }
  return text;
}

TEST_F(SubmissionScenario, FinishRaceNameEntryAndYesSendTheResult) {
  ASSERT_TRUE(SaveTableAnyScoreEnters());

  velbrix::testing::LocalHttpServer server;
  std::ofstream(folder_ / "end.script") << "# drive, shoot, then end the game and send it\n"
                                           "200-1200 hold Up Space\n"
                                           "1300 hold Esc\n"   // "Finish race?"
                                           "1310 key y\n"      // yes: the score qualifies
                                           "1320 type Ada\n"   // name entry
                                           "1330 key Enter\n"  // the name goes in
                                           "1340 key y\n";     // send it
  const std::string command =
      std::string(VELBRIX_RUNNER) + " --data " + folder_.string() +
      " --race 2 --frames 1500 --input " + (folder_ / "end.script").string() + " --trace " +
      (folder_ / "trace.tsv").string() + " --score-server " + server.Address() + " 2>&1";
  const velbrix::testing::CommandOutput run = velbrix::testing::RunCommand(command);
  ASSERT_TRUE(run.Started);
  const std::string& output = run.Output;
  ASSERT_EQ(WEXITSTATUS(run.WaitStatus), 0) << output;

  const auto rows = velbrix::testing::RunnerFolder::ReadTrace(folder_ / "trace.tsv");
  ASSERT_EQ(rows.size(), 1500u);
  using velbrix::testing::FieldIs;
  using velbrix::testing::FindFrame;
  int f = 0;
  EXPECT_TRUE(FindFrame(rows, 1300, 10, FieldIs("DialogState", "4"), "\"Finish race?\"", f));
  EXPECT_TRUE(FindFrame(rows, 1310, 10, FieldIs("DialogState", "5"), "the name entry", f));
  ASSERT_TRUE(FindFrame(rows, 1330, 10, FieldIs("DialogState", "6"), "\"Send result?\"", f));
  EXPECT_EQ(rows[f - 1].at("PlayerName"), "Ada");
  const std::string score = rows[f - 1].at("Score");
  ASSERT_GT(std::stoi(score), 0) << "the drive scored";
  // After sending the race is over; the menu comes in and opens the high-score screen.
  EXPECT_TRUE(FindFrame(rows, 1340, 10, FieldIs("GameMode", "0"), "the menu", f));
  EXPECT_EQ(rows.back().at("GameMode"), "3");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string prefix = "GET /cgi/version.pl?hs&prg=Velbrix&inf=";
  ASSERT_EQ(requests[0].rfind(prefix, 0), 0u) << requests[0];
  const std::string encoded =
      requests[0].substr(prefix.size(), requests[0].find(' ', prefix.size()) - prefix.size());
  EXPECT_EQ(DecodeSymbols(encoded), SubmissionText("Ada", std::stoi(score), "_______"));
  // The table kept the result.
  std::ifstream hs(folder_ / "Data" / "Save" / "hs", std::ios::binary);
  std::string first;
  std::getline(hs, first);
  EXPECT_EQ(first, "Ada\r");
}

}  // namespace
}  // namespace velbrix
