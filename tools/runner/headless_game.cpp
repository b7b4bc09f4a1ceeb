/*
 * Builds the whole game on the headless platform and drives it one frame at a time. The
 * constructor wires the manual clock, the recording sound, the music and a text renderer into the
 * platform and then the form. Boot runs the start-up sequence; each StepFrame hands over queued
 * events, moves the clock to the frame's due time and runs one idle pass; Shutdown runs the
 * teardown at most once.
 */
#include "runner/headless_game.h"

#include "platform/null_devices.h"
#include "platform/text/font_text.h"

namespace velbrix::runner {

HeadlessGame::HeadlessGame(const Options& options) : options_(options) {
  if (options.RealText) {
    Text = std::make_unique<FontTextRenderer>();
  } else {
    Text = std::make_unique<NullTextRenderer>();
  }
  Platform = std::make_unique<HeadlessPlatform>(Clock, Sound, Music, *Text);
  Form = std::make_unique<TMForm>(*Platform);
  Form->FixedSeed = options.Seed;
  Form->Root = options.Root ? *options.Root : DataRoot(options.DataDir);
}

HeadlessGame::~HeadlessGame() {
  Form.reset();
  Platform.reset();
}

void HeadlessGame::Boot() {
  Form->FormCreate();
}

bool HeadlessGame::StepFrame() {
  WindowEvent event;
  while (!Form->Terminated() && Platform->PollEvent(event))
    Form->HandleEvent(event);
  ++frame_;
  // Frame n runs at n frame periods after start-up, to the microsecond.
  const int64_t fps = options_.Fps > 0 ? options_.Fps : 85;
  // The due time comes from the frame number rather than from adding a period each frame, so
  // rounding never builds up. At 85 fps frame 1 is due at 11764 µs and frame 2 at 23529. A clock
  // already past its due time is left where it is.
  const int64_t due = frame_ * int64_t{1000000} / fps;
  const int64_t now = static_cast<int64_t>(Clock.Micros());
  if (due > now) Clock.AdvanceMicros(static_cast<uint64_t>(due - now));
  if (Form->Terminated()) return false;
  return Form->Idle();
}

void HeadlessGame::Shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  Form->FormDestroy();
}

}  // namespace velbrix::runner
