/*
 * Tests turning link files into web addresses, and the program's use of them. LinkFileAddress is
 * checked on file contents and on special or oversized paths. The special-path checks run in a
 * child process under a deadline, so a blocking or endless read fails the test instead of hanging
 * it. The fixture gives each test its own temporary folder, written through Write and removed in
 * TearDown. The form's calls for the play link, the high-score page and the maker's site are
 * checked through the links the platform records.
 */
#include "online/links.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/child_probe.h"
#include "support/game_fixture.h"

namespace velbrix {
namespace {

class Links : public testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // One folder per test and process: the tests may run side by side.
    dir_ = std::filesystem::temp_directory_path() /
           ("velbrix-links-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  // The folder is removed before the base fixture is torn down.
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    GameFixture::TearDown();
  }
  // Writes in binary so "\r\n" reaches the file unchanged; an existing file of that name is
  // overwritten.
  std::string Write(const std::string& name, const std::string& content) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  std::filesystem::path dir_;
};

// Only http and https addresses are returned; the key may be in any case; LF or CRLF line ends
// both work. An address with a quote, another scheme, or no URL line gives "".
TEST_F(Links, LinkFileAddressTakesOnlyWebAddresses) {
  struct Case {
    std::string content;
    std::string address;
  } cases[] = {
      {"[InternetShortcut]\r\nURL=http://example.org/play\r\n", "http://example.org/play"},
      {"[InternetShortcut]\nurl=https://example.org/\n", "https://example.org/"},
      {"[InternetShortcut]\r\nURL=file:///etc/passwd\r\n", ""},
      {"[InternetShortcut]\r\nURL=javascript:alert(1)\r\n", ""},
      {"[InternetShortcut]\r\nURL=http://x\" --flag\r\n", ""},
      {"no link here\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinkFileAddress(Write("play.url", c.content)), c.address) << c.content;
  }
  EXPECT_EQ(LinkFileAddress((dir_ / "missing.url").string()), "");
}

TEST_F(Links, LinkFilesThatAreNoFilesOrHugeAreRefusedAtOnce) {
  const std::string path = (dir_ / "play.url").string();
  // ftruncate gives the file its size without writing data, so 1 GiB costs no disk space.
  const auto sparse = [&path](off_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
  };
  struct Case {
    const char* what;
    std::function<void()> lay;
    std::string reason;
  } cases[] = {
      {"FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, "not a regular file but a FIFO"},
      {"/dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path); },
       "not a regular file but a character device"},
      {"1 GiB", [&] { sparse(off_t{1} << 30); },
       "the file is 1073741824 bytes, larger than the 64 KiB a link file may be"},
      {"one byte too many",
       [&] { Write("play.url", "URL=http://example.org/\n" + std::string(65536 - 23, '#')); },
       "the file is 65537 bytes, larger than the 64 KiB a link file may be"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    c.lay();
    const testing::ProbeResult r =
        testing::Probe(std::chrono::seconds(20), [&] { return "[" + LinkFileAddress(path) + "]"; });
    ASSERT_TRUE(r.Finished) << c.what << ": still reading at the deadline";
    EXPECT_LT(r.Seconds, 1.0) << c.what;
    EXPECT_LT(r.PeakGrowthKiB, 16 * 1024) << c.what;
    EXPECT_EQ(r.Output, "[]") << c.what;
    // Each refusal is reported once, with the path and reason, and opens nothing.
    EXPECT_EQ(r.Errors, "velbrix: " + path + ": " + c.reason + "; nothing is opened\n") << c.what;
  }
}

TEST_F(Links, PlayUrlIsOpenedAtProgramEndOnlyWhenPresent) {
  Boot();
  Form().Root = DataRoot(dir_.string());
  // play.url does not exist yet, so nothing is opened.
  Form().OpenPlayUrl();
  EXPECT_TRUE(game_->Platform->Links().Opened.empty());
  Write("play.url", "[InternetShortcut]\r\nURL=https://example.org/velbrix\r\n");
  Form().OpenPlayUrl();
  ASSERT_EQ(game_->Platform->Links().Opened.size(), 1u);
  EXPECT_EQ(game_->Platform->Links().Opened[0], "https://example.org/velbrix");
}

TEST_F(Links, WorldHighScorePageAndMakerSite) {
  // The server address is followed by a fixed path and query.
  EXPECT_EQ(WorldHighScoreUrl("http://scores.example"),
            "http://scores.example/cgi/version.pl?prg=Velbrix&show&type=0");
  Form().OpenUrl(Form().WebSite);
  ASSERT_EQ(game_->Platform->Links().Opened.size(), 1u);
  EXPECT_EQ(game_->Platform->Links().Opened[0], kMakerWebSite);
}

}  // namespace
}  // namespace velbrix
