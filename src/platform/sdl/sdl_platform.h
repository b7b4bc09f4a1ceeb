#pragma once

#include <SDL.h>

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "platform/bindings.h"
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
  // VELBRIX_EXIT_AT_FIRST_FRAME: the process ends at once, saving nothing, when its first
  // frame has been presented; the start-up benchmark times the launch so.
  bool exit_at_first_frame_ = false;
  int32_t windowed_width_ = kWidth;
  int32_t windowed_height_ = kHeight;
};

class SdlClock : public Clock {
 public:
  uint32_t Milliseconds() override { return SDL_GetTicks(); }
};

// Keyboard and gamepad: the thirteen states, read once per frame, through the player's
// bindings. A gamepad SDL knows (its mapping database, or SDL_GAMECONTROLLERCONFIG) is read in
// the standard layout; any other joystick gives its raw button numbers. Devices may come and go
// while the game runs; the first one plugged in plays. Presses seen between two samples count in
// the next one, so a tap shorter than a frame is not lost.
class SdlInput : public InputDevice {
 public:
  SdlInput();
  ~SdlInput() override;
  InputStates Sample() override;
  void DeviceAdded(int deviceIndex);
  void DeviceRemoved(SDL_JoystickID id);

  void SetBindings(const Bindings& bindings);
  const Bindings& GetBindings() const { return bindings_; }
  // True while a device SDL reads in the standard layout plays.
  bool HasGamepad() const { return pad_ != nullptr; }

  // The actions a key press sets off (Alt held or not); latches the states they hold.
  std::array<bool, kActionCount> KeyPressed(SDL_Scancode key, bool alt);
  // The same for a button of the device that plays; other devices set off nothing.
  std::array<bool, kActionCount> PadPressed(SDL_JoystickID id, SDL_GameControllerButton button);
  void RawButtonPressed(SDL_JoystickID id, int button);

 private:
  bool KeyMatches(const KeyBinding& key, SDL_Scancode scancode, bool alt) const;
  bool PadHeld(PadButton button) const;
  void Open(int deviceIndex);
  void Close();
  SDL_JoystickID PlayingId() const;

  Bindings bindings_;
  std::array<std::vector<SDL_Scancode>, kActionCount> scancodes_;  // Keys looked up, in order
  SDL_GameController* pad_ = nullptr;
  SDL_Joystick* joystick_ = nullptr;  // a device SDL does not know as a gamepad
  PressLatch latch_;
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
  SdlInput& Input() { return input_; }

  bool PollEvent(WindowEvent& event) override;
  void WaitForEvent(int32_t milliseconds) override;

  SdlDisplay& GetSdlDisplay() { return *display_; }

 private:
  void Translate(const SDL_Event& e);
  void TranslateKey(const SDL_KeyboardEvent& key);
  void TranslateDevice(const SDL_Event& e);
  void PushChar(int32_t key);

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
