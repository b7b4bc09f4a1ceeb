// The real SDL2 backend, with SDL's dummy video and audio drivers: the game starts, runs a few
// hundred frames and shuts down.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/sdl_entry.h"
#include "shell/application.h"

namespace velbrix {
namespace {

TEST(SdlSmoke, RunsTheGameForAFewHundredFrames) {
  std::filesystem::current_path(VELBRIX_DATA_DIR);
  std::unique_ptr<Platform> platform = CreateSdlPlatform();
  TMForm form(*platform);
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
}

}  // namespace
}  // namespace velbrix
