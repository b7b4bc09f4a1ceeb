// The whole game played from the fuzzer's bytes: held keys, key presses, typed text, clicks,
// window events and shortcuts to the deep states of a race, frame by frame from start-up through
// the menus into races and out again. After every frame everything that holds on every screen
// is checked; a frame that fails or breaks one of those rules is a finding.
//
// The game data comes from VELBRIX_FUZZ_DATA (a folder holding Data/Res and Data/Music), which
// scripts/fuzz.sh sets to the generated data of the plain build.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "runner/byte_player.h"

namespace {

char g_folder[] = "/tmp/velbrix-play-fuzz-XXXXXX";

// One data folder for the whole run, the game data linked in; gone at exit.
void MakeDataFolder() {
  namespace fs = std::filesystem;
  const char* data = std::getenv("VELBRIX_FUZZ_DATA");
  if (data == nullptr) {
    velbrix::fuzz::Broken("VELBRIX_FUZZ_DATA names no folder with the game data");
  }
  const fs::path root = fs::absolute(data);
  if (mkdtemp(g_folder) == nullptr) velbrix::fuzz::Broken("cannot make a data folder");
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
  });
  const fs::path folder = g_folder;
  fs::create_directories(folder / "Data");
  for (const char* sub : {"Res", "Music"}) {
    const fs::path target = root / "Data" / sub;
    if (!fs::is_directory(target)) velbrix::fuzz::Broken("no game data at " + target.string());
    fs::create_directory_symlink(target, folder / "Data" / sub);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velbrix::fuzz::QuietWarnings();
  MakeDataFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string broken = velbrix::runner::BytePlayer::Play(data, size, g_folder);
  velbrix::fuzz::Require(broken.empty(), broken);
  return 0;
}
