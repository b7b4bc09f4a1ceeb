// The real SDL2 backend, with SDL's dummy video and audio drivers: the game starts, runs a few
// hundred frames and shuts down.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/sdl/sdl_entry.h"
#include "shell/application.h"

namespace velbrix {
namespace {

TEST(SdlSmoke, RunsTheGameForAFewHundredFrames) {
  // A data folder of its own, so that what the game saves at the end stays there.
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("velbrix-sdl-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "Data");
  for (const char* sub : {"Res", "Music"}) {
    fs::create_directory_symlink(fs::path(VELBRIX_DATA_DIR) / "Data" / sub, folder / "Data" / sub);
  }
  std::unique_ptr<Platform> platform = CreateSdlPlatform();
  TMForm form(*platform);
  form.Root = DataRoot(folder.string());
  form.FormCreate();
  EXPECT_EQ(form.State.GameMode, modes::kMainMenu);
  int frames = 0;
  for (int pass = 0; frames < 200 && pass < 100000; ++pass) {
    WindowEvent event;
    while (platform->PollEvent(event))
      form.HandleEvent(event);
    if (form.Idle()) ++frames;
  }
  EXPECT_EQ(frames, 200);
  EXPECT_GT(form.State.FrameRate, 0);
  // Full screen and back, as Alt+Enter does.
  form.ToggleFullScreen();
  EXPECT_TRUE(form.MDXDraw.Initialized());
  form.ToggleFullScreen();
  EXPECT_TRUE(form.MDXDraw.Initialized());
  form.FormDestroy();
  EXPECT_TRUE(form.Terminated());
  EXPECT_TRUE(fs::exists(folder / "Data" / "Save" / "options")) << "the options are saved at exit";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace velbrix
