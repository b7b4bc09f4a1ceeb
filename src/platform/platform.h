#pragma once

// The seams between the game and the machine it runs on. The game draws into a Surface in
// memory and talks to these small interfaces; src/platform/sdl implements them over SDL2 for the
// real game, src/platform/headless implements them for tests, the runner and benchmarks.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/surface.h"

namespace velbrix {

// ---------------------------------------------------------------------------------------------
// Display: the window (or full screen) and the drawing surface it shows.

class Display {
 public:
  static constexpr int32_t kWidth = 800;
  static constexpr int32_t kHeight = 600;

  virtual ~Display() = default;

  // Brings the display up in the current mode (window or full screen), then calls
  // OnInitialize. Finalize calls OnFinalize first, then takes the display down.
  virtual void Initialize() = 0;
  virtual void Finalize() = 0;
  virtual bool Initialized() const = 0;

  // False while the display is down, being switched, or the window is minimised.
  virtual bool CanDraw() const = 0;

  // The 800 x 600 16-bit drawing surface (it exists for the whole run).
  virtual Surface& DrawSurface() = 0;

  // Shows the surface; waits for the vertical blank.
  virtual void Flip() = 0;

  // The display switch. Both take effect at the next Initialize.
  virtual void SetFullScreenOption(bool fullScreen) = 0;
  // Remembers the window's current position and size.
  virtual void SaveWindowPlacement() = 0;
  // Puts back the placement saved last and forgets it; false when none was saved.
  virtual bool RestoreWindowPlacement() = 0;
  // Centres the window on its screen.
  virtual void CentreWindow() = 0;

  // The system cursor's show counter: +1 for show, -1 for hide; returns the new count. The
  // cursor is visible while the count is 0 or more.
  virtual int32_t ShowCursorCount(bool show) = 0;

  std::function<void()> OnInitialize;
  std::function<void()> OnFinalize;
};

// ---------------------------------------------------------------------------------------------
// Clock: a millisecond clock that only moves forward (it may wrap around after 49 days).

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t Milliseconds() = 0;
};

// ---------------------------------------------------------------------------------------------
// Input: the device states, sampled once per frame from the keyboard and joystick: the thirteen
// of the key table, and Shift.

enum class InputState : int {
  Up = 0,
  Down,
  Left,
  Right,
  Button1,  // Z
  Button2,  // X
  Button3,  // C
  Button4,  // P: pause
  Button5,  // Esc: finish race / close pause
  Button6,  // Y: yes
  Button7,  // N: no
  Button8,  // Space: fire
  Button9,  // Enter
  Shift,    // either Shift key (no joystick button)
};
inline constexpr int kInputStateCount = 14;

struct InputStates {
  std::array<bool, kInputStateCount> Held{};
  bool operator[](InputState s) const { return Held[static_cast<int>(s)]; }
  bool& operator[](InputState s) { return Held[static_cast<int>(s)]; }
};

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  // Reads the keyboard and the joystick as they are now.
  virtual InputStates Sample() = 0;
};

// ---------------------------------------------------------------------------------------------
// Window events, delivered between frames.

// Key codes of the window's key events, as the game tests them.
namespace keys {
inline constexpr int32_t kBackspace = 8;
inline constexpr int32_t kEnter = 13;
inline constexpr int32_t kCtrl = 17;
inline constexpr int32_t kEsc = 27;
inline constexpr int32_t kSpace = 32;
// Letters and digits use their upper-case character codes ('A' = 65 ...).
}  // namespace keys

enum class WindowEventKind {
  KeyDown,       // Key, Alt, Ctrl
  KeyUp,         // Key, Alt, Ctrl
  Char,          // Char: one typed 8-bit character (13 Enter, 27 Esc, 8 Backspace included)
  MouseMove,     // X, Y in surface coordinates
  Click,         // X, Y
  DoubleClick,   // X, Y
  CloseRequest,  // the window's close button or Alt+F4: the game may refuse it
  Minimise,      // the minimise command, before the window is minimised
  Restore,       // the window came back from being minimised
  FocusLost,     // another application became active
  FocusGained,   // the game became the active application again
  Quit,          // the system ends the program (log-out, a signal): leave as the exit dialog does
};

