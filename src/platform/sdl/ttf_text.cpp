#include "platform/sdl/ttf_text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "core/errors.h"

namespace velbrix {

namespace {

// Characters a face must have to stand in for a named one: digits, letters and the space.
constexpr const char* kRequiredCharacters = "0123456789AZaz ";

// The game's text is 8-bit Windows text: Latin-1 with the typographic characters of the Windows
// code page in 0x80..0x9F (positions the code page leaves empty stay as they are).
constexpr std::array<uint16_t, 32> kWindowsHighCharacters = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

uint32_t CodePointOf(uint8_t c) {
  if (c >= 0x80 && c < 0xA0) return kWindowsHighCharacters[c - 0x80];
  return c;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char ca = a[i], cb = b[i];
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
    if (ca != cb) return false;
  }
  return true;
}

// Where to look for a face: the families in order of preference, the weight to ask for, and
// the generic family that ends the search.
struct FaceSearch {
  std::vector<std::string> Families;
  int Weight = FC_WEIGHT_REGULAR;
  std::string Generic = "sans-serif";
};

FaceSearch SearchFor(const std::string& face, bool bold) {
  FaceSearch search;
  search.Weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
  if (SameTextIgnoringCase(face, "Arial")) {
    search.Families = {"Arial", "Liberation Sans", "Arimo", "DejaVu Sans"};
  } else if (SameTextIgnoringCase(face, "Times New Roman")) {
    search.Families = {"Times New Roman", "Liberation Serif", "Tinos", "DejaVu Serif"};
    search.Generic = "serif";
  } else if (SameTextIgnoringCase(face, "Arial Black")) {
    // A face that is black by nature: the heaviest sans face there is stands in for it.
    search.Families = {"Arial Black", "Liberation Sans", "Arimo", "DejaVu Sans"};
    search.Weight = FC_WEIGHT_BLACK;
  } else if (SameTextIgnoringCase(face, "DS Crystal")) {
    // A digital-clock face; the fourteen-segment one also has letters.
    search.Families = {"DS Crystal",    "DS-Digital",       "DSEG14 Classic",
                       "DSEG7 Classic", "DejaVu Sans Mono", "Liberation Mono"};
    search.Generic = "monospace";
  } else if (!face.empty()) {
    search.Families = {face};
  }
  search.Families.push_back("Liberation Sans");
  search.Families.push_back("DejaVu Sans");
  return search;
}

// A font file chosen for a face.
struct FaceFile {
  std::string Path;
  int Index = 0;
  bool MakeBold = false;    // the file is lighter than asked for: thicken the strokes
  bool MakeItalic = false;  // the file is upright where slanted text was asked for
};

struct Glyph {
  bool Loaded = false;
  int32_t Advance = 0;
  // The coverage bitmap's top left corner, from the pen position on the top of the line.
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Coverage;  // Width x Height, 0 = untouched .. 255 = the colour
};

struct OpenFont {
  std::string Face;
  int32_t PointSize = 0;
  bool Bold = false;
  bool Italic = false;
  std::string Path;
  TTF_Font* Font = nullptr;
  int32_t Ascent = 0;
  int32_t Height = 0;
  bool Generic = false;          // the plain sans face, which has no stand-in of its own
  OpenFont* Fallback = nullptr;  // for characters this face does not have
  bool FallbackLooked = false;
  std::array<Glyph, 256> Glyphs;

  bool Matches(const FontSpec& spec) const {
    return PointSize == spec.PointSize && Bold == spec.Bold && Italic == spec.Italic &&
           Face == spec.Face;
  }
};

}  // namespace

class TtfTextRenderer::Impl {
 public:
  Impl() {
    if (TTF_Init() != 0) {
      throw GameError(std::string("Cannot start the font library: ") + TTF_GetError());
    }
    config_ = FcInitLoadConfigAndFonts();
    if (config_ == nullptr) {
      TTF_Quit();
      throw GameError("Cannot read the machine's font configuration");
    }
    try {
      Resolve("", false, false);
    } catch (...) {
      FcConfigDestroy(config_);
      TTF_Quit();
      throw;
    }
  }

