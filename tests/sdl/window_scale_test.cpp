// The game's window at other sizes than its picture: the picture keeps its shape with black
// bars, and the pointer over a button, wherever the button lands in the window, lights that
// button.

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "platform/window_fit.h"
#include "screens/menu_button.h"
#include "shell/application.h"

namespace velbrix {
namespace {

TEST(SdlWindowScale, ThePointerOverAButtonLightsItAtEverySizeAndScaling) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("velbrix-sdl-scale-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "Data");
  for (const char* sub : {"Res", "Music"})
    fs::create_directory_symlink(fs::path(VELBRIX_DATA_DIR) / "Data" / sub, folder / "Data" / sub);

  struct Case {
    int32_t Width, Height;
    bool Integer;
  } const cases[] = {
      {800, 600, false},  {1600, 1200, false}, {1000, 600, false},
      {1000, 900, false}, {1000, 900, true},   {1700, 1300, true},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.Width) + "x" + std::to_string(c.Height) +
                             (c.Integer ? " integer" : " linear");
    SdlPlatform platform(SdlStartSettings{.IntegerScale = c.Integer});
    // The window at the size the player gave it, larger than the dummy driver's one screen for
    // some: a start from the settings would cut it down to that screen.
    platform.GetSdlDisplay().SetWindowedSize(c.Width, c.Height);
    TMForm form(platform);
    form.Root = DataRoot(folder.string());
    form.FormCreate();
    ASSERT_EQ(form.State.GameMode, modes::kMainMenu) << what;
    SDL_Window* window = platform.GetSdlDisplay().Window();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    ASSERT_EQ(w, c.Width) << what;
    ASSERT_EQ(h, c.Height) << what;
    WindowEvent event;
    while (platform.PollEvent(event))
      form.HandleEvent(event);

    // Where the picture lies in the window: as large as fits with its shape, in whole
    // multiples when asked, centred.
    // The runner's scripts point the mouse through the same fit.
    const PictureFit fit = FitPicture(c.Width, c.Height, c.Integer);
    const double scale = fit.Scale, left = fit.Left, top = fit.Top;
    SDL_Rect viewport;
    SDL_RenderGetViewport(platform.GetSdlDisplay().Renderer(), &viewport);
    float sx = 0, sy = 0;
    SDL_RenderGetScale(platform.GetSdlDisplay().Renderer(), &sx, &sy);
    EXPECT_NEAR(sx, scale, 1e-4) << what;
    EXPECT_NEAR(viewport.x * sx, left, 1.0) << what;
    EXPECT_NEAR(viewport.y * sy, top, 1.0) << what;

    // Each main-menu button, pointed at in the window, is the one lit.
    ASSERT_GE(form.State.ButtonCount, slots::kMainMenuFirst) << what;
    for (int32_t b = slots::kMainMenuFirst; b <= form.State.ButtonCount; ++b) {
      const TMenuButton* button = form.State.Buttons[static_cast<size_t>(b)].Get();
      ASSERT_NE(button, nullptr);
      const int32_t px = button->X + button->Width / 2, py = button->Y + button->Height / 2;
      SDL_Event motion{};
      motion.type = SDL_MOUSEMOTION;
      motion.motion.windowID = SDL_GetWindowID(window);
      motion.motion.x = static_cast<Sint32>(std::lround(left + px * scale));
      motion.motion.y = static_cast<Sint32>(std::lround(top + py * scale));
      SDL_PushEvent(&motion);
      while (platform.PollEvent(event))
        form.HandleEvent(event);
      EXPECT_NEAR(form.State.MouseX, px, 1) << what << " button " << b;
      EXPECT_NEAR(form.State.MouseY, py, 1) << what << " button " << b;
      EXPECT_EQ(form.State.Selected, b) << what;
    }
    form.FormDestroy();
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace velbrix
