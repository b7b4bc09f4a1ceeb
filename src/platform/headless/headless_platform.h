#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/curl_http.h"
#include "platform/platform.h"

namespace velbrix {

// A clock that moves only when told to, in microseconds, so that frame rates such as 85 fps
// (11.76 ms a frame) are kept exactly over many frames.
class ManualClock : public Clock {
 public:
  uint32_t Milliseconds() override { return static_cast<uint32_t>(micros_ / 1000); }
  void AdvanceMicros(uint64_t micros) { micros_ += micros; }
  uint64_t Micros() const { return micros_; }

 private:
  uint64_t micros_ = 0;
};

// The display of the headless platform: the surface lives in memory and a flip only counts and
// tells the listener. The window's state (full screen, minimised, placement) is kept so that
// tests can see what the game asked of it.
class HeadlessDisplay : public Display {
 public:
  void Initialize() override;
  void Finalize() override;
  bool Initialized() const override { return initialized_; }
  bool CanDraw() const override { return initialized_ && !minimised_; }
  Surface& DrawSurface() override { return surface_; }
  void Flip() override;
  void SetFullScreenOption(bool fullScreen) override { full_screen_option_ = fullScreen; }
  void SaveWindowPlacement() override { saved_placement_ = true; }
  bool RestoreWindowPlacement() override;
  void CentreWindow() override { ++centre_count_; }
  int32_t ShowCursorCount(bool show) override { return cursor_count_ += show ? 1 : -1; }

  void SetMinimised(bool minimised) { minimised_ = minimised; }
  bool Minimised() const { return minimised_; }
  bool FullScreen() const { return full_screen_; }
  bool HasSavedPlacement() const { return saved_placement_; }
  int32_t CursorCount() const { return cursor_count_; }
  int32_t InitializeCount() const { return initialize_count_; }
  int32_t FlipCount() const { return flip_count_; }
  // Called with the surface at every flip.
  std::function<void(const Surface&)> OnFlip;

 private:
  Surface surface_{kWidth, kHeight};
  bool initialized_ = false;
  bool minimised_ = false;
  bool full_screen_option_ = false;
  bool full_screen_ = false;
  bool saved_placement_ = false;
  int32_t centre_count_ = 0;
  int32_t cursor_count_ = 0;
  int32_t initialize_count_ = 0;
  int32_t flip_count_ = 0;
};

// Device states set by the test or the runner's script.
class ScriptedInput : public InputDevice {
 public:
  InputStates Sample() override { return held_; }
  InputStates& Held() { return held_; }

 private:
  InputStates held_;
};

// A shell that opens nothing and writes down what it was asked to open.
class RecordingShell : public Shell {
 public:
  bool OpenUrl(const std::string& url) override {
    Opened.push_back(url);
    return true;
  }
  std::vector<std::string> Opened;
};

// The whole headless platform. The clock, sound device, music library and text renderer are
// handed in, so that tests can choose fakes or the real font renderer.
class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform(ManualClock& clock, SoundDevice& sound, MusicLibrary& music, TextRenderer& text)
      : clock_(clock), sound_(sound), music_(music), text_(text) {}

  Display& GetDisplay() override { return display_; }
  Clock& GetClock() override { return clock_; }
  InputDevice& GetInput() override { return input_; }
  SoundDevice& GetSound() override { return sound_; }
  MusicLibrary& GetMusic() override { return music_; }
  TextRenderer& GetText() override { return text_; }
  HttpClient& GetHttp() override { return http_; }
  Shell& GetShell() override { return shell_; }

  bool PollEvent(WindowEvent& event) override;
  void WaitForEvent(int32_t milliseconds) override;

  void PushEvent(const WindowEvent& event) { events_.push_back(event); }
  HeadlessDisplay& Screen() { return display_; }
  ManualClock& Time() { return clock_; }
  ScriptedInput& Keys() { return input_; }
  CurlHttpClient& Http() { return http_; }
  RecordingShell& Links() { return shell_; }

 private:
  HeadlessDisplay display_;
  ManualClock& clock_;
  ScriptedInput input_;
  SoundDevice& sound_;
  MusicLibrary& music_;
  TextRenderer& text_;
  CurlHttpClient http_;
  RecordingShell shell_;
  std::deque<WindowEvent> events_;
};

}  // namespace velbrix