  ~Impl() {
    for (auto& font : fonts_)
      TTF_CloseFont(font->Font);
    fonts_.clear();
    FcConfigDestroy(config_);
    TTF_Quit();
  }

  void SetFont(const FontSpec& spec) {
    OpenFont& font = Open(spec);
    current_ = &font;
    colour_ = spec.Colour & 0xFFFFFF;
  }

  int32_t TextWidth(std::string_view text) {
    OpenFont& font = Current();
    int64_t width = 0;
    for (char c : text)
      width += LoadGlyph(font, static_cast<uint8_t>(c)).Advance;
    return static_cast<int32_t>(std::clamp<int64_t>(width, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  }

  int32_t TextHeight() { return Current().Height; }

  void DrawText(Surface& surface, int32_t x, int32_t y, std::string_view text) {
    OpenFont& font = Current();
    const uint8_t r = static_cast<uint8_t>(colour_ >> 16), g = static_cast<uint8_t>(colour_ >> 8),
                  b = static_cast<uint8_t>(colour_);
    const uint16_t solid = Rgb565(colour_);
    int64_t pen = x;
    for (char c : text) {
      if (pen >= surface.Width()) break;
      const Glyph& glyph = LoadGlyph(font, static_cast<uint8_t>(c));
      if (!glyph.Coverage.empty()) {
        Blend(surface, glyph, pen + glyph.Left, static_cast<int64_t>(y) + glyph.Top, r, g, b,
              solid);
      }
      pen += glyph.Advance;
    }
  }

  std::string FontFileOf(const FontSpec& spec) { return Open(spec).Path; }

 private:
  OpenFont& Current() {
    if (current_ == nullptr) SetFont(FontSpec{});
    return *current_;
  }

  OpenFont& Open(const FontSpec& spec) {
    if (current_ != nullptr && current_->Matches(spec)) return *current_;
    for (auto& font : fonts_) {
      if (font->Matches(spec)) return *font;
    }
    const FaceFile file = Resolve(spec.Face, spec.Bold, spec.Italic);
    const int32_t size = std::max<int32_t>(spec.PointSize, 1);
    TTF_Font* handle = TTF_OpenFontIndexDPI(file.Path.c_str(), size, file.Index, 96, 96);
    if (handle == nullptr) {
      throw GameError("Cannot open the font file " + file.Path + ": " + TTF_GetError());
    }
    int style = TTF_STYLE_NORMAL;
    if (file.MakeBold) style |= TTF_STYLE_BOLD;
    if (file.MakeItalic) style |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(handle, style);
    TTF_SetFontKerning(handle, 0);

    auto font = std::make_unique<OpenFont>();
    font->Face = spec.Face;
    font->PointSize = spec.PointSize;
    font->Bold = spec.Bold;
    font->Italic = spec.Italic;
    font->Path = file.Path;
    font->Font = handle;
    font->Ascent = TTF_FontAscent(handle);
    font->Height = TTF_FontHeight(handle);
    font->Generic = spec.Face.empty();
    fonts_.push_back(std::move(font));
    return *fonts_.back();
  }

  // The plain sans face at the same size, for characters that `font` lacks.
  OpenFont* FallbackFor(OpenFont& font) {
    if (!font.FallbackLooked) {
      font.FallbackLooked = true;
      if (!font.Generic) {
        FontSpec spec;
        spec.PointSize = font.PointSize;
        spec.Bold = font.Bold;
        spec.Italic = font.Italic;
        // Opening may add to fonts_, which holds the fonts by pointer: `font` stays valid.
        font.Fallback = &Open(spec);
      }
    }
    return font.Fallback;
  }

  const Glyph& LoadGlyph(OpenFont& font, uint8_t c) {
    Glyph& glyph = font.Glyphs[c];
    if (glyph.Loaded) return glyph;
    glyph.Loaded = true;

    const uint32_t code = CodePointOf(c);
    OpenFont* source = &font;
    if (code >= 0x20 && TTF_GlyphIsProvided32(font.Font, code) == 0) {
      OpenFont* fallback = FallbackFor(font);
      if (fallback != nullptr && TTF_GlyphIsProvided32(fallback->Font, code) != 0) {
        source = fallback;
      }
    }

    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(source->Font, code, &minX, &maxX, &minY, &maxY, &advance) != 0) {
      return glyph;
    }
    glyph.Advance = advance;

    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(source->Font, code, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return glyph;
    SDL_Surface* argb = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
      argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(rendered);
      if (argb == nullptr) return glyph;
    }

    // The rendered glyph has its pen position at the left edge unless the ink reaches left of
    // it, and the top of the line at its top unless the ink rises above the ascent.
    const int32_t originX = minX < 0 ? -minX : 0;
    const int32_t originY = maxY > source->Ascent ? maxY - source->Ascent : 0;
    // Characters from the stand-in face sit on this face's baseline.
    const int32_t lineTop = originY + source->Ascent - font.Ascent;

    SDL_LockSurface(argb);
    auto alphaAt = [argb](int32_t px, int32_t py) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(py) * argb->pitch);
      return static_cast<uint8_t>(row[px] >> 24);
    };
    // Keep only the part with ink in it.
    int32_t left = argb->w, right = -1, top = argb->h, bottom = -1;
    for (int32_t py = 0; py < argb->h; ++py) {
      for (int32_t px = 0; px < argb->w; ++px) {
        if (alphaAt(px, py) != 0) {
          left = std::min(left, px);
          right = std::max(right, px);
          top = std::min(top, py);
          bottom = std::max(bottom, py);
        }
      }
    }
    if (right >= 0) {
      glyph.Width = right - left + 1;
      glyph.Height = bottom - top + 1;
      glyph.Left = left - originX;
      glyph.Top = top - lineTop;
      glyph.Coverage.resize(static_cast<size_t>(glyph.Width) * glyph.Height);
      for (int32_t py = 0; py < glyph.Height; ++py) {
        for (int32_t px = 0; px < glyph.Width; ++px) {
          glyph.Coverage[static_cast<size_t>(py) * glyph.Width + px] = alphaAt(left + px, top + py);
        }
      }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return glyph;
  }

