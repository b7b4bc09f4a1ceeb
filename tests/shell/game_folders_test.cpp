// Where a start finds its data and keeps the player's files: a portable copy or the build
// folder keeps everything in its own Data/, an installed game keeps the player's files in the
// player's own folder.

#include "shell/game_folders.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "runner/headless_game.h"
#include "support/read_file.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;

using velbrix::testing::ReadFile;

// A tree of folders, some holding the game's data: the working folder, a program's folder
// with an install's data folder beside it, the install's folder as the build names it, and the
// player's own folder.
class FolderTree : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = fs::path(::testing::TempDir()) / ("velbrix-folders-" + std::to_string(getpid()));
    fs::remove_all(top_);
    for (const char* sub : {"work", "usr/bin", "usr/share/velbrix", "opt/velbrix", "home"})
      fs::create_directories(top_ / sub);
  }
  void TearDown() override { fs::remove_all(top_); }

  std::string At(const std::string& sub) const { return (top_ / sub).string(); }
  void GiveData(const std::string& sub) const {
    fs::create_directories(top_ / sub / "Data/Res");
    std::ofstream(top_ / sub / "Data/Res/Res1.dxg") << "TPF0";
  }

  fs::path top_;
};

TEST_F(FolderTree, EachStartFindsItsDataAndKeepsTheSavesWhereThePlayerMayWrite) {
  struct Case {
    const char* what;
    std::set<std::string> withData;  // the folders that hold Data/Res/Res1.dxg
    std::set<std::string> readOnly;  // the folders the game may not write in
    const char* option;              // --data, or nullptr
    bool userFolder;                 // whether the player has a folder of their own
    GameFolders::Source from;
    const char* data;  // the data folder found, below the tree ("" the working folder)
    bool apart;        // the saves in the player's own folder, play.url in the working one
  };
  using S = GameFolders::Source;
  const Case cases[] = {
      {"a portable copy or the build folder, started in place",
       {"work", "usr/share/velbrix"},
       {},
       nullptr,
       true,
       S::WorkingFolder,
       "",
       false},
      {"--data wins over everything",
       {"work", "opt/velbrix"},
       {},
       "opt/velbrix",
       true,
       S::Option,
       "opt/velbrix",
       false},
      {"--data on a folder the player may not write in",
       {"opt/velbrix"},
       {"opt/velbrix/Data"},
       "opt/velbrix",
       true,
       S::Option,
       "opt/velbrix",
       true},
      {"the program's own folder, started from elsewhere",
       {"usr/bin", "usr/share/velbrix"},
       {},
       nullptr,
       true,
       S::BesideProgram,
       "usr/bin",
       false},
      {"the program's own folder, read-only",
       {"usr/bin"},
       {"usr/bin/Data"},
       nullptr,
       true,
       S::BesideProgram,
       "usr/bin",
       true},
      {"an install, found from the program's folder",
       {"usr/share/velbrix", "opt/velbrix"},
       {},
       nullptr,
       true,
       S::Installed,
       "usr/share/velbrix",
       true},
      {"an install where the build put it",
       {"opt/velbrix"},
       {},
       nullptr,
       true,
       S::Installed,
       "opt/velbrix",
       true},
      {"an install, and the player has no folder of their own",
       {"opt/velbrix"},
       {},
       nullptr,
       false,
       S::Installed,
       "opt/velbrix",
       true},
      {"no data anywhere", {}, {}, nullptr, true, S::Nowhere, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* sub : {"work", "usr/bin", "usr/share/velbrix", "opt/velbrix"})
      fs::remove_all(top_ / sub / "Data");
    // Saves alone are no game data: the working folder always has some.
    fs::create_directories(top_ / "work/Data/Save");
    for (const std::string& sub : c.withData)
      GiveData(sub);
    int userFolderAsked = 0;
    const GameFolders found = FindGameFolders(
        StartPlaces{.WorkingFolder = At("work"),
                    .ProgramFolder = At("usr/bin"),
                    .DataOption = c.option ? At(c.option) : "",
                    .InstalledData = At("opt/velbrix"),
                    .InstalledDataFromProgram = "../share/velbrix",
                    .UserFolder =
                        [&] {
                          ++userFolderAsked;
                          return c.userFolder ? PlayerFolder{At("home") + "/", ""}
                                              : PlayerFolder{"", "no home"};
                        },
                    .Writable =
                        [&](const std::string& folder) {
                          return !c.readOnly.contains(fs::relative(folder, top_).string());
                        }});
    EXPECT_EQ(found.From, c.from);
    if (c.from == S::Nowhere) {
      // The player is told every place the game looked in.
      for (const char* sub : {"work", "usr/bin", "usr/share/velbrix", "opt/velbrix"})
        EXPECT_NE(found.Message.find(At(sub) + "/Data"), std::string::npos) << found.Message;
      continue;
    }
    EXPECT_EQ(found.Root.Folder(), *c.data ? At(c.data) : "");
    EXPECT_EQ(found.Root.SavesApart(), c.apart);
    const std::string dataSave =
        (fs::path(found.Root.Folder().empty() ? "" : found.Root.Folder()) / "Data/Save/hs")
            .string();
    if (c.from == S::Installed && !c.userFolder) {
      // The install's data is never written: with no folder of the player's own, the files
      // last for the run.
      EXPECT_TRUE(found.Root.SavesNowhere());
      EXPECT_EQ(found.Root.Path("Data\\Save\\hs"), "");
      EXPECT_NE(found.Message.find("kept for this run only"), std::string::npos) << found.Message;
    } else {
      EXPECT_EQ(found.Root.Path("Data\\Save\\hs"), c.apart ? At("home") + "/hs" : dataSave);
    }
    EXPECT_EQ(found.Root.Path("play.url"),
              c.apart ? "play.url" : (fs::path(found.Root.Folder()) / "play.url").string());
    EXPECT_EQ(found.Root.Path("Data\\Res\\Res1.dxg"),
              (fs::path(found.Root.Folder()) / "Data/Res/Res1.dxg").string());
    // A folder the player may write in is left as it is: nothing is made in their home.
    EXPECT_EQ(userFolderAsked > 0, c.apart || !c.userFolder);
    EXPECT_EQ(found.Message.empty(), c.userFolder) << found.Message;
  }
}

