#pragma once

// Small helpers shared by the picture generators.

#include <cairo.h>

#include <cstdint>
#include <string>

#include "media/picture_item.h"

namespace velbrix::datagen {

// A new ARGB canvas of w x h pixels, fully transparent.
cairo_surface_t* NewCanvas(int width, int height);

// Flattens an ARGB canvas into a picture: pixels at least half covered keep their colour
// (un-premultiplied), the rest become the key colour. Colours that would collide with the key
// after the 16-bit conversion are nudged off it.
RgbImage CanvasToPicture(cairo_surface_t* canvas);

// A picture item with the usual settings: transparent with the key colour, one pattern of
// patternWidth x patternHeight (0 = the whole picture).
TPictureCollectionItem MakeItem(const std::string& name, RgbImage picture, int patternWidth = 0,
                                int patternHeight = 0, bool transparent = true);

// Smooth value noise in 0..1 with features about one unit apart; the same seed always gives the
// same field. With a period above 0 the field repeats every `periodX` (or `periodY`) units, so a
// picture sampled over one period wraps round without a seam.
double ValueNoise(double x, double y, uint32_t seed, int periodX = 0, int periodY = 0);
// Several octaves of ValueNoise, each twice as fine and half as strong; still 0..1 and still
// repeating with the given periods.
double FractalNoise(double x, double y, uint32_t seed, int octaves, int periodX = 0,
                    int periodY = 0);

}  // namespace velbrix::datagen
