/*
 * Sets up the benchmarks' environment and the shared objects they run on. It makes a working
 * folder for each process in the temporary directory, links the data's Res and Music folders into
 * it, adds an empty Data/Save, changes into it once and removes it at exit. Booted games and
 * picture collections are built only after that folder is entered, so their relative data paths
 * resolve there. The race game used for text and the loaded picture collections are made once and
 * kept.
 */
#include "bench_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/paths.h"
#include "runner/busy_race.h"

namespace velbrix::bench {

namespace fs = std::filesystem;

std::string DataDir() {
  const char* dir = std::getenv("VELBRIX_DATA_DIR");
  // A non-empty environment variable wins; otherwise the folder fixed at build time through the
  // VELBRIX_DATA_DIR macro is used.
  return dir != nullptr && *dir != 0 ? dir : VELBRIX_DATA_DIR;
}

void EnterWorkFolder() {
  static const bool entered = [] {
    // Made absolute before the current directory changes, so the links still point at the data
    // from inside the new folder.
    const fs::path data = fs::absolute(DataDir());
    const fs::path folder =
        fs::temp_directory_path() / ("velbrix-bench-" + std::to_string(getpid()));
    // Clears anything a process with the same id left behind.
    fs::remove_all(folder);
    fs::create_directories(folder / "Data" / "Save");
    for (const char* sub : {"Res", "Music"})
      fs::create_directory_symlink(data / "Data" / sub, folder / "Data" / sub);
    fs::current_path(folder);
    // The folder goes when the program ends.
    static const struct Cleanup {
      fs::path Folder;
      ~Cleanup() {
        std::error_code ec;
        fs::remove_all(Folder, ec);
      }
    } cleanup{folder};
    return true;
  }();
  (void)entered;
}

std::unique_ptr<runner::HeadlessGame> BootedGame() {
  EnterWorkFolder();
  auto game = std::make_unique<runner::HeadlessGame>(
      runner::HeadlessGame::Options{.Fps = 85, .Seed = 1, .RealText = true});
  game->Boot();
  for (int i = 0; i < 85; ++i)
    game->StepFrame();
  return game;
}

runner::HeadlessGame& HudGame() {
  static const std::unique_ptr<runner::HeadlessGame> game = [] {
    auto g = BootedGame();
    runner::StageBusyRace(*g);
    g->StepFrame();
    return g;
  }();
  return *game;
}

namespace {

TPictureCollection& Loaded(const char* file) {
  EnterWorkFolder();
  auto* pictures = new TPictureCollection;  // kept for the whole run
  pictures->LoadFromFile(NativePath(file));
  pictures->Restore();
  return *pictures;
}

}  // namespace

TPictureCollection& MenuPictures() {
  static TPictureCollection& pictures = Loaded("Data\\Res\\Res1.dxg");
  return pictures;
}

TPictureCollection& RacePictures() {
  static TPictureCollection& pictures = Loaded("Data\\Res\\Res3.dxg");
  return pictures;
}

}  // namespace velbrix::bench