// Each environment a start may meet, checked below `top` from its working folder `top`/work:
// the player's folder, or the message that says why there is none. What went wrong, one line
// each; empty when all held.
std::string CheckPlayerFolders(const fs::path& top) {
  struct Case {
    const char* what;
    const char* dataHome;      // XDG_DATA_HOME below the tree ("" empty, nullptr unset)
    const char* home;          // HOME below the tree, the same way
    const char* passwordHome;  // the password database's home below the tree, "/" the root
    std::string expected;      // the folder below the tree, or "" for none
    const char* message;       // what the message says when there is none
  };
  const Case cases[] = {
      {"XDG_DATA_HOME unset", nullptr, "/home", "pw", "home/.local/share/velbrix/", ""},
      {"XDG_DATA_HOME empty", "", "/home", "pw", "home/.local/share/velbrix/", ""},
      {"XDG_DATA_HOME relative", "xdg-relative", "/home", "pw", "home/.local/share/velbrix/", ""},
      {"XDG_DATA_HOME absolute", "/xdg", "/home", "pw", "xdg/velbrix/", ""},
      {"HOME empty", nullptr, "", "pw", "pw/.local/share/velbrix/", ""},
      {"HOME unset", "", nullptr, "pw", "pw/.local/share/velbrix/", ""},
      {"HOME the filesystem's root", nullptr, "/ROOT", "pw", "pw/.local/share/velbrix/", ""},
      {"no home anywhere", "", nullptr, "/ROOT", "", "the player has no home folder"},
      {"a read-only home", nullptr, "/read-only", "pw", "",
       "/read-only/.local/share/velbrix\": Permission denied"},
      {"XDG_DATA_HOME read-only", "/read-only", "/home", "pw", "",
       "/read-only/velbrix\": Permission denied"},
  };
  // A value below the tree: "/name" an absolute path to `top`/name, "/ROOT" the root itself,
  // any other a path as it stands (relative, or empty).
  const auto place = [&](const char* value) -> std::string {
    if (value == nullptr) return "";
    if (std::string(value) == "/ROOT") return "/";
    if (value[0] == '/') return (top / (value + 1)).string();
    return value;
  };
  std::string failures;
  for (const Case& c : cases) {
    for (const char* made : {"home/.local", "pw/.local", "xdg"})
      fs::remove_all(top / made);
    const std::string dataHome = place(c.dataHome), home = place(c.home);
    const PlayerFolder found = FindPlayerFolder(
        [&](const char* name) -> const char* {
          if (std::string(name) == "XDG_DATA_HOME") return c.dataHome ? dataHome.c_str() : nullptr;
          if (std::string(name) == "HOME") return c.home ? home.c_str() : nullptr;
          return nullptr;
        },
        [&] {
          return c.passwordHome[0] == '/' ? std::string("/") : (top / c.passwordHome).string();
        });
    const std::string expected = c.expected.empty() ? "" : (top / c.expected).string();
    if (found.Folder != expected)
      failures += std::string(c.what) + ": the folder is \"" + found.Folder + "\", not \"" +
                  expected + "\"\n";
    if (!expected.empty()) {
      std::error_code ec;
      if (!fs::is_directory(expected, ec) ||
          (fs::status(expected, ec).permissions() & fs::perms::all) != fs::perms::owner_all)
        failures += std::string(c.what) + ": the folder is not made for the player alone\n";
    } else if (found.Message.find(c.message) == std::string::npos) {
      failures += std::string(c.what) + ": the message is \"" + found.Message + "\"\n";
    }
  }
  // Nothing was made in the working folder, where a relative path would lead.
  if (!fs::is_empty(top / "work")) failures += "something was made in the working folder\n";
  return failures;
}

