#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <stdexcept>
#include <string>

#include "platform/quit_signals.h"
#include "platform/sdl/openmpt_music.h"
#include "platform/sdl/sdl_entry.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/text/font_text.h"

namespace velbrix {

namespace {

// The key codes the game's key events use.
int32_t KeyCode(SDL_Keycode sym) {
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
      if (sym >= 'a' && sym <= 'z') return static_cast<int32_t>(sym - 'a' + 'A');
      if (sym >= 0 && sym < 128) return static_cast<int32_t>(sym);
      return 0;
  }
}

}  // namespace

// --- Display ------------------------------------------------------------------------------------

SdlDisplay::SdlDisplay() {
  CreateWindow();
}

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
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_)
    throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
  SDL_RendererInfo info;
  vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  // The 4:3 picture keeps its aspect in a window of any size, centred with black bars, and
  // mouse positions arrive in surface coordinates. It is scaled smoothly unless set to whole
  // multiples (SetIntegerScale).
  SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                               kWidth, kHeight);
  if (!texture_) throw std::runtime_error(std::string("cannot make the screen: ") + SDL_GetError());
  hand_cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  if (hand_cursor_) SDL_SetCursor(hand_cursor_);
}

void SdlDisplay::Initialize() {
  SDL_SetWindowFullscreen(window_, full_screen_option_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!full_screen_option_) {
    SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
    if (pending_restore_) {
      SDL_SetWindowPosition(window_, saved_x_, saved_y_);
    } else if (pending_centre_) {
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  pending_restore_ = pending_centre_ = false;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  initialized_ = true;
  if (OnInitialize) OnInitialize();
}

void SdlDisplay::Finalize() {
  if (!initialized_) return;
  if (OnFinalize) OnFinalize();
  initialized_ = false;
}

bool SdlDisplay::CanDraw() const {
  return initialized_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED);
}

void SdlDisplay::Flip() {
  SDL_UpdateTexture(texture_, nullptr, surface_.Pixels(), kWidth * 2);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  PaceFrame();
}

void SdlDisplay::PaceFrame() {
  // Without vsync, wait out the rest of one refresh period so the game does not spin.
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 now = SDL_GetPerformanceCounter();
  if (!vsync_ && last_flip_ != 0) {
    SDL_DisplayMode mode;
    int refresh = 60;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
      refresh = mode.refresh_rate;
    }
    const Uint64 period = frequency / static_cast<Uint64>(refresh);
    const Uint64 due = last_flip_ + period;
    if (now < due) {
      const Uint32 ms = static_cast<Uint32>((due - now) * 1000 / frequency);
      if (ms > 1) SDL_Delay(ms - 1);
      while (SDL_GetPerformanceCounter() < due) {
      }
    }
  }
  last_flip_ = SDL_GetPerformanceCounter();
}

void SdlDisplay::SetWindowedSize(int32_t width, int32_t height) {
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
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) SetWindowedSize(w, h);
}

void SdlDisplay::SaveWindowPlacement() {
  SDL_GetWindowPosition(window_, &saved_x_, &saved_y_);
  has_saved_placement_ = true;
}

bool SdlDisplay::RestoreWindowPlacement() {
  if (!has_saved_placement_) return false;
  has_saved_placement_ = false;
  pending_restore_ = true;
  return true;
}

void SdlDisplay::CentreWindow() {
  pending_centre_ = true;
}

