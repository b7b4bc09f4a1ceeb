#pragma once

#include <SDL.h>

#include <deque>
#include <memory>
#include <string>

#include "platform/curl_http.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_entry.h"

namespace velbrix {

// The window and the drawing surface on SDL2: the surface is uploaded into a streaming texture
// and scaled with the right aspect (black bars in full screen); flips wait for the vertical
// blank, or are paced to the display's refresh rate where vsync is not available.
class SdlDisplay : public Display {
 public:
  static constexpr int32_t kMinWindowWidth = 320;
  static constexpr int32_t kMinWindowHeight = 240;

  SdlDisplay();
  ~SdlDisplay() override;

  void Initialize() override;
  void Finalize() override;
  bool Initialized() const override { return initialized_; }
  bool CanDraw() const override;
  Surface& DrawSurface() override { return surface_; }
  void Flip() override;
  void SetFullScreenOption(bool fullScreen) override { full_screen_option_ = fullScreen; }
  void SaveWindowPlacement() override;
  bool RestoreWindowPlacement() override;
  void CentreWindow() override;
  int32_t ShowCursorCount(bool show) override;

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }

  // The window's size while not full screen, and how the picture is scaled into it; set
  // before the first Initialize.
  void SetWindowedSize(int32_t width, int32_t height);
  void SetIntegerScale(bool integer);
  // The window was resized: remembered when it is a window, not full screen.
  void WindowSizeChanged();
  int32_t WindowedWidth() const { return windowed_width_; }
  int32_t WindowedHeight() const { return windowed_height_; }

 private:
  void CreateWindow();
  void PaceFrame();

  Surface surface_{kWidth, kHeight};
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* hand_cursor_ = nullptr;
  bool initialized_ = false;
  bool full_screen_option_ = false;
  bool vsync_ = false;
  bool has_saved_placement_ = false;
  int saved_x_ = 0;
  int saved_y_ = 0;
  bool pending_restore_ = false;
  bool pending_centre_ = false;
  int32_t cursor_count_ = 0;
  Uint64 last_flip_ = 0;
  int32_t windowed_width_ = kWidth;
  int32_t windowed_height_ = kHeight;
};

class SdlClock : public Clock {
 public:
  uint32_t Milliseconds() override { return SDL_GetTicks(); }
};

// Keyboard and joystick: the thirteen states, read once per frame. Joysticks and gamepads may
// come and go while the game runs; the first one plugged in drives the game.
class SdlInput : public InputDevice {
 public:
  ~SdlInput() override;
  InputStates Sample() override;
  void DeviceAdded(int deviceIndex);
  void DeviceRemoved(SDL_JoystickID id);

 private:
  SDL_Joystick* joystick_ = nullptr;
};

// Web addresses open in the desktop's default browser.
class SdlShell : public Shell {
 public:
  bool OpenUrl(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
};

// The whole SDL2 platform.
class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(const SdlStartSettings& settings = {});
  ~SdlPlatform() override;

  Display& GetDisplay() override { return *display_; }
  Clock& GetClock() override { return clock_; }
  InputDevice& GetInput() override { return input_; }
  SoundDevice& GetSound() override { return *sound_; }
  MusicLibrary& GetMusic() override { return *music_; }
  TextRenderer& GetText() override { return *text_; }
  HttpClient& GetHttp() override { return http_; }
  Shell& GetShell() override { return shell_; }

  bool PollEvent(WindowEvent& event) override;
  void WaitForEvent(int32_t milliseconds) override;

  SdlDisplay& GetSdlDisplay() { return *display_; }

 private:
  void Translate(const SDL_Event& e);

  std::unique_ptr<SdlDisplay> display_;
  SdlClock clock_;
  SdlInput input_;
  std::unique_ptr<SoundDevice> sound_;
  std::unique_ptr<MusicLibrary> music_;
  std::unique_ptr<TextRenderer> text_;
  CurlHttpClient http_;
  SdlShell shell_;
  std::deque<WindowEvent> pending_;
};

}  // namespace velbrix
