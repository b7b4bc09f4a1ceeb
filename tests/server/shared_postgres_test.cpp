// Two velbrix-scores processes on one PostgreSQL, as behind a load balancer: results streamed to
// both while the database restarts and one server is killed; the other finds the database again
// and goes on, every result answered 200 is in the table, and every server shows the same table.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "postgres_cluster.h"
#include "result_code/result_code.h"
#include "server_process.h"
#include "store.h"

namespace velbrix::scores {
namespace {

namespace fs = std::filesystem;
using velbrix::testing::ServerProcess;

std::string Total(const ServerProcess& server) {
  httplib::Client c("127.0.0.1", server.Port());
  c.set_read_timeout(5, 0);
  const auto r = c.Get("/api/scores");
  if (!r || r->status != 200) return "no answer";
  const size_t at = r->body.find("\"total\":");
  if (at == std::string::npos) return "no total in " + r->body;
  return r->body.substr(at + 8, r->body.find_first_of(",}", at) - at - 8);
}

TEST(SharedPostgres, TwoServersKeepOneTableThroughARestartAndAKill) {
  velbrix::testing::PostgresCluster cluster;
  if (!cluster.WhyNot().empty()) GTEST_SKIP() << cluster.WhyNot();
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("velbrix-shared-pg-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::vector<std::string> args = {"--database", cluster.Url(), "--results-per-minute",
                                         "1000000"};
  auto first = std::make_unique<ServerProcess>(args, folder / "first.log");
  ServerProcess second(args, folder / "second.log");
  ASSERT_TRUE(first->Started());
  ASSERT_TRUE(second.Started());

  // Four senders, two on each server, each result of its own.
  enum Phase { BeforeRestart, AfterRestart, AfterKill };
  std::atomic<int> phase{BeforeRestart};
  std::atomic<bool> stop{false};
  std::mutex m;
  std::set<std::pair<std::string, int>> answered;
  int secondAfterRestart = 0;
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t) {
    const int port = t % 2 == 0 ? first->Port() : second.Port();
    senders.emplace_back([&, t, port] {
      httplib::Client c("127.0.0.1", port);
      c.set_connection_timeout(1, 0);
      c.set_read_timeout(3, 0);
      const std::string name = "s" + std::to_string(t);
      for (int i = 0; !stop; ++i) {
        const int when = phase;
        const auto r = c.Get("/cgi/version.pl?hs&prg=Velbrix&inf=" + EncodeResult(name, i, "x"));
        if (!r || r->status != 200) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          continue;
        }
        std::lock_guard lock(m);
        answered.emplace(name, i);
        if (t % 2 == 1 && when != BeforeRestart) ++secondAfterRestart;
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(cluster.Stop());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(cluster.Start());
  phase = AfterRestart;
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(WIFSIGNALED(first->SignalAndWait(SIGKILL)));
  phase = AfterKill;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  stop = true;
  for (auto& s : senders)
    s.join();

  EXPECT_GT(secondAfterRestart, 10) << "the server found the database again and went on\n"
                                    << second.Log();
  ASSERT_GT(answered.size(), 20u) << second.Log();
  auto store = OpenStore(cluster.Url());
  std::set<std::pair<std::string, int>> kept;
  for (const auto& r : store->Best(0, 0, 10'000'000))
    kept.emplace(r.Name, r.Score);
  for (const auto& a : answered)
    EXPECT_TRUE(kept.count(a)) << a.first << " " << a.second << " was answered but lost";

  // The server still up and a server started now show the same table, all of it.
  ServerProcess third(args, folder / "third.log");
  ASSERT_TRUE(third.Started());
  const std::string total = std::to_string(store->Count(0));
  EXPECT_EQ(Total(third), total);
  EXPECT_EQ(Total(second), total);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace velbrix::scores
