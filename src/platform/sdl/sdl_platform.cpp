/*
 * The SDL2 backend of the Platform interface. SdlDisplay owns a hidden window, a renderer and a
 * streaming RGB565 texture; each Flip uploads the game's surface and, when the renderer lacks
 * vsync, waits out one refresh period. SdlInput maps the keyboard and one playing controller or
 * raw joystick through the player's bindings into input states, latching presses so they count in
 * the next Sample. SdlPlatform starts SDL, bounds the window size to the screens, opens sound,
 * music and fonts, and turns SDL events into a queue of WindowEvents that PollEvent hands out one
 * at a time. Window resizes feed back into the display's remembered size, which LastWindowSize
 * reads for the settings.
 */
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/printable.h"
#include "core/startup_trace.h"
#include "platform/quit_signals.h"
#include "platform/sdl/openmpt_music.h"
#include "platform/sdl/sdl_entry.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/text/font_text.h"

namespace velbrix {

namespace {

// The key codes the game's key events use.
int32_t KeyCode(SDL_Keycode sym) {
  // Enter and keypad Enter, either Ctrl, Esc and Backspace become the game's own codes; every
  // other key keeps its ASCII value or becomes 0, and TranslateKey queues no key event for a 0.
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return keys::kEnter;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return keys::kCtrl;
    case SDLK_ESCAPE:
      return keys::kEsc;
    case SDLK_BACKSPACE:
      return keys::kBackspace;
    default:
      // Lower-case letters are raised to capitals: 'q' (113) gives 113 - 97 + 65 = 81, 'Q'.
      if (sym >= 'a' && sym <= 'z') return static_cast<int32_t>(sym - 'a' + 'A');
      // Keys outside ASCII, such as arrows and function keys, give 0.
      if (sym >= 0 && sym < 128) return static_cast<int32_t>(sym);
      return 0;
  }
}

}  // namespace

// --- Display ------------------------------------------------------------------------------------

SdlDisplay::SdlDisplay()
    : exit_at_first_frame_(std::getenv("VELBRIX_EXIT_AT_FIRST_FRAME") != nullptr) {
  // The window is made here, so a missing display throws before anything uses it; it stays hidden
  // until Initialize.
  CreateWindow();
}