// Runs the cases as the player would, from the working folder; as an ordinary user when the
// test runs as root, who may write even in a read-only home.
[[noreturn]] void CheckPlayerFoldersAsPlayer(const fs::path& top) {
  if (chdir((top / "work").c_str()) != 0) _exit(3);
  if (geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    for (const auto& entry : fs::recursive_directory_iterator(top))
      if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) _exit(3);
    if (chown(top.c_str(), kNobody, kNobody) != 0 || setgroups(0, nullptr) != 0 ||
        setgid(kNobody) != 0 || setuid(kNobody) != 0)
      _exit(3);
  }
  const bool rootBefore = fs::exists("/velbrix") || fs::exists("/.local");
  std::string failures = CheckPlayerFolders(top);
  if (!rootBefore && (fs::exists("/velbrix") || fs::exists("/.local")))
    failures += "a folder was made at the filesystem's root\n";
  std::fputs(failures.c_str(), stderr);
  std::fflush(stderr);
  _exit(failures.empty() ? 0 : 1);
}

TEST_F(FolderTree, ThePlayersOwnFolderFollowsTheXdgRulesAndNeverLeavesTheHome) {
  for (const char* sub : {"pw", "read-only"})
    fs::create_directories(top_ / sub);
  fs::permissions(top_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(top_, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
  EXPECT_EXIT(CheckPlayerFoldersAsPlayer(top_), ::testing::ExitedWithCode(0), "");
  fs::permissions(top_ / "read-only", fs::perms::owner_all, fs::perm_options::add);
}

// A game on installed data: the table and options go to the player's folder, the link file is
// the working folder's, and nothing is written beside the data.
TEST_F(FolderTree, AGameOnInstalledDataSavesInThePlayersFolder) {
  const fs::path data = top_ / "usr/share/velbrix";
  fs::create_directories(data / "Data");
  for (const char* sub : {"Res", "Music"})
    fs::create_directory_symlink(fs::path(VELBRIX_DATA_DIR) / "Data" / sub, data / "Data" / sub);
  std::ofstream(top_ / "work/play.url") << "[InternetShortcut]\r\nURL=https://example.org/\r\n";
  const DataRoot root(data.string(), At("home"), At("work"));
  {
    runner::HeadlessGame game(
        {.DataDir = "", .Root = root, .Fps = 85, .Seed = 1, .RealText = false});
    game.Boot();
    for (int frame = 0; frame < 10; ++frame)
      game.StepFrame();
    game.Form->State.PlayerName = "Ada";
    game.Form->State.Score = 9100;
    game.Form->InsertHighScore();
    game.Shutdown();
    EXPECT_EQ(game.Platform->Links().Opened, std::vector<std::string>{"https://example.org/"});
  }
  EXPECT_EQ(ReadFile(top_ / "home/hs").rfind("Ada\r\n9100\r\n", 0), 0u);
  EXPECT_TRUE(fs::exists(top_ / "home/options"));
  EXPECT_FALSE(fs::exists(data / "Data/Save"));
  runner::HeadlessGame again(
      {.DataDir = "", .Root = root, .Fps = 85, .Seed = 1, .RealText = false});
  again.Boot();
  EXPECT_EQ(again.Form->State.HighScores[1].Name, "Ada");
}

}  // namespace
}  // namespace velbrix
