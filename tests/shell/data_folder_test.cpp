// Two games in one process, each on a data folder of its own, played side by side: each reads
// its own saves and link file and saves into its own folder, and neither touches the working
// folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "records/high_scores.h"
#include "runner/headless_game.h"
#include "support/read_file.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;

using velbrix::testing::ReadFile;

// A data folder with the generated pictures, sounds and music linked in, and a link file.
fs::path DataFolder(const std::string& name, const std::string& url) {
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("velbrix-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder / "Data");
  for (const char* sub : {"Res", "Music"})
    fs::create_directory_symlink(fs::path(VELBRIX_DATA_DIR) / "Data" / sub, folder / "Data" / sub);
  std::ofstream(folder / "play.url") << "[InternetShortcut]\r\nURL=" << url << "\r\n";
  return folder;
}

TEST(DataFolder, TwoGamesInOneProcessEachKeepToTheirOwnFolder) {
  const fs::path workingFolder = fs::current_path();
  const bool workingSaves = fs::exists("Data/Save");
  struct Player {
    std::string Name;
    int32_t Score;
    uint8_t MusicOn;
    std::string Url;
    fs::path Folder;
    std::unique_ptr<runner::HeadlessGame> Game;
  } players[] = {{"Ada", 9100, 0, "https://example.org/ada", {}, nullptr},
                 {"Bob", 7300, 1, "https://example.org/bob", {}, nullptr}};
  for (Player& p : players) {
    p.Folder = DataFolder(p.Name, p.Url);
    p.Game = std::make_unique<runner::HeadlessGame>(runner::HeadlessGame::Options{
        .DataDir = p.Folder.string(), .Fps = 85, .Seed = 1, .RealText = false});
    p.Game->Boot();
  }
  // Side by side, frame by frame; each enters a result and sets its music.
  for (int frame = 0; frame < 30; ++frame) {
    for (Player& p : players)
      p.Game->StepFrame();
  }
  for (Player& p : players) {
    GameState& s = p.Game->Form->State;
    s.PlayerName = p.Name;
    s.Score = p.Score;
    p.Game->Form->InsertHighScore();
    s.MusicOn = p.MusicOn;
  }
  for (Player& p : players)
    p.Game->Shutdown();

  for (const Player& p : players) {
    const Player& other = &p == &players[0] ? players[1] : players[0];
    const std::string table = ReadFile(p.Folder / "Data/Save/hs");
    EXPECT_EQ(table.rfind(p.Name + "\r\n" + std::to_string(p.Score) + "\r\n", 0), 0u) << table;
    EXPECT_EQ(table.find(other.Name), std::string::npos) << table;
    const std::string options = ReadFile(p.Folder / "Data/Save/options");
    EXPECT_EQ(options.rfind("0\r\n" + std::to_string(p.MusicOn) + "\r\n", 0), 0u) << options;
    EXPECT_EQ(p.Game->Platform->Links().Opened, std::vector<std::string>{p.Url});
  }
  // The next start in each folder finds that folder's table.
  for (const Player& p : players) {
    runner::HeadlessGame again(
        {.DataDir = p.Folder.string(), .Fps = 85, .Seed = 1, .RealText = false});
    again.Boot();
    EXPECT_EQ(again.Form->State.HighScores[1].Name, p.Name);
    EXPECT_EQ(again.Form->State.MusicOn, p.MusicOn);
  }
  EXPECT_EQ(fs::current_path(), workingFolder);
  EXPECT_EQ(fs::exists("Data/Save"), workingSaves) << "nothing is saved in the working folder";
  for (const Player& p : players)
    fs::remove_all(p.Folder);
}

}  // namespace
}  // namespace velbrix