// Freed in reverse order of creation: the texture belongs to the renderer, and the renderer to the
// window.
SdlDisplay::~SdlDisplay() {
  if (hand_cursor_) SDL_FreeCursor(hand_cursor_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void SdlDisplay::CreateWindow() {
  window_ =
      SDL_CreateWindow("Velbrix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  // An accelerated renderer with vsync is tried first, then a software one; only when both fail
  // does the constructor throw.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_)
    throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
  SDL_RendererInfo info;
  // vsync_ is true only when the renderer reports it; PaceFrame waits by itself otherwise.
  vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  // The 4:3 picture keeps its aspect in a window of any size, centred with black bars, and
  // mouse positions arrive in surface coordinates. It is scaled smoothly unless set to whole
  // multiples (SetIntegerScale).
  SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
  // The same minimum that SetWindowedSize enforces on sizes from the settings.
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  // Set before the texture is made, since SDL reads this hint when it creates a texture;
  // SetIntegerScale can later switch the texture to nearest.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Two bytes per pixel, which is why Flip passes a pitch of kWidth * 2.
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                               kWidth, kHeight);
  if (!texture_) throw std::runtime_error(std::string("cannot make the screen: ") + SDL_GetError());
  // A missing hand cursor is not an error: the system's default cursor stays.
  hand_cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  if (hand_cursor_) SDL_SetCursor(hand_cursor_);
}

// Settings take effect here, not when set: the full-screen option, the windowed size, and any
// pending restore or centring of the window.
void SdlDisplay::Initialize() {
  SDL_SetWindowFullscreen(window_, full_screen_option_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!full_screen_option_) {
    SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
    if (pending_restore_) {
      // A restored placement wins over a centring request made in the same interval.
      SDL_SetWindowPosition(window_, saved_x_, saved_y_);
    } else if (pending_centre_) {
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  // Both requests are dropped even in full screen, so they only ever act on the next Initialize.
  pending_restore_ = pending_centre_ = false;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  initialized_ = true;
  // Called once the window is shown and initialized_ is true.
  if (OnInitialize) OnInitialize();
}

void SdlDisplay::Finalize() {
  // Without a matching Initialize, or when called twice, nothing happens and OnFinalize is not
  // called.
  if (!initialized_) return;
  if (OnFinalize) OnFinalize();
  initialized_ = false;
}

bool SdlDisplay::CanDraw() const {
  // Nothing is drawn while the window is minimised.
  return initialized_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED);
}

void SdlDisplay::Flip() {
  SDL_UpdateTexture(texture_, nullptr, surface_.Pixels(), kWidth * 2);
  // The black clear paints the bars round the 4:3 picture; the copy with null rectangles is scaled
  // by the renderer's logical size.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  PaceFrame();
  // _Exit runs no destructors or exit handlers, so stdio is flushed first to keep the trace.
  if (exit_at_first_frame_) {
    StartupMark("first frame presented, exiting");
    std::fflush(nullptr);
    std::_Exit(0);
  }
}

void SdlDisplay::PaceFrame() {
  // Without vsync, wait out the rest of one refresh period so the game does not spin.
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 now = SDL_GetPerformanceCounter();
  // No wait on the first flip (last_flip_ is still 0), nor when vsync already paces the present.
  if (!vsync_ && last_flip_ != 0) {
    SDL_DisplayMode mode;
    int refresh = 60;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
      refresh = mode.refresh_rate;
    }
    // At a counter frequency of 1,000,000 and 60 Hz, one period is 16,666 ticks.
    const Uint64 period = frequency / static_cast<Uint64>(refresh);
    const Uint64 due = last_flip_ + period;
    if (now < due) {
      // With 10,000 ticks left at that frequency, ms is 10: it sleeps 9 ms, then spins to the
      // exact tick, so a late wake-up cannot overshoot the period.
      const Uint32 ms = static_cast<Uint32>((due - now) * 1000 / frequency);
      if (ms > 1) SDL_Delay(ms - 1);
      while (SDL_GetPerformanceCounter() < due) {
      }
    }
  }
  // Read after the wait, so the next period counts from this present.
  last_flip_ = SDL_GetPerformanceCounter();
}

void SdlDisplay::SetWindowedSize(int32_t width, int32_t height) {
  // Sizes below the minimum are raised: 200 by 100 becomes 320 by 240.
  windowed_width_ = std::max(width, kMinWindowWidth);
  windowed_height_ = std::max(height, kMinWindowHeight);
}

void SdlDisplay::SetIntegerScale(bool integer) {
  // Whole multiples only: the largest that fits, at least 1, pixels copied as they are.
  SDL_RenderSetIntegerScale(renderer_, integer ? SDL_TRUE : SDL_FALSE);
  SDL_SetTextureScaleMode(texture_, integer ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void SdlDisplay::WindowSizeChanged() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  // Full-screen, minimised and maximised sizes are not remembered, so the settings keep the last
  // plain window size.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) SetWindowedSize(w, h);
}

void SdlDisplay::SaveWindowPlacement() {
  // Only read back through RestoreWindowPlacement, which applies it at the next Initialize.
  SDL_GetWindowPosition(window_, &saved_x_, &saved_y_);
  has_saved_placement_ = true;
}

bool SdlDisplay::RestoreWindowPlacement() {
  // Each saved placement is used once; a second restore without a new save returns false.
  if (!has_saved_placement_) return false;
  has_saved_placement_ = false;
  pending_restore_ = true;
  return true;
}

void SdlDisplay::CentreWindow() {
  pending_centre_ = true;
}

int32_t SdlDisplay::ShowCursorCount(bool show) {
  // The cursor shows while the count is 0 or more: from 0, one hide gives -1 and hides it; two
  // hides need two shows to bring it back.
  cursor_count_ += show ? 1 : -1;
  SDL_ShowCursor(cursor_count_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return cursor_count_;
}

// --- Input --------------------------------------------------------------------------------------

namespace {

// A stick or trigger counts as pressed past half of its travel: at rest or slightly off centre
// it is nothing.
constexpr Sint16 kHalfTravel = 16384;

// The standard layout's buttons, in PadButton order up to the d-pad.
constexpr SDL_GameControllerButton kPadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};
// 15 entries: a PadButton at this index or above has no SDL button and is read from an axis in
// PadHeld.
constexpr int kPadButtonsWithSdlButton = static_cast<int>(std::size(kPadButtons));

// The states no binding reaches: the spare letters and Shift.
constexpr std::pair<SDL_Scancode, InputState> kFixedKeys[] = {
    {SDL_SCANCODE_Z, InputState::SpareZ},     {SDL_SCANCODE_X, InputState::SpareX},
    {SDL_SCANCODE_C, InputState::SpareC},     {SDL_SCANCODE_LSHIFT, InputState::Shift},
    {SDL_SCANCODE_RSHIFT, InputState::Shift},
};

// The states a set of actions holds.
InputStates StatesOf(const std::array<bool, kActionCount>& actions) {
  // AddActionStates turns each set action into the input states it holds.
  InputStates s;
  AddActionStates(actions, s);
  return s;
}

}  // namespace

SdlInput::SdlInput() {
  // Defaults first, so input works before the settings' bindings arrive.
  SetBindings(Bindings::Defaults());
}

SdlInput::~SdlInput() {
  Close();
}

void SdlInput::SetBindings(const Bindings& bindings) {
  bindings_ = bindings;
  for (int i = 0; i < kActionCount; ++i) {
    scancodes_[i].clear();
    for (const KeyBinding& k : bindings_.Of[i].Keys) {
      // Names go through SDL's key-name lookup, so the settings must use SDL's key names.
      const SDL_Scancode code = SDL_GetScancodeFromName(k.Name.c_str());
      // A key name nobody knows is said once and then left out.
      if (code == SDL_SCANCODE_UNKNOWN) {
        std::fprintf(stderr, "Velbrix: no key is called \"%s\" (%s); it is left out\n",
                     Printable(k.Name).c_str(),
                     std::string(ActionName(static_cast<Action>(i))).c_str());
      }
      // An unknown code is still stored so scancodes_[i][n] stays paired with Keys[n]; KeyMatches
      // never lets it match.
      scancodes_[i].push_back(code);
    }
  }
}

void SdlInput::Open(int deviceIndex) {
  // A device SDL maps as a gamepad is opened as one; when it is not, or opening fails, it is
  // opened as a raw joystick, and both may fail, leaving nothing to play.
  if (SDL_IsGameController(deviceIndex)) {
    pad_ = SDL_GameControllerOpen(deviceIndex);
    if (pad_) return;
  }
  joystick_ = SDL_JoystickOpen(deviceIndex);
}

void SdlInput::Close() {
  if (pad_) SDL_GameControllerClose(pad_);
  if (joystick_) SDL_JoystickClose(joystick_);
  pad_ = nullptr;
  joystick_ = nullptr;
}

SDL_JoystickID SdlInput::PlayingId() const {
  // The instance id matched against device events; -1 when nothing plays.
  if (pad_) return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
  if (joystick_) return SDL_JoystickInstanceID(joystick_);
  return -1;
}

void SdlInput::DeviceAdded(int deviceIndex) {
  // Only the first device plays; later ones are ignored while one is open.
  if (!pad_ && !joystick_) Open(deviceIndex);
}

void SdlInput::DeviceRemoved(SDL_JoystickID id) {
  // Removing any device but the playing one changes nothing.
  if (PlayingId() != id || id < 0) return;
  Close();
  // Another one that is still plugged in takes over.
  for (int i = 0; i < SDL_NumJoysticks() && !pad_ && !joystick_; ++i) {
    // The first remaining device that opens plays; the loop ends as soon as one does.
    if (SDL_JoystickGetDeviceInstanceID(i) != id) Open(i);
  }
}

bool SdlInput::KeyMatches(const KeyBinding& key, SDL_Scancode scancode, bool alt) const {
  // A key bound with Alt needs Alt held; a key bound without Alt matches with or without it.
  return scancode != SDL_SCANCODE_UNKNOWN && (!key.Alt || alt);
}

bool SdlInput::PadHeld(PadButton button) const {
  const int b = static_cast<int>(button);
  // A button with an SDL counterpart is read directly: PadButton index 0 reads A.
  if (b < kPadButtonsWithSdlButton) return SDL_GameControllerGetButton(pad_, kPadButtons[b]) != 0;
  auto axis = [this](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad_, a); };
  switch (button) {
    case PadButton::StickUp:
      // SDL's Y axis is negative upward; axes run from -32768 to 32767, so half travel is 16384
      // either way.
      return axis(SDL_CONTROLLER_AXIS_LEFTY) < -kHalfTravel;
    case PadButton::StickDown:
      return axis(SDL_CONTROLLER_AXIS_LEFTY) > kHalfTravel;
    case PadButton::StickLeft:
      return axis(SDL_CONTROLLER_AXIS_LEFTX) < -kHalfTravel;
    case PadButton::StickRight:
      return axis(SDL_CONTROLLER_AXIS_LEFTX) > kHalfTravel;
    case PadButton::LeftTrigger:
      return axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kHalfTravel;
    case PadButton::RightTrigger:
      return axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kHalfTravel;
    default:
      return false;
  }
}

std::array<bool, kActionCount> SdlInput::KeyPressed(SDL_Scancode key, bool alt) {
  std::array<bool, kActionCount> actions{};
  for (int i = 0; i < kActionCount; ++i) {
    for (size_t k = 0; k < scancodes_[i].size(); ++k) {
      // Every binding of an action is tried, so a key bound to two actions sets off both.
      if (scancodes_[i][k] == key && KeyMatches(bindings_.Of[i].Keys[k], key, alt))
        actions[i] = true;
    }
  }
  for (const auto& [scancode, state] : kFixedKeys)
    if (scancode == key) latch_.Press(state);
  const InputStates s = StatesOf(actions);
  for (int i = 0; i < kInputStateCount; ++i)
    if (s.Held[i]) latch_.Press(static_cast<InputState>(i));
  return actions;
}

std::array<bool, kActionCount> SdlInput::PadPressed(SDL_JoystickID id,
                                                    SDL_GameControllerButton button) {
  std::array<bool, kActionCount> actions{};
  // Only the playing device, and only when SDL reads it as a gamepad.
  if (!pad_ || id != PlayingId()) return actions;
  for (int i = 0; i < kActionCount; ++i) {
    for (PadButton p : bindings_.Of[i].Pad) {
      const int b = static_cast<int>(p);
      // Stick directions and triggers have no button event; they count only as held in Sample.
      if (b < kPadButtonsWithSdlButton && kPadButtons[b] == button) actions[i] = true;
    }
  }
  const InputStates s = StatesOf(actions);
  for (int i = 0; i < kInputStateCount; ++i)
    if (s.Held[i]) latch_.Press(static_cast<InputState>(i));
  return actions;
}

void SdlInput::RawButtonPressed(SDL_JoystickID id, int button) {
  // At most nine raw buttons, each on its own state after kFirstButtonState: button 2 latches
  // kFirstButtonState + 2.
  if (joystick_ && id == PlayingId() && button >= 0 && button < 9) {
    latch_.Press(static_cast<InputState>(static_cast<int>(kFirstButtonState) + button));
  }
}

InputStates SdlInput::Sample() {
  // The keyboard's state now, not its events, so held keys are read every frame.
  const Uint8* k = SDL_GetKeyboardState(nullptr);
  const bool alt = (SDL_GetModState() & KMOD_ALT) != 0;
  std::array<bool, kActionCount> held{};
  for (int i = 0; i < kActionCount; ++i) {
    for (size_t n = 0; n < scancodes_[i].size(); ++n) {
      const SDL_Scancode sc = scancodes_[i][n];
      if (KeyMatches(bindings_.Of[i].Keys[n], sc, alt) && k[sc]) held[i] = true;
    }
    if (pad_) {
      for (PadButton p : bindings_.Of[i].Pad)
        if (PadHeld(p)) held[i] = true;
    }
  }
  InputStates s = StatesOf(held);
  for (const auto& [scancode, state] : kFixedKeys)
    if (k[scancode]) s[state] = true;
  if (joystick_) {
    // A joystick SDL does not know as a gamepad: the stick on a range of -1000..1000 with half
    // of it dead, the hat, and the raw button numbers.
    auto axis = [this](int n) {
      // Scaled to -1000..1000: an axis at 20000 gives 20000 * 1000 / 32768 = 610, past the 500
      // dead half, so it counts; a missing axis gives 0.
      return n < SDL_JoystickNumAxes(joystick_)
                 ? static_cast<int32_t>(SDL_JoystickGetAxis(joystick_, n)) * 1000 / 32768
                 : 0;
    };
    const int32_t x = axis(0), y = axis(1);
    // Only the first hat is read; a joystick without one adds no directions.
    Uint8 hat = SDL_JoystickNumHats(joystick_) > 0 ? SDL_JoystickGetHat(joystick_, 0) : 0;
    if (y < -500 || (hat & SDL_HAT_UP)) s[InputState::Up] = true;
    if (y > 500 || (hat & SDL_HAT_DOWN)) s[InputState::Down] = true;
    if (x < -500 || (hat & SDL_HAT_LEFT)) s[InputState::Left] = true;
    if (x > 500 || (hat & SDL_HAT_RIGHT)) s[InputState::Right] = true;
    const int buttons = std::min(SDL_JoystickNumButtons(joystick_), 9);
    for (int b = 0; b < buttons; ++b) {
      if (SDL_JoystickGetButton(joystick_, b))
        s.Held[static_cast<int>(kFirstButtonState) + b] = true;
    }
  }
  // Presses latched since the last sample are added here, then the latch starts over for the next
  // frame.
  latch_.Apply(s);
  return s;
}

// --- Platform -----------------------------------------------------------------------------------

SdlPlatform::SdlPlatform(const SdlStartSettings& settings) {
  // SDL installs no signal handlers, so InstallQuitSignals below owns them; joystick events only
  // arrive while the window has focus.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
  // The fonts are found while SDL starts; a machine without a usable face still fails here, once
  // the display and the sound have come up, as it did before they were looked for side by side.
  // The music player makes its tables meanwhile too.
  MusicWarmUp musicWarmUp;
  std::future<std::unique_ptr<FontTextRenderer>> fonts;
  try {
    // The fonts load on a thread while SDL starts. If no thread can be made, the future stays
    // invalid and they load synchronously below.
    fonts = std::async(std::launch::async, [] { return std::make_unique<FontTextRenderer>(); });
  } catch (const std::system_error&) {
    // No thread to spare: the fonts are found below, after the rest.
  }
  // Only video and events are required; they alone make the constructor throw.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start the display: ") + SDL_GetError());
  }
  StartupMark("SDL video started");
  // A missing joystick or audio subsystem is normal: the game goes on without it.
  SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  StartupMark("SDL game controllers started");
  input_.SetBindings(settings.Controls);
  InstallQuitSignals();
  display_ = std::make_unique<SdlDisplay>();
  StartupMark("window made");
  // Never larger than the largest screen can show: a size from a settings file may be anything.
  int32_t width = settings.WindowWidth, height = settings.WindowHeight;
  std::vector<ScreenArea> screens;
  // Each display's usable area; a display whose bounds cannot be read is left out.
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(i, &usable) == 0) screens.push_back({usable.w, usable.h});
  }
  // BoundWindowSize may cut the size down; OnWindowTooLarge is told only then, and only when set.
  if (BoundWindowSize(width, height, screens,
                      {SdlDisplay::kMinWindowWidth, SdlDisplay::kMinWindowHeight}) &&
      settings.OnWindowTooLarge) {
    settings.OnWindowTooLarge(LargestScreen(screens));
  }
  display_->SetWindowedSize(width, height);
  display_->SetIntegerScale(settings.IntegerScale);
  // Made before the music library, which takes the sound device by reference.
  auto sound = std::make_unique<SdlSoundDevice>();
  sound->SetEffectsVolume(settings.EffectsVolume);
  StartupMark("sound device open");
  auto music = std::make_unique<OpenMptMusicLibrary>(*sound, std::move(musicWarmUp));
  music->SetVolume(settings.MusicVolume);
  // Moved into the members only after both are built; the destructor frees music before sound.
  music_ = std::move(music);
  sound_ = std::move(sound);
  // get() rethrows an exception thrown on the font thread, so a failure to load the fonts surfaces
  // here, after display and sound are up.
  text_ = fonts.valid() ? fonts.get() : std::make_unique<FontTextRenderer>();
  StartupMark("fonts ready");
  // Without this SDL sends no SDL_TEXTINPUT events, and typed characters never reach the queue.
  SDL_StartTextInput();
}

