// velbrix-scores as a program: results sent to it over HTTP, bad ones refused, the table shown,
// and what it answered 200 still there after it is killed.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "result_code/result_code.h"
#include "server_process.h"
#include "store.h"
#include "support/command_output.h"

namespace velbrix::scores {
namespace {

namespace fs = std::filesystem;
using velbrix::testing::ServerProcess;
using Clock = std::chrono::steady_clock;

// Builds the submission target with the encoded result as the inf parameter; an empty string gives
// a request with an empty inf.
std::string SubmitTarget(const std::string& symbols) {
  return "/cgi/version.pl?hs&prg=Velbrix&inf=" + symbols;
}

// Each test gets its own folder, named by process id and test name, so tests never share a
// database or a log.
class ScoreServer : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(::testing::TempDir()) /
              ("velbrix-scores-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  // The server is killed before its folder is removed, so the process no longer holds the database
  // or the log.
  void TearDown() override {
    server_.reset();
    fs::remove_all(folder_);
  }
  std::string Database() const { return "sqlite:" + (folder_ / "scores.db").string(); }
  // The database options go first, and the test's own options follow them.
  void Start(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--database", Database()});
    server_ = std::make_unique<ServerProcess>(args, folder_ / "server.log");
    ASSERT_TRUE(server_->Started());
  }
  // A connect timeout of 2 s and a read timeout of 5 s make a stalled server fail the request
  // instead of blocking the test.
  httplib::Client Client() const {
    httplib::Client c("127.0.0.1", server_->Port());
    c.set_connection_timeout(2, 0);
    c.set_read_timeout(5, 0);
    return c;
  }
  // Opens its own store on the server's file, so the count reflects what reached the database
  // rather than what the server answered.
  int64_t StoredCount() {
    auto store = OpenStore(Database());
    return store->Count(0);
  }

  fs::path folder_;
  std::unique_ptr<ServerProcess> server_;
};

TEST_F(ScoreServer, StoresAGoodResultAndShowsItInTheTableAndJson) {
  Start();
  auto c = Client();
  // The name holds the separator-like characters and a tag, to check that it survives encoding and
  // is escaped on output.
  const auto sent = c.Get(SubmitTarget(EncodeResult("Ada|=<i>", 4321, "\xC9ire")));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 200);
  EXPECT_EQ(sent->body, "OK\n");
  EXPECT_EQ(sent->get_header_value("Content-Type"), "text/plain");

  const auto page = c.Get("/cgi/version.pl?prg=Velbrix&show&type=0");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  // In the HTML table the tag in the name is written with entities, so it is not rendered as an
  // element.
  EXPECT_NE(page->body.find("<td>Ada|=&lt;i&gt;</td><td class=\"n\">4321</td><td>\xC3\x89ire"),
            std::string::npos)
      << page->body;
  // Four ways to ask for JSON, with and without period and page filters; each must hold the same
  // record, with the opening angle bracket written as a Unicode escape.
  for (const char* target : {"/cgi/version.pl?prg=Velbrix&show&type=0&format=json", "/api/scores",
                             "/api/scores?period=today", "/api/scores?period=month&page=1"}) {
    const auto json = c.Get(target);
    ASSERT_TRUE(json) << target;
    EXPECT_EQ(json->get_header_value("Content-Type"), "application/json") << target;
    EXPECT_NE(
        json->body.find("\"name\":\"Ada|=\\u003ci>\",\"score\":4321,\"country\":\"\xC3\x89ire\""),
        std::string::npos)
        << target << ": " << json->body;
  }
  // A second result comes into the table at once, in its place.
  ASSERT_EQ(c.Get(SubmitTarget(EncodeResult("Bob", 9000, "_______")))->status, 200);
  const auto again = c.Get("/cgi/version.pl?prg=Velbrix&show&type=0");
  ASSERT_TRUE(again);
  // Bob's 9000 ranks above Ada's 4321, so his name comes first in the page.
  EXPECT_LT(again->body.find("Bob"), again->body.find("Ada"));

