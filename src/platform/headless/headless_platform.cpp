/*
 * Keeps the headless display's window state in fields and serves window events from a queue that
 * the test fills. A wait that finds no event moves the manual clock instead.
 */
#include "platform/headless/headless_platform.h"

namespace velbrix {

void HeadlessDisplay::Initialize() {
  // The full-screen option set earlier takes effect only here.
  full_screen_ = full_screen_option_;
  initialized_ = true;
  ++initialize_count_;
  if (OnInitialize) OnInitialize();
}

void HeadlessDisplay::Finalize() {
  if (!initialized_) return;
  if (OnFinalize) OnFinalize();
  initialized_ = false;
}

void HeadlessDisplay::Flip() {
  ++flip_count_;
  if (OnFlip) OnFlip(surface_);
}

// True once for each SaveWindowPlacement: restoring uses the saved placement up.
bool HeadlessDisplay::RestoreWindowPlacement() {
  const bool had = saved_placement_;
  saved_placement_ = false;
  return had;
}

bool HeadlessPlatform::PollEvent(WindowEvent& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

void HeadlessPlatform::WaitForEvent(int32_t milliseconds) {
  // Nothing happens by itself here: waiting only lets the time pass.
  if (events_.empty()) clock_.AdvanceMicros(static_cast<uint64_t>(milliseconds) * 1000);
}

}  // namespace velbrix
