#pragma once

// Marks a function whose loops run over pixels: hundreds of thousands of times a frame, saying
// nothing about the game's logic. The clang fuzzing build leaves such functions out of its
// coverage and its sanitizer checks, which keeps a fuzzed frame of the whole game fast; the
// sanitized build of the suite (GCC) still checks every pixel they touch.
#if defined(__clang__)
#define VELBRIX_PIXEL_LOOP __attribute__((no_sanitize("coverage", "address", "undefined")))
#else
#define VELBRIX_PIXEL_LOOP
#endif
