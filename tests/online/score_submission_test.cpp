#include "online/score_submission.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/curl_http.h"
#include "support/child_probe.h"
#include "support/game_fixture.h"
#include "support/local_http_server.h"

namespace velbrix {
namespace {

// Back from symbols to the text, as the score server reads it.
std::string Decode(const std::string& symbols) {
  std::string bits;
  for (char s : symbols) {
    const size_t v = kSubmissionAlphabet.find(s);
    EXPECT_NE(v, std::string_view::npos) << s;
    for (int b = 4; b >= 0; --b)
      bits += ((v >> b) & 1) ? '1' : '0';
  }
  bits = bits.substr(bits.size() % 8);  // the front fill
  std::string text;
  for (size_t i = 0; i + 8 <= bits.size(); i += 8) {
    text += static_cast<char>(std::stoi(bits.substr(i, 8), nullptr, 2));
  }
  return text;
}

TEST(ScoreSubmission, EncodesTheWorkedExample) {
  EXPECT_EQ(TextToBits("abc"), "011000010110001001100011");
  EXPECT_EQ(BitsToSymbols(TextToBits("abc")), "GC2VD");
}

TEST(ScoreSubmission, SubmissionTextAndItsEncoding) {
  struct Case {
    std::string name;
    int32_t score;
    std::string add;
    std::string text;
  } cases[] = {
      // 56 characters before the fill: four "0".
      {"ANONYMOUS", 5000, "_______",
       "type=0|name=ANONYMOUS|score=5000|key=X|p=|add=_______|z=0000"},
      // Already a multiple of five: "|z=" ends it.
      {"ANONYMOU", 5000, "_______", "type=0|name=ANONYMOU|score=5000|key=X|p=|add=_______|z="},
      {"", 0, "_______", "type=0|name=|score=0|key=X|p=|add=_______|z=0"},
      {"Bob", -120, "x", "type=0|name=Bob|score=-120|key=X|p=|add=x|z=0"},
      {"a|b=c", 7, "", "type=0|name=a|b=c|score=7|key=X|p=|add=|z=000"},
      {"\xE9\xFF\x80", 1, "", "type=0|name=\xE9\xFF\x80|score=1|key=X|p=|add=|z="},
  };
  for (const Case& c : cases) {
    const std::string text = SubmissionText(c.name, c.score, c.add);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.size() % 5, 0u);
    const std::string bits = TextToBits(text);
    EXPECT_EQ(bits.size(), text.size() * 8) << "every character, whatever its code, is 8 bits";
    const std::string symbols = BitsToSymbols(bits);
    EXPECT_EQ(symbols.size(), text.size() * 8 / 5);
    EXPECT_EQ(symbols.find_first_not_of(kSubmissionAlphabet), std::string::npos);
    EXPECT_EQ(Decode(symbols), text);
  }
  EXPECT_EQ(BitsToSymbols(TextToBits(SubmissionText("ANONYMOUS", 5000, "_______"))).size(), 96u);
}

class ScoreSubmissionOverHttp : public testing::GameFixture {};

TEST_F(ScoreSubmissionOverHttp, SendsOneGetWithTheHeadersAndTheEncodedResult) {
  velbrix::testing::LocalHttpServer server;
  Form().ScoreServer = server.Address();
  State().PlayerName = "Ada|=";
  State().Score = 4321;
  State().AddText = "_______";
  Form().SubmitScore();
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& r = requests[0];
  const std::string prefix = "GET /cgi/version.pl?hs&prg=Velbrix&inf=";
  ASSERT_EQ(r.rfind(prefix, 0), 0u) << r;
  const std::string encoded = r.substr(prefix.size(), r.find(' ', prefix.size()) - prefix.size());
  EXPECT_EQ(Decode(encoded), "type=0|name=Ada|=|score=4321|key=X|p=|add=_______|z=000");
  EXPECT_NE(r.find("\r\nAccept: text/html, */*\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"),
            std::string::npos);
  EXPECT_NE(r.find("\r\nContent-Type: text/html\r\n"), std::string::npos);
  EXPECT_EQ(r.find("Authorization"), std::string::npos);
}

// The client on its own, with short bounds: a port nobody listens on fails at once, a server
// that takes the request and never answers is given up at the bound, each with its reason.
TEST(CurlHttpClient, GivesUpOnSilentServersAtItsBound) {
  velbrix::testing::LocalHttpServer silent(velbrix::testing::LocalHttpServer::Mode::Silent);
  const std::string servers[] = {
      "http://127.0.0.1:" + std::to_string(velbrix::testing::LocalHttpServer::ClosedPort()),
      silent.Address()};
  for (const std::string& server : servers) {
    CurlHttpClient client;
    client.ConnectTimeoutMs = 200;
    client.RequestTimeoutMs = 400;
    std::string body, error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.Get(server + "/", body, error)) << server;
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(error.empty()) << server;
    EXPECT_TRUE(body.empty()) << server;
    EXPECT_LT(took, std::chrono::seconds(3)) << server;
  }
}

// The game with its own bounds, the one test that waits them out: sending to a server that never
// answers ends quietly, and the game goes on.
TEST_F(ScoreSubmissionOverHttp, UnreachableOrSilentServersEndQuietlyWithinTheBound) {
  velbrix::testing::LocalHttpServer silent(velbrix::testing::LocalHttpServer::Mode::Silent);
  const std::string servers[] = {
      "http://127.0.0.1:" + std::to_string(velbrix::testing::LocalHttpServer::ClosedPort()),
      silent.Address()};
  for (const std::string& server : servers) {
    Form().ScoreServer = server;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(Form().SubmitScore());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(10)) << server;
  }
}

TEST_F(ScoreSubmissionOverHttp, AnAnswerWithoutEndIsDroppedAfterTheFirstKilobytes) {
  velbrix::testing::LocalHttpServer flood(velbrix::testing::LocalHttpServer::Mode::Flood);
  // The client on its own: it stops at its limit and keeps nothing.
  CurlHttpClient client;
  std::string body, error;
  EXPECT_FALSE(client.Get(flood.Address() + "/", body, error));
  EXPECT_EQ(error, "the answer is larger than 65536 bytes");
  EXPECT_TRUE(body.empty());
  // The game sends, is done within a moment and without the answer in memory, and goes on.
  Form().ScoreServer = flood.Address();
  const velbrix::testing::ProbeResult r =
      velbrix::testing::Probe(std::chrono::seconds(30), [&]() -> std::string {
        Form().SubmitScore();
        return "sent";
      });
  ASSERT_TRUE(r.Finished) << "still sending at the deadline";
  EXPECT_EQ(r.Output, "sent");
  EXPECT_LT(r.Seconds, 1.0);
  EXPECT_LT(r.PeakGrowthKiB, 16 * 1024);
  // The server was cut off long before it had sent what it would.
  EXPECT_LT(flood.Flooded(), size_t{64} << 20);
}

}  // namespace
}  // namespace velbrix