  const auto health = c.Get("/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  // One line for each request.
  EXPECT_TRUE(server_->LogShows("127.0.0.1 \"GET /health\" 200")) << server_->Log();
}

TEST_F(ScoreServer, RefusesBadRequestsQuicklyAndStoresNothing) {
  // A high limit keeps the rate limiter from answering 429 to any of the many cases below.
  Start({"--results-per-minute", "1000"});
  const std::string good = EncodeResult("Ada", 100, "_______");
  struct Case {
    std::string target;
    int status;
    const char* why;
  } cases[] = {
      {SubmitTarget("hello%20world"), 400, "symbols outside the alphabet"},
      {SubmitTarget(good.substr(0, good.size() - 1)), 400, "truncated"},
      {SubmitTarget(good.substr(0, good.size() - 8)), 400, "a whole character short"},
      {SubmitTarget(good + "A"), 400, "a symbol too many"},
      {SubmitTarget(std::string(96, 'Q')), 400, "random symbols"},
      {SubmitTarget(""), 400, "no result"},
      {SubmitTarget(good.substr(0, 48) + "ijkl" + good.substr(52)), 400, "lower case"},
      {SubmitTarget(EncodeResult("Ada", -1, "_______")), 400, "a negative score"},
      {SubmitTarget(EncodeResult("Ada", 10'000'001, "_______")), 400, "a score out of reach"},
      {SubmitTarget(EncodeResult("Ada", 2147483647, "_______")), 400, "the largest score"},
      {SubmitTarget(EncodeResult("ElevenChars", 100, "_______")), 400, "an eleven-letter name"},
      {SubmitTarget(EncodeResult("Ada\x01", 100, "_______")), 400, "a control character"},
      {SubmitTarget(EncodeResult("Ada", 100, "ElevenChars")), 400, "a long country"},
      {"/cgi/version.pl?hs&prg=Other&inf=" + good, 400, "another game"},
      {"/cgi/version.pl?hs&inf=" + good, 400, "no game"},
      {SubmitTarget(good) + "&inf=" + EncodeResult("Bob", 1, "_______"), 400, "two results"},
      {"/cgi/version.pl?prg=Velbrix&show&page=0", 400, "page 0"},
      {"/cgi/version.pl?prg=Velbrix&show&page=x", 400, "a page that is no number"},
      {"/cgi/version.pl?prg=Velbrix&show&period=year", 400, "an unknown period"},
      {"/cgi/version.pl?inf=" + good, 404, "neither a result nor the table"},
      {"/elsewhere", 404, "another path"},
  };
  // Each refusal must come within 1 s, so no case may hang the server.
  auto c = Client();
  for (const Case& k : cases) {
    const auto start = Clock::now();
    const auto r = c.Get(k.target);
    ASSERT_TRUE(r) << k.why;
    EXPECT_EQ(r->status, k.status) << k.why << ": " << r->body;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << k.why;
  }
  // A request far larger than any the game sends is cut off.
  const auto huge = c.Get(SubmitTarget(std::string(100'000, 'A')));
  // The server may either drop the connection or answer with an error status; either passes.
  EXPECT_TRUE(!huge || huge->status >= 400);
  const auto json = Client().Get("/api/scores");
  ASSERT_TRUE(json);
  // Nothing was stored: the public total is 0, and a direct count of the database agrees.
  EXPECT_NE(json->body.find("\"total\":0"), std::string::npos) << json->body;
  EXPECT_EQ(StoredCount(), 0);
}

// A client that sends its headers a byte at a time is dropped once the request's time is up,
// while others are served.
TEST_F(ScoreServer, DropsAClientThatSendsSlowly) {
  Start({"--request-seconds", "1"});
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(server_->Port()));
  inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  ASSERT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // A 100 ms receive timeout paces the loop at one byte per 100 ms. The request is 71 bytes, so at
  // that pace it would take about 7.1 s in full; with a 1 s request limit the drop should come
  // after about 10 bytes, well inside the 2.5 s bound.
  timeval tv{0, 100'000};
  setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  const std::string request =
      "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: aaaaaaaaaaaaaaaaaaaa\r\n\r\n";
  const auto start = Clock::now();
  bool dropped = false;
  for (size_t i = 0; i < request.size() && !dropped; ++i) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test.
    if (send(sock, &request[i], 1, MSG_NOSIGNAL) != 1) dropped = true;
    char b;
    const ssize_t n = recv(sock, &b, 1, 0);  // waits 100 ms: the pace of the client
    // A return of 0 means the server closed the connection. EAGAIN or EWOULDBLOCK only means the
    // 100 ms passed with no data, and the connection is still open.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) dropped = true;
    // After the fourth byte the slow connection is held open while a second client asks for
    // /health.
    if (i == 3) {
      const auto other = Client().Get("/health");
      EXPECT_TRUE(other && other->status == 200) << "another client is served meanwhile";
    }
  }
  close(sock);
  EXPECT_TRUE(dropped);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
}

TEST_F(ScoreServer, LimitsResultsPerAddressAndStoresARepeatOnce) {
  // With a limit of 3, the first send is stored and the repeat is answered 200 without a second
  // copy. Score 101 is the third request and is stored; score 102 is the fourth and gets 429. The
  // repeat therefore counts against the limit but not the store, leaving 2 rows.
  Start({"--results-per-minute", "3"});
  auto c = Client();
  const std::string first = SubmitTarget(EncodeResult("Ada", 100, "_______"));
  EXPECT_EQ(c.Get(first)->body, "OK\n");
  const auto repeat = c.Get(first);
  EXPECT_EQ(repeat->status, 200);
  EXPECT_EQ(repeat->body, "OK, already stored\n");
  EXPECT_EQ(c.Get(SubmitTarget(EncodeResult("Ada", 101, "_______")))->status, 200);
  EXPECT_EQ(c.Get(SubmitTarget(EncodeResult("Ada", 102, "_______")))->status, 429);
  EXPECT_EQ(StoredCount(), 2);
}

TEST_F(ScoreServer, AdministrationRemovesResultsAndBlocksAddresses) {
  Start();
  auto c = Client();
  ASSERT_EQ(c.Get(SubmitTarget(EncodeResult("Cheat", 9999, "_______")))->status, 200);
  ASSERT_EQ(c.Get(SubmitTarget(EncodeResult("Fair", 10, "_______")))->status, 200);
  const std::string tool = std::string(VELBRIX_SCORES) + " --database " + Database() + " admin ";
  auto store = OpenStore(Database());
  // The first entry of Best is taken as Cheat's 9999, the top score, whose id the admin tool then
  // removes.
  const int64_t id = store->Best(0, 0, 1).at(0).Id;
  auto run = velbrix::testing::RunCommand(tool + "remove " + std::to_string(id) + " 2>&1");
  EXPECT_EQ(WEXITSTATUS(run.WaitStatus), 0) << run.Output;
  // Removing the same id again finds nothing, and the tool exits with status 1.
  run = velbrix::testing::RunCommand(tool + "remove " + std::to_string(id) + " 2>&1");
  EXPECT_EQ(WEXITSTATUS(run.WaitStatus), 1) << "no such result: " << run.Output;
  EXPECT_EQ(store->Best(0, 0, 10).size(), 1u);
  EXPECT_EQ(store->Best(0, 0, 10).at(0).Name, "Fair");

  run = velbrix::testing::RunCommand(tool + "block 127.0.0.1 2>&1");
  EXPECT_EQ(WEXITSTATUS(run.WaitStatus), 0) << run.Output;
  const auto refused = c.Get(SubmitTarget(EncodeResult("Again", 5, "_______")));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);
  // Only Fair remains; the refused result was not stored.
  EXPECT_EQ(store->Count(0), 1);
}

// Results streamed from several clients; the server is killed in the middle, started again on
// the same file, and every result it answered 200 is there.
TEST_F(ScoreServer, EveryAnsweredResultSurvivesAKill) {
  // Killed with either kind of sync (normal: the commits are with the operating system), and
  // stopped.
  const struct {
    int Signal;
    const char* Sync;
  } rounds[] = {{SIGKILL, "full"}, {SIGKILL, "normal"}, {SIGTERM, "full"}};
  // Two rounds kill the server with SIGKILL under full and normal SQLite sync, and one stops it
  // with SIGTERM.
  for (int round = 0; round < 3; ++round) {
    const bool kill = rounds[round].Signal == SIGKILL;
    // The rate limit is set far above what four senders can reach, so every refusal comes from the
    // server going away, not from throttling.
    Start({"--results-per-minute", "1000000", "--sqlite-sync", rounds[round].Sync});
    std::mutex m;
    std::set<std::pair<std::string, int>> answered;
    std::atomic<bool> stop{false};
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
      // Each thread sends its own name, such as r1t2 for round 1 and thread 2, with scores 0, 1, 2
      // and so on, so each name and score pair is sent at most once.
      senders.emplace_back([&, t] {
        httplib::Client c("127.0.0.1", server_->Port());
        c.set_connection_timeout(1, 0);
        c.set_read_timeout(2, 0);
        for (int i = 0; !stop; ++i) {
          const std::string name = "r" + std::to_string(round) + "t" + std::to_string(t);
          const auto r = c.Get(SubmitTarget(EncodeResult(name, i, "_______")));
          // A failed request is simply retried, so the loop keeps running until stop is set.
          if (!r) continue;
          if (r->status == 200) {
            std::lock_guard lock(m);
            answered.emplace(name, i);
          }
        }
      });
    }
    // 400 ms of streaming before the signal, so that results are being written when it arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const int status = server_->SignalAndWait(rounds[round].Signal);
    // stop is set only once the server has ended or the wait has timed out; until then the senders
    // go on trying.
    stop = true;
    for (auto& s : senders)
      s.join();
    if (kill) {
      EXPECT_TRUE(WIFSIGNALED(status));
    } else {
      // Stopping finishes the requests under way and ends cleanly.
      ASSERT_TRUE(WIFEXITED(status)) << server_->Log();
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_NE(server_->Log().find("velbrix-scores: stopped"), std::string::npos);
    }
    // More than 10 answered results show that the stream was running when the signal came.
    ASSERT_GT(answered.size(), 10u) << "the stream ran\n" << server_->Log();
    auto store = OpenStore(Database());
    std::set<std::pair<std::string, int>> kept;
    // A limit of a million reads back every stored result of all rounds so far.
    for (const auto& r : store->Best(0, 0, 1'000'000))
      kept.emplace(r.Name, r.Score);
    // Each answered result must be kept. A result stored after its reply was lost is not counted
    // as answered and is not checked.
    for (const auto& a : answered)
      EXPECT_TRUE(kept.count(a)) << a.first << " " << a.second << " was answered but lost";
  }
}

}  // namespace
}  // namespace velbrix::scores
