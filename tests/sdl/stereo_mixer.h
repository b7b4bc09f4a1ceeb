#pragma once

// A mixer as the sound device opens it on most machines: 16-bit stereo at the given rate, for
// tests that convert waves without opening a device.

#include <SDL.h>

#include <cstdint>

#include "platform/sdl/sdl_sound.h"

namespace velbrix {

inline MixerStatus StereoMixer(int32_t rate) {
  MixerStatus mixer;
  mixer.Open = true;
  mixer.Frequency = rate;
  mixer.Format = AUDIO_S16SYS;
  mixer.Channels = 2;
  return mixer;
}

}  // namespace velbrix