  static void Blend(Surface& surface, const Glyph& glyph, int64_t x0, int64_t y0, uint8_t r,
                    uint8_t g, uint8_t b, uint16_t solid) {
    const int64_t fromX = std::max<int64_t>(0, -x0);
    const int64_t toX = std::min<int64_t>(glyph.Width, surface.Width() - x0);
    const int64_t fromY = std::max<int64_t>(0, -y0);
    const int64_t toY = std::min<int64_t>(glyph.Height, surface.Height() - y0);
    if (fromX >= toX || fromY >= toY) return;
    for (int64_t gy = fromY; gy < toY; ++gy) {
      const uint8_t* coverage = glyph.Coverage.data() + gy * glyph.Width;
      uint16_t* row = surface.Row(static_cast<int32_t>(y0 + gy)) + x0;
      for (int64_t gx = fromX; gx < toX; ++gx) {
        const uint32_t a = coverage[gx];
        if (a == 0) continue;
        if (a == 255) {
          row[gx] = solid;
          continue;
        }
        const uint32_t d = row[gx];
        const uint32_t dr = (d >> 11) & 31, dg = (d >> 5) & 63, db = d & 31;
        const uint32_t r8 = dr << 3 | dr >> 2, g8 = dg << 2 | dg >> 4, b8 = db << 3 | db >> 2;
        const uint32_t ia = 255 - a;
        row[gx] = Rgb565(static_cast<uint8_t>((r * a + r8 * ia + 127) / 255),
                         static_cast<uint8_t>((g * a + g8 * ia + 127) / 255),
                         static_cast<uint8_t>((b * a + b8 * ia + 127) / 255));
      }
    }
  }