int32_t SdlDisplay::ShowCursorCount(bool show) {
  cursor_count_ += show ? 1 : -1;
  SDL_ShowCursor(cursor_count_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return cursor_count_;
}

// --- Input --------------------------------------------------------------------------------------

SdlInput::~SdlInput() {
  if (joystick_) SDL_JoystickClose(joystick_);
}

void SdlInput::DeviceAdded(int deviceIndex) {
  if (!joystick_) joystick_ = SDL_JoystickOpen(deviceIndex);
}

void SdlInput::DeviceRemoved(SDL_JoystickID id) {
  if (joystick_ && SDL_JoystickInstanceID(joystick_) == id) {
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    // Another one that is still plugged in takes over.
    for (int i = 0; i < SDL_NumJoysticks() && !joystick_; ++i)
      joystick_ = SDL_JoystickOpen(i);
  }
}

InputStates SdlInput::Sample() {
  InputStates s;
  const Uint8* k = SDL_GetKeyboardState(nullptr);
  s[InputState::Up] = k[SDL_SCANCODE_UP] || k[SDL_SCANCODE_KP_8];
  s[InputState::Down] = k[SDL_SCANCODE_DOWN];
  s[InputState::Left] = k[SDL_SCANCODE_LEFT];
  s[InputState::Right] = k[SDL_SCANCODE_RIGHT];
  s[InputState::SpareZ] = k[SDL_SCANCODE_Z];
  s[InputState::SpareX] = k[SDL_SCANCODE_X];
  s[InputState::SpareC] = k[SDL_SCANCODE_C];
  s[InputState::Pause] = k[SDL_SCANCODE_P];
  s[InputState::Finish] = k[SDL_SCANCODE_ESCAPE];
  s[InputState::Yes] = k[SDL_SCANCODE_Y];
  s[InputState::No] = k[SDL_SCANCODE_N];
  s[InputState::Fire] = k[SDL_SCANCODE_SPACE];
  s[InputState::MegaBomb] = k[SDL_SCANCODE_RETURN] || k[SDL_SCANCODE_KP_ENTER];
  s[InputState::Shift] = k[SDL_SCANCODE_LSHIFT] || k[SDL_SCANCODE_RSHIFT];
  if (joystick_) {
    // The stick on a range of -1000..1000 with half of it dead: a stick at rest or slightly
    // off centre is no direction.
    auto axis = [this](int n) {
      return n < SDL_JoystickNumAxes(joystick_)
                 ? static_cast<int32_t>(SDL_JoystickGetAxis(joystick_, n)) * 1000 / 32768
                 : 0;
    };
    const int32_t x = axis(0), y = axis(1);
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
  return s;
}

// --- Platform -----------------------------------------------------------------------------------

SdlPlatform::SdlPlatform(const SdlStartSettings& settings) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start the display: ") + SDL_GetError());
  }
  // A missing joystick or audio subsystem is normal: the game goes on without it.
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  InstallQuitSignals();
  display_ = std::make_unique<SdlDisplay>();
  display_->SetWindowedSize(settings.WindowWidth, settings.WindowHeight);
  display_->SetIntegerScale(settings.IntegerScale);
  auto sound = std::make_unique<SdlSoundDevice>();
  sound->SetEffectsVolume(settings.EffectsVolume);
  auto music = std::make_unique<OpenMptMusicLibrary>(*sound);
  music->SetVolume(settings.MusicVolume);
  music_ = std::move(music);
  sound_ = std::move(sound);
  text_ = std::make_unique<FontTextRenderer>();
  SDL_StartTextInput();
}

SdlPlatform::~SdlPlatform() {
  text_.reset();
  music_.reset();
  sound_.reset();
  display_.reset();
  SDL_Quit();
}

bool SdlPlatform::PollEvent(WindowEvent& event) {
  if (pending_.empty()) {
    SDL_Event e;
    while (pending_.empty() && SDL_PollEvent(&e))
      Translate(e);
  }
  if (pending_.empty() && TakeQuitSignal()) {
    pending_.push_back(WindowEvent{.Kind = WindowEventKind::Quit});
  }
  if (pending_.empty()) return false;
  event = pending_.front();
  pending_.pop_front();
  return true;
}

void SdlPlatform::WaitForEvent(int32_t milliseconds) {
  SDL_WaitEventTimeout(nullptr, milliseconds);
}

void SdlPlatform::Translate(const SDL_Event& e) {
  WindowEvent w;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      w.Kind = e.type == SDL_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
      w.Key = KeyCode(e.key.keysym.sym);
      w.Alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      w.Ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      if (w.Key == 0) break;
      pending_.push_back(w);
      // Enter, Esc and Backspace also arrive as typed characters; with Alt they are commands.
      if (e.type == SDL_KEYDOWN && !w.Alt &&
          (w.Key == keys::kEnter || w.Key == keys::kEsc || w.Key == keys::kBackspace)) {
        pending_.push_back(
            WindowEvent{.Kind = WindowEventKind::Char, .Char = static_cast<uint8_t>(w.Key)});
      }
      break;
    }
    case SDL_TEXTINPUT: {
      // UTF-8 in, 8-bit characters out; anything beyond 8 bits is left out.
      const unsigned char* p = reinterpret_cast<const unsigned char*>(e.text.text);
      while (*p) {
        uint32_t cp = *p;
        int extra = cp < 0x80         ? 0
                    : (cp >> 5) == 6  ? 1
                    : (cp >> 4) == 14 ? 2
                    : (cp >> 3) == 30 ? 3
                                      : -1;
        if (extra < 0) {
          ++p;
          continue;
        }
        cp = extra == 0 ? cp : cp & (0x3F >> extra);
        ++p;
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p)
          cp = (cp << 6) | (*p & 0x3F);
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
      input_.DeviceAdded(e.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      input_.DeviceRemoved(e.jdevice.which);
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
  if (auto* sdl = dynamic_cast<SdlPlatform*>(&platform)) {
    width = sdl->GetSdlDisplay().WindowedWidth();
    height = sdl->GetSdlDisplay().WindowedHeight();
  }
}

void ShowErrorBox(const std::string& title, const std::string& message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace velbrix