SdlPlatform::~SdlPlatform() {
  // Freed so that nothing outlives what it uses: text, music before the sound it plays on, then
  // the display, then SDL itself.
  text_.reset();
  music_.reset();
  sound_.reset();
  display_.reset();
  SDL_Quit();
}

bool SdlPlatform::PollEvent(WindowEvent& event) {
  if (pending_.empty()) {
    SDL_Event e;
    // Polling stops as soon as an event yields WindowEvents; many SDL events yield none, so the
    // loop may drain several.
    while (pending_.empty() && SDL_PollEvent(&e))
      Translate(e);
  }
  // A quit signal becomes a Quit event only when nothing else is waiting.
  if (pending_.empty() && TakeQuitSignal()) {
    pending_.push_back(WindowEvent{.Kind = WindowEventKind::Quit});
  }
  if (pending_.empty()) return false;
  event = pending_.front();
  pending_.pop_front();
  return true;
}

void SdlPlatform::WaitForEvent(int32_t milliseconds) {
  // With a null event SDL leaves the event in its queue, so the next PollEvent still sees it.
  SDL_WaitEventTimeout(nullptr, milliseconds);
}

void SdlPlatform::TranslateKey(const SDL_KeyboardEvent& key) {
  WindowEvent w;
  w.Kind = key.type == SDL_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
  w.Key = KeyCode(key.keysym.sym);
  w.Alt = (key.keysym.mod & KMOD_ALT) != 0;
  w.Ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  // A key release only tells the game which key; it sets off no action.
  if (key.type == SDL_KEYUP) {
    if (w.Key != 0) pending_.push_back(w);
    return;
  }
  // Also latches the states the key's actions hold, for the next Sample.
  const std::array<bool, kActionCount> actions = input_.KeyPressed(key.keysym.scancode, w.Alt);
  const bool alt = w.Alt;
  // Whatever key is bound to FullScreen arrives as Alt+Enter.
  if (actions[static_cast<int>(Action::FullScreen)]) {
    // The display switch reaches the game as the Alt+Enter it always was.
    w.Key = keys::kEnter;
    w.Alt = true;
  } else if (w.Key == keys::kEnter && w.Alt) {
    w.Alt = false;  // Alt+Enter unbound from the switch is only Enter held with Alt
  }
  if (w.Key != 0) pending_.push_back(w);
  // Confirm, back and Backspace also arrive as typed characters; with Alt they are commands.
  if (alt) return;
  if (actions[static_cast<int>(Action::Confirm)]) PushChar(keys::kEnter);
  if (actions[static_cast<int>(Action::Back)]) PushChar(keys::kEsc);
  if (w.Key == keys::kBackspace) PushChar(keys::kBackspace);
}

