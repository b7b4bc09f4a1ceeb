#include "online/links.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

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
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    GameFixture::TearDown();
  }
  std::string Write(const std::string& name, const std::string& content) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  std::filesystem::path dir_;
};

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

TEST_F(Links, PlayUrlIsOpenedAtProgramEndOnlyWhenPresent) {
  Boot();
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  Form().OpenPlayUrl();
  EXPECT_TRUE(game_->Platform->Links().Opened.empty());
  Write("play.url", "[InternetShortcut]\r\nURL=https://example.org/velbrix\r\n");
  Form().OpenPlayUrl();
  std::filesystem::current_path(before);
  ASSERT_EQ(game_->Platform->Links().Opened.size(), 1u);
  EXPECT_EQ(game_->Platform->Links().Opened[0], "https://example.org/velbrix");
}

TEST_F(Links, WorldHighScorePageAndMakerSite) {
  EXPECT_EQ(WorldHighScoreUrl("http://scores.example"),
            "http://scores.example/cgi/version.pl?prg=Velbrix&show&type=0");
  Form().OpenUrl(Form().WebSite);
  ASSERT_EQ(game_->Platform->Links().Opened.size(), 1u);
  EXPECT_EQ(game_->Platform->Links().Opened[0], kMakerWebSite);
}

}  // namespace
}  // namespace velbrix