struct WindowEvent {
  WindowEventKind Kind = WindowEventKind::KeyDown;
  int32_t Key = 0;
  bool Alt = false;
  bool Ctrl = false;
  uint8_t Char = 0;
  int32_t X = 0;
  int32_t Y = 0;
};

// ---------------------------------------------------------------------------------------------
// Sound: one buffer per sound item, with copies for overlapping plays.

// PCM sample data with its format.
struct WaveData {
  int32_t SampleRate = 22050;
  int32_t Channels = 1;
  int32_t BitsPerSample = 16;
  std::vector<uint8_t> Samples;
};

class SoundBuffer {
 public:
  virtual ~SoundBuffer() = default;
  // Plays from the current position, once or repeating until stopped.
  virtual void Play(bool looped) = 0;
  virtual void Stop() = 0;
  // Puts the play position back to the start.
  virtual void Rewind() = 0;
  virtual bool Playing() const = 0;
};

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  virtual bool Initialized() const = 0;
  // A buffer holding `wave`, for the sound item called `name`. Null when the device is down.
  virtual std::unique_ptr<SoundBuffer> CreateBuffer(const std::string& name,
                                                    const WaveData& wave) = 0;
};

// ---------------------------------------------------------------------------------------------
// Music: a tracker-module player that plays one song in the background, repeating it.

// The largest song file taken; the game's own are a few hundred kilobytes.
inline constexpr uint64_t kMaxSongFileSize = uint64_t{16} << 20;

class MusicLibrary {
 public:
  using SongHandle = uint32_t;  // 0 = no song

  virtual ~MusicLibrary() = default;
  // Loads a whole XM module; 0 when it cannot be loaded (nothing else is reported). Only a
  // regular file of at most kMaxSongFileSize bytes is taken.
  virtual SongHandle SongLoadFromFile(const std::string& path) = 0;
  // Starts playing in the background and returns at once.
  virtual void SongPlay(SongHandle song) = 0;
  // Stops and releases the song; the handle is dead afterwards.
  virtual void SongFree(SongHandle song) = 0;
  // The current position in the song's order list, 0 for the first entry.
  virtual int32_t SongGetOrder(SongHandle song) = 0;
};

// ---------------------------------------------------------------------------------------------
// Text: named faces at point sizes, drawn anti-aliased onto the surface with no background.

struct FontSpec {
  std::string Face;  // "Arial", "Times New Roman", "Arial Black", "DS Crystal", ...
  int32_t PointSize = 10;
  bool Bold = false;
  bool Italic = false;
  uint32_t Colour = 0;  // 0x00RRGGBB
  bool operator==(const FontSpec&) const = default;
};

class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  virtual void SetFont(const FontSpec& font) = 0;
  // Width and height in pixels of 8-bit text in the current font.
  virtual int32_t TextWidth(std::string_view text) = 0;
  virtual int32_t TextHeight(std::string_view text) = 0;
  virtual void DrawText(Surface& surface, int32_t x, int32_t y, std::string_view text) = 0;
};

// ---------------------------------------------------------------------------------------------
// Network and desktop: one HTTP GET, and handing an address to the user's default program.

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Sends a GET for `url` and reads the whole answer. False, with the reason in `error`, for any
  // failure: no connection, an error status, a broken transfer, a time-out.
  [[nodiscard]] virtual bool Get(const std::string& url, std::string& body, std::string& error) = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens a web address with the user's default program; false when nothing could open it.
  [[nodiscard]] virtual bool OpenUrl(const std::string& url) = 0;
};

// ---------------------------------------------------------------------------------------------
// The platform: the devices of one run and the window's event queue.

class Platform {
 public:
  virtual ~Platform() = default;

  virtual Display& GetDisplay() = 0;
  virtual Clock& GetClock() = 0;
  virtual InputDevice& GetInput() = 0;
  virtual SoundDevice& GetSound() = 0;
  virtual MusicLibrary& GetMusic() = 0;
  virtual TextRenderer& GetText() = 0;
  virtual HttpClient& GetHttp() = 0;
  virtual Shell& GetShell() = 0;

  // Takes the next pending window event; false when there is none.
  virtual bool PollEvent(WindowEvent& event) = 0;
  // Waits up to `milliseconds` for an event (used while no frames run).
  virtual void WaitForEvent(int32_t milliseconds) = 0;
};

}  // namespace velbrix