void SdlPlatform::TranslateDevice(const SDL_Event& e) {
  switch (e.type) {
    case SDL_JOYDEVICEADDED:
      // SDL gives a device index on adding and an instance id on removing.
      input_.DeviceAdded(e.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      input_.DeviceRemoved(e.jdevice.which);
      break;
    case SDL_JOYBUTTONDOWN:
      input_.RawButtonPressed(e.jbutton.which, e.jbutton.button);
      break;
    case SDL_CONTROLLERBUTTONDOWN: {
      // The pad's confirm and back reach the game as the Enter and Esc keys' characters do.
      const std::array<bool, kActionCount> actions = input_.PadPressed(
          e.cbutton.which, static_cast<SDL_GameControllerButton>(e.cbutton.button));
      if (actions[static_cast<int>(Action::Confirm)]) PushChar(keys::kEnter);
      if (actions[static_cast<int>(Action::Back)]) PushChar(keys::kEsc);
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::PushChar(int32_t key) {
  // Only the low 8 bits of key are kept.
  pending_.push_back(WindowEvent{.Kind = WindowEventKind::Char, .Char = static_cast<uint8_t>(key)});
}

void SdlPlatform::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(e.key);
      break;
    case SDL_TEXTINPUT: {
      // UTF-8 in, 8-bit characters out; anything beyond 8 bits is left out.
      const unsigned char* p = reinterpret_cast<const unsigned char*>(e.text.text);
      while (*p) {
        uint32_t cp = *p;
        // The lead byte's high bits give the count of continuation bytes: 110xxxxx one, 1110xxxx
        // two, 11110xxx three; a stray continuation or invalid byte is skipped.
        int extra = cp < 0x80         ? 0
                    : (cp >> 5) == 6  ? 1
                    : (cp >> 4) == 14 ? 2
                    : (cp >> 3) == 30 ? 3
                                      : -1;
        if (extra < 0) {
          ++p;
          continue;
        }
        // The mask keeps the lead byte's payload: 0x3F >> 1 = 0x1F for one extra byte, 0x0F for
        // two, 0x07 for three.
        cp = extra == 0 ? cp : cp & (0x3F >> extra);
        ++p;
        // A byte that is not a continuation ends the sequence early and is read again as a new
        // lead byte.
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p)
          cp = (cp << 6) | (*p & 0x3F);
        // "é" is C3 A9: (0x03 << 6) | 0x29 = 0xE9 = 233, queued; control characters, DEL and code
        // points above 255 are dropped.
        if (cp >= 32 && cp <= 255 && cp != 127) {
          pending_.push_back(
              WindowEvent{.Kind = WindowEventKind::Char, .Char = static_cast<uint8_t>(cp)});
        }
      }
      break;
    }
    case SDL_MOUSEMOTION:
      pending_.push_back(
          WindowEvent{.Kind = WindowEventKind::MouseMove, .X = e.motion.x, .Y = e.motion.y});
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A double-click gives a Click on the first release, then a DoubleClick on the second press;
      // the second release, with clicks 2, gives nothing.
      if (e.button.button == SDL_BUTTON_LEFT && e.button.clicks == 2) {
        pending_.push_back(
            WindowEvent{.Kind = WindowEventKind::DoubleClick, .X = e.button.x, .Y = e.button.y});
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.clicks == 1) {
        pending_.push_back(
            WindowEvent{.Kind = WindowEventKind::Click, .X = e.button.x, .Y = e.button.y});
      }
      break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_JOYBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
      TranslateDevice(e);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          pending_.push_back(WindowEvent{.Kind = WindowEventKind::CloseRequest});
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          pending_.push_back(WindowEvent{.Kind = WindowEventKind::Minimise});
          break;
        case SDL_WINDOWEVENT_RESTORED:
          pending_.push_back(WindowEvent{.Kind = WindowEventKind::Restore});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          pending_.push_back(WindowEvent{.Kind = WindowEventKind::FocusLost});
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          pending_.push_back(WindowEvent{.Kind = WindowEventKind::FocusGained});
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Only remembered by the display; the game gets no event.
          display_->WindowSizeChanged();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace velbrix

namespace velbrix {

std::unique_ptr<Platform> CreateSdlPlatform(const SdlStartSettings& settings) {
  return std::make_unique<SdlPlatform>(settings);
}

void LastWindowSize(Platform& platform, int32_t& width, int32_t& height) {
  // Any other platform leaves width and height as they were passed in.
  if (auto* sdl = dynamic_cast<SdlPlatform*>(&platform)) {
    width = sdl->GetSdlDisplay().WindowedWidth();
    height = sdl->GetSdlDisplay().WindowedHeight();
  }
}

namespace {

std::string TakeSdlPath(char* path) {
  // Takes the string SDL allocated and frees it with SDL_free; a null path gives an empty string.
  if (!path) return "";
  std::string taken(path);
  SDL_free(path);
  return taken;
}

}  // namespace

std::string ProgramFolder() {
  return TakeSdlPath(SDL_GetBasePath());
}

void ShowErrorBox(const std::string& title, const std::string& message) {
  // The box waits for the player, but the system may still end the game from it; a player who
  // asked to quit before it came is not shown it.
  if (EndOnQuitSignals()) return;
  // With no parent window, the box can show even when the game window never opened.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace velbrix