  // Finds the font file for a face, once per face, weight and slant.
  FaceFile Resolve(const std::string& face, bool bold, bool italic) {
    for (const auto& [key, file] : faces_) {
      if (key.Bold == bold && key.Italic == italic && key.Face == face) return file;
    }
    const FaceSearch search = SearchFor(face, bold);
    FaceFile file;
    bool found = false;
    for (const std::string& family : search.Families) {
      if (Match(family, true, search.Weight, italic, file)) {
        found = true;
        break;
      }
    }
    if (!found) found = Match(search.Generic, false, search.Weight, italic, file);
    if (!found) {
      std::string tried;
      for (const std::string& family : search.Families)
        tried += (tried.empty() ? "" : ", ") + family;
      throw GameError("No font found for the text face \"" + (face.empty() ? "sans" : face) +
                      "\" (looked for " + tried + ", then any " + search.Generic +
                      " face); the fonts-liberation2 package provides the usual faces");
    }
    faces_.push_back({FaceKey{face, bold, italic}, file});
    return file;
  }

  // Asks the font configuration for `family`; true and `file` filled in when the answer is a
  // scalable face of that family (any family when `exact` is false) that has the characters the
  // game writes and that the font library can open.
  bool Match(const std::string& family, bool exact, int weight, bool italic, FaceFile& file) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;

    bool usable = true;
    if (exact) {
      usable = false;
      FcChar8* name = nullptr;
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (SameTextIgnoringCase(reinterpret_cast<const char*>(name), family)) usable = true;
      }
    }
    FcBool scalable = FcTrue;
    if (FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) {
      usable = false;
    }
    FcCharSet* characters = nullptr;
    if (usable && FcPatternGetCharSet(match, FC_CHARSET, 0, &characters) == FcResultMatch) {
      for (const char* c = kRequiredCharacters; *c != 0; ++c) {
        if (!FcCharSetHasChar(characters, static_cast<FcChar32>(*c))) usable = false;
      }
    }
    FcChar8* path = nullptr;
    if (usable && FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch) usable = false;
    if (usable) {
      int index = 0;
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      int matchedWeight = FC_WEIGHT_REGULAR;
      FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
      int matchedSlant = FC_SLANT_ROMAN;
      FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
      TTF_Font* probe =
          TTF_OpenFontIndexDPI(reinterpret_cast<const char*>(path), 10, index, 96, 96);
      if (probe == nullptr) {
        usable = false;
      } else {
        TTF_CloseFont(probe);
        file.Path = reinterpret_cast<const char*>(path);
        file.Index = index;
        file.MakeBold = weight >= FC_WEIGHT_BOLD && matchedWeight < FC_WEIGHT_DEMIBOLD;
        file.MakeItalic = italic && matchedSlant == FC_SLANT_ROMAN;
      }
    }
    FcPatternDestroy(match);
    return usable;
  }

  struct FaceKey {
    std::string Face;
    bool Bold = false;
    bool Italic = false;
  };

  FcConfig* config_ = nullptr;
  std::vector<std::pair<FaceKey, FaceFile>> faces_;
  std::vector<std::unique_ptr<OpenFont>> fonts_;
  OpenFont* current_ = nullptr;
  uint32_t colour_ = 0;
};

TtfTextRenderer::TtfTextRenderer() : impl_(std::make_unique<Impl>()) {}
TtfTextRenderer::~TtfTextRenderer() = default;

void TtfTextRenderer::SetFont(const FontSpec& font) {
  impl_->SetFont(font);
}

int32_t TtfTextRenderer::TextWidth(std::string_view text) {
  return impl_->TextWidth(text);
}

int32_t TtfTextRenderer::TextHeight(std::string_view) {
  return impl_->TextHeight();
}

void TtfTextRenderer::DrawText(Surface& surface, int32_t x, int32_t y, std::string_view text) {
  impl_->DrawText(surface, x, y, text);
}

std::string TtfTextRenderer::FontFileOf(const FontSpec& font) {
  return impl_->FontFileOf(font);
}

}  // namespace velbrix
