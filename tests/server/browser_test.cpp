// The world page in a real browser: Debian's Chromium, headless. The page renders, the names
// are text (a name written as a tag makes no element), and a phone-sized screenshot is kept.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "result_code/result_code.h"
#include "server_process.h"
#include "support/command_output.h"

namespace velbrix::scores {
namespace {

namespace fs = std::filesystem;

std::string FindChromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return {};
}

TEST(WorldPageInABrowser, RendersTheNamesAsTextAndFitsAPhone) {
  const std::string chromium = FindChromium();
  if (chromium.empty()) GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("velbrix-browser-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  velbrix::testing::ServerProcess server(
      {"--database", "sqlite:" + (folder / "scores.db").string()}, folder / "server.log");
  ASSERT_TRUE(server.Started());
  httplib::Client c("127.0.0.1", server.Port());
  for (const auto& [name, score] : {std::pair{"<script>", 9120},
                                    {"Zo\xEB|=x", 4400},
                                    {"<img src=x onerror=alert(1)>", 0},
                                    {"Ada", 120}}) {
    // The third is longer than a name can be: refused, never shown.
    const auto r =
        c.Get("/cgi/version.pl?hs&prg=Velbrix&inf=" + EncodeResult(name, score, "\xC9ire"));
    ASSERT_TRUE(r);
  }
  const std::string url = server.Address() + "/cgi/version.pl?prg=Velbrix&show&type=0";
  // Chromium runs as root only without its sandbox; its own profile keeps it from the user's.
  const std::string base = chromium + " --headless --no-sandbox --disable-gpu --no-first-run " +
                           "--user-data-dir=" + (folder / "profile").string() +
                           " --enable-logging=stderr --v=0 ";
  const auto dom = velbrix::testing::RunCommand(base + "--dump-dom '" + url + "' 2>" +
                                                (folder / "console.txt").string());
  ASSERT_EQ(WEXITSTATUS(dom.WaitStatus), 0) << dom.Output;
  EXPECT_NE(dom.Output.find("<td>&lt;script&gt;</td>"), std::string::npos) << dom.Output;
  EXPECT_NE(dom.Output.find("<td>Zo\xC3\xAB|=x</td>"), std::string::npos) << dom.Output;
  EXPECT_NE(dom.Output.find("<td>\xC3\x89ire</td>"), std::string::npos);
  EXPECT_EQ(dom.Output.find("<script"), std::string::npos) << "no script element";
  EXPECT_EQ(dom.Output.find("<img"), std::string::npos);
  const auto console = velbrix::testing::RunCommand("cat " + (folder / "console.txt").string());
  EXPECT_EQ(console.Output.find("Uncaught"), std::string::npos) << console.Output;

  // A phone's width; the picture is kept beside the build for a look.
  const fs::path shot = fs::path(VELBRIX_DATA_DIR) / "world-page.png";
  fs::remove(shot);
  const auto picture = velbrix::testing::RunCommand(
      base + "--hide-scrollbars --window-size=412,915 --screenshot=" + shot.string() + " '" + url +
      "' 2>&1");
  EXPECT_EQ(WEXITSTATUS(picture.WaitStatus), 0) << picture.Output;
  ASSERT_TRUE(fs::exists(shot)) << picture.Output;
  EXPECT_GT(fs::file_size(shot), 10'000u) << "a page was drawn";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace velbrix::scores
