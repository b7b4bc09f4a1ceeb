#include "platform/text/font_text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>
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

constexpr uint32_t kSoftHyphen = 0xAD;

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

// Characters that take their room but show nothing: the controls, the spaces and the soft
// hyphen (which only marks where a word may break).
bool IsBlankByNature(uint32_t code) {
  return code <= 0x20 || code == 0x7F || (code >= 0x80 && code <= 0xA0) || code == kSoftHyphen;
}

// A family to look for, and how much narrower than its own design it is drawn: a stand-in that
// is wider than the face it stands for is squeezed to the other's proportions.
struct FaceChoice {
  std::string Family;
  double WidthScale = 1.0;
};

// Where to look for a face: the families in order of preference, the weight to ask for, and
// the generic family that ends the search.
struct FaceSearch {
  std::vector<FaceChoice> Families;
  int Weight = FC_WEIGHT_REGULAR;
  std::string Generic = "sans-serif";
};

FaceSearch SearchFor(const std::string& face, bool bold) {
  FaceSearch search;
  search.Weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
  if (SameTextIgnoringCase(face, "Arial")) {
    search.Families = {{"Arial"}, {"Liberation Sans"}, {"Arimo"}, {"DejaVu Sans"}};
  } else if (SameTextIgnoringCase(face, "Times New Roman")) {
    search.Families = {{"Times New Roman"}, {"Liberation Serif"}, {"Tinos"}, {"DejaVu Serif"}};
    search.Generic = "serif";
  } else if (SameTextIgnoringCase(face, "Arial Black")) {
    // A face that is black by nature: the heaviest sans face there is stands in for it.
    search.Families = {{"Arial Black"}, {"Liberation Sans"}, {"Arimo"}, {"DejaVu Sans"}};
    search.Weight = FC_WEIGHT_BLACK;
  } else if (SameTextIgnoringCase(face, "DS Crystal")) {
    // A narrow liquid-crystal face. The fourteen-segment stand-in also has letters, but its
    // cells are as wide as they are tall: drawn at six tenths of its width it has the narrow
    // cells of the face it stands for; a typewriter face at four fifths.
    constexpr double kSegmentWidth = 0.6, kTypewriterWidth = 0.8;
    search.Families = {{"DS Crystal"},
                       {"DS-Digital"},
                       {"DSEG14 Classic", kSegmentWidth},
                       {"DSEG7 Classic", kSegmentWidth},
                       {"DejaVu Sans Mono", kTypewriterWidth},
                       {"Liberation Mono", kTypewriterWidth}};
    search.Generic = "monospace";
  } else if (!face.empty()) {
    search.Families = {FaceChoice{face}};
  }
  search.Families.push_back({"Liberation Sans"});
  search.Families.push_back({"DejaVu Sans"});
  return search;
}

// A font file chosen for a face.
struct FaceFile {
  std::string Path;
  int Index = 0;
  bool MakeBold = false;    // the file is lighter than asked for: thicken the strokes
  bool MakeItalic = false;  // the file is upright where slanted text was asked for
  double WidthScale = 1.0;  // drawn this much narrower than the file's design
};

struct Glyph {
  bool Loaded = false;
  // Neither the face nor its stand-in draws the character: it shows blank or as a box.
  bool Missing = false;
  int32_t Advance = 0;
  // The coverage bitmap's top left corner, from the pen position on the top of the line.
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  // Height rows of Width values, 0 = untouched .. 255 = the colour, each row followed by eight
  // zeros (so that eight pixels can be mixed at a time from anywhere in the row).
  std::vector<uint8_t> Coverage;
  int32_t Stride() const { return Width + 8; }
  // For each row, the columns [first, last) between which it has ink.
  std::vector<std::pair<int32_t, int32_t>> Ink;
};

struct OpenFont {
  std::string Face;
  int32_t PointSize = 0;
  bool Bold = false;
  bool Italic = false;
  std::string Path;
  FT_Face Font = nullptr;
  bool MakeBold = false;
  bool MakeItalic = false;
  int32_t Ascent = 0;
  int32_t Height = 0;
  bool Squeezed = false;         // drawn narrower than its design
  int32_t MinSpace = 0;          // the least advance of a space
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

class FontTextRenderer::Impl {
 public:
  Impl() {
    if (FT_Init_FreeType(&library_) != 0) {
      throw GameError("Cannot start the font library");
    }
    config_ = FcInitLoadConfigAndFonts();
    if (config_ == nullptr) {
      FT_Done_FreeType(library_);
      throw GameError("Cannot read the machine's font configuration");
    }
    try {
      Resolve("", false, false);
    } catch (...) {
      FcConfigDestroy(config_);
      FT_Done_FreeType(library_);
      throw;
    }
  }

  ~Impl() {
    for (auto& font : fonts_)
      FT_Done_Face(font->Font);
    fonts_.clear();
    FcConfigDestroy(config_);
    FT_Done_FreeType(library_);
  }

  void SetFont(const FontSpec& spec) {
    OpenFont& font = Open(spec);
    current_ = &font;
    colour_ = spec.Colour & 0xFFFFFF;
#if defined(__SSE2__)
    if (ready_ == nullptr || ready_->Font != current_ || ready_->Colour != colour_) {
      ready_ = &ReadyFontFor(*current_, colour_);
    }
#endif
  }

  int32_t TextWidth(std::string_view text) {
    OpenFont& font = Current();
    int64_t width = 0;
    for (char c : text)
      width += LoadGlyph(font, static_cast<uint8_t>(c)).Advance;
    return static_cast<int32_t>(std::clamp<int64_t>(width, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  }

  int32_t TextHeight() {
    return Current().Height;
  }

  void DrawText(Surface& surface, int32_t x, int32_t y, std::string_view text) {
    OpenFont& font = Current();
    int64_t pen = x;
    for (char c : text) {
      if (pen >= surface.Width()) break;
      const Glyph& glyph = LoadGlyph(font, static_cast<uint8_t>(c));
      if (!glyph.Coverage.empty()) {
        const ReadyGlyph* ready = nullptr;
#if defined(__SSE2__)
        ReadyGlyph& made = ready_->Glyphs[static_cast<uint8_t>(c)];
        if (!made.Ready) MakeReady(glyph, colour_, made);
        ready = &made;
#endif
        Blend(surface, glyph, pen + glyph.Left, static_cast<int64_t>(y) + glyph.Top, colour_,
              ready);
      }
      pen += glyph.Advance;
    }
  }

  std::string FontFileOf(const FontSpec& spec) {
    return Open(spec).Path;
  }

  std::string MissingCharacters(std::string_view text) {
    OpenFont& font = Current();
    std::string missing;
    for (char c : text) {
      if (LoadGlyph(font, static_cast<uint8_t>(c)).Missing && missing.find(c) == std::string::npos)
        missing.push_back(c);
    }
    return missing;
  }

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
    FT_Face handle = OpenFace(file.Path, file.Index, size, file.WidthScale);
    if (handle == nullptr) {
      throw GameError("Cannot open the font file " + file.Path +
                      ": the font library cannot read it at " + std::to_string(size) + " points");
    }

    auto font = std::make_unique<OpenFont>();
    font->Face = spec.Face;
    font->PointSize = spec.PointSize;
    font->Bold = spec.Bold;
    font->Italic = spec.Italic;
    font->Path = file.Path;
    font->Font = handle;
    font->MakeBold = file.MakeBold;
    font->MakeItalic = file.MakeItalic;
    // The line's ascent and height: the face's design values scaled to the size, rounded up.
    const FT_Fixed scale = handle->size->metrics.y_scale;
    font->Ascent = RoundUp(FT_MulFix(handle->ascender, scale));
    font->Height = RoundUp(FT_MulFix(handle->ascender - handle->descender, scale));
    font->Generic = spec.Face.empty();
    font->Squeezed = file.WidthScale != 1.0;
    if (font->Squeezed && FT_Load_Char(handle, '0', FT_LOAD_DEFAULT) == 0) {
      // A squeezed segment face has spaces far narrower than its cells, which runs the words
      // together: a space takes at least half a figure's cell.
      font->MinSpace = RoundUp(handle->glyph->metrics.horiAdvance) / 2;
    }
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
    if (code >= 0x20 && !Draws(font.Font, code)) {
      OpenFont* fallback = FallbackFor(font);
      if (fallback != nullptr && Draws(fallback->Font, code)) {
        source = fallback;
      } else {
        glyph.Missing = true;
      }
    }

    FT_Face face = source->Font;
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    if (source->MakeItalic && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // Slanted by a fifth of the height, about the baseline.
      FT_Matrix shear{0x10000, 0x0351F, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (source->MakeBold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_Outline_Embolden(&slot->outline, BoldStrength(face));
    }
    if (source->Squeezed && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // Squeezing thins the upright strokes; a touch of width gives them back.
      FT_Outline_EmboldenXY(&slot->outline, BoldStrength(face) / 2, 0);
    }
    glyph.Advance = RoundUp(slot->metrics.horiAdvance) + BoldOverhang(*source);
    if (code == ' ') glyph.Advance = std::max(glyph.Advance, font.MinSpace);
    // Code 0 ends no text here, and the soft hyphen only marks where a word may break: both take
    // their room but show nothing.
    if (code == 0 || code == kSoftHyphen) return glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
    auto alphaAt = [&bitmap](int32_t px, int32_t py) {
      return bitmap.buffer[static_cast<ptrdiff_t>(py) * bitmap.pitch + px];
    };
    const int32_t bitmapWidth = static_cast<int32_t>(bitmap.width);
    const int32_t bitmapRows = static_cast<int32_t>(bitmap.rows);

    // Keep only the part with ink in it.
    int32_t left = bitmapWidth, right = -1, top = bitmapRows, bottom = -1;
    for (int32_t py = 0; py < bitmapRows; ++py) {
      for (int32_t px = 0; px < bitmapWidth; ++px) {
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
      glyph.Left = slot->bitmap_left + left;
      // Characters from the stand-in face sit on this face's baseline.
      glyph.Top = font.Ascent - slot->bitmap_top + top;
      glyph.Coverage.assign(static_cast<size_t>(glyph.Stride()) * glyph.Height, 0);
      glyph.Ink.assign(static_cast<size_t>(glyph.Height), {0, 0});
      for (int32_t py = 0; py < glyph.Height; ++py) {
        auto& ink = glyph.Ink[static_cast<size_t>(py)];
        for (int32_t px = 0; px < glyph.Width; ++px) {
          const uint8_t a = alphaAt(left + px, top + py);
          glyph.Coverage[static_cast<size_t>(py) * glyph.Stride() + px] = a;
          if (a == 0) continue;
          if (ink.second == 0) ink.first = px;
          ink.second = px + 1;
        }
      }
    }
    return glyph;
  }

  // Whether `face` has a picture of the character: a glyph, and for a character that shows ink,
  // one with an outline. Some faces give characters they do not draw a blank glyph (a segment
  // face's "!"), which would leave a gap in the text.
  static bool Draws(FT_Face face, uint32_t code) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) return false;
    if (IsBlankByNature(code)) return true;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    return slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_contours > 0;
  }

  // Lengths in 64ths of a pixel rounded up to whole pixels.
  static int32_t RoundUp(FT_Pos length) {
    return static_cast<int32_t>((length + 63) >> 6);
  }

  // How much a face drawn bolder than its file gains on each side, and on its advance.
  static FT_Pos BoldStrength(FT_Face face) {
    return FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
  }
  static int32_t BoldOverhang(const OpenFont& font) {
    return font.MakeBold ? font.Font->size->metrics.y_ppem / 10 : 0;
  }

  // Opens face `index` of the file at `path` at `size` points on a 96-dpi screen, its width
  // scaled by `widthScale`; null when the font library cannot.
  FT_Face OpenFace(const std::string& path, int index, int32_t size, double widthScale = 1.0) {
    FT_Face face = nullptr;
    if (FT_New_Face(library_, path.c_str(), index, &face) != 0) return nullptr;
    const FT_F26Dot6 height = static_cast<FT_F26Dot6>(size) * 64;
    const auto width = static_cast<FT_F26Dot6>(static_cast<double>(height) * widthScale + 0.5);
    if (FT_Set_Char_Size(face, width, height, 96, 96) != 0) {
      FT_Done_Face(face);
      return nullptr;
    }
    return face;
  }

  // The text colour (r, g, b) laid over a surface pixel d with coverage a (0 untouched .. 255
  // the colour): the 8-bit channels, a surface channel widened so that white stays white, are
  // mixed as (colour x a + surface x (255 - a) + 127) / 255 and narrowed again. An untouched
  // pixel comes out as it was, a full one in the colour.
  static uint16_t MixPixel(uint32_t d, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    const uint32_t dr = (d >> 11) & 31, dg = (d >> 5) & 63, db = d & 31;
    const uint32_t r8 = dr << 3 | dr >> 2, g8 = dg << 2 | dg >> 4, b8 = db << 3 | db >> 2;
    const uint32_t ia = 255 - a;
    return Rgb565(static_cast<uint8_t>((r * a + r8 * ia + 127) / 255),
                  static_cast<uint8_t>((g * a + g8 * ia + 127) / 255),
                  static_cast<uint8_t>((b * a + b8 * ia + 127) / 255));
  }

#if defined(__SSE2__)
  // A glyph made ready for one colour, eight columns at a time from its left edge: for each
  // row and each eight columns, the coverage a, 255 - a, and the colour's red, green and blue
  // times a plus 127, the parts of the mix that do not depend on the surface.
  struct Chunk {
    __m128i Coverage, Uncovered, Red, Green, Blue;
  };
  struct ReadyGlyph {
    bool Ready = false;
    int32_t ChunksPerRow = 0;
    std::vector<Chunk> Chunks;
    // For each row, the chunks [first, last) with ink in them.
    std::vector<std::pair<int32_t, int32_t>> Inked;
  };
  // The glyphs of a font made ready for a colour, as they are first drawn in it.
  struct ReadyFont {
    const OpenFont* Font = nullptr;
    uint32_t Colour = 0;
    std::array<ReadyGlyph, 256> Glyphs;
  };

  static void MakeReady(const Glyph& glyph, uint32_t colour, ReadyGlyph& ready) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(127);
    const __m128i channels[3] = {_mm_set1_epi16(static_cast<int16_t>((colour >> 16) & 0xFF)),
                                 _mm_set1_epi16(static_cast<int16_t>((colour >> 8) & 0xFF)),
                                 _mm_set1_epi16(static_cast<int16_t>(colour & 0xFF))};
    ready.ChunksPerRow = (glyph.Width + 7) / 8;
    ready.Chunks.resize(static_cast<size_t>(ready.ChunksPerRow) * glyph.Height);
    for (int32_t gy = 0; gy < glyph.Height; ++gy) {
      for (int32_t k = 0; k < ready.ChunksPerRow; ++k) {
        // Eight values from column 8k; past the row's end the spare zeros.
        const uint8_t* coverage =
            glyph.Coverage.data() + static_cast<size_t>(gy) * glyph.Stride() + 8 * k;
        const __m128i a =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage)), zero);
        Chunk& chunk = ready.Chunks[static_cast<size_t>(gy) * ready.ChunksPerRow + k];
        chunk.Coverage = a;
        chunk.Uncovered = _mm_sub_epi16(full, a);
        chunk.Red = _mm_add_epi16(_mm_mullo_epi16(channels[0], a), half);
        chunk.Green = _mm_add_epi16(_mm_mullo_epi16(channels[1], a), half);
        chunk.Blue = _mm_add_epi16(_mm_mullo_epi16(channels[2], a), half);
      }
    }
    ready.Inked.resize(static_cast<size_t>(glyph.Height));
    for (int32_t gy = 0; gy < glyph.Height; ++gy) {
      const auto& ink = glyph.Ink[static_cast<size_t>(gy)];
      ready.Inked[static_cast<size_t>(gy)] = {ink.first / 8, (ink.second + 7) / 8};
    }
    ready.Ready = true;
  }

  // MixPixel for eight pixels side by side. A mixed channel t (at most 255 x 255 + 127) is
  // divided by 255 and narrowed to 5 bits as t x 32897 >> 26, to 6 bits as t x 32897 >> 25:
  // the same as t / 255 >> 3 and t / 255 >> 2 for every such t.
  static __m128i MixChunk(__m128i d, const Chunk& chunk) {
    const __m128i magic = _mm_set1_epi16(static_cast<int16_t>(32897));
    const __m128i dr = _mm_srli_epi16(d, 11);
    const __m128i dg = _mm_and_si128(_mm_srli_epi16(d, 5), _mm_set1_epi16(63));
    const __m128i db = _mm_and_si128(d, _mm_set1_epi16(31));
    const __m128i r8 = _mm_or_si128(_mm_slli_epi16(dr, 3), _mm_srli_epi16(dr, 2));
    const __m128i g8 = _mm_or_si128(_mm_slli_epi16(dg, 2), _mm_srli_epi16(dg, 4));
    const __m128i b8 = _mm_or_si128(_mm_slli_epi16(db, 3), _mm_srli_epi16(db, 2));
    auto mix = [&](const __m128i& textPart, __m128i under) {
      return _mm_mulhi_epu16(_mm_add_epi16(textPart, _mm_mullo_epi16(under, chunk.Uncovered)),
                             magic);
    };
    const __m128i r5 = _mm_slli_epi16(_mm_srli_epi16(mix(chunk.Red, r8), 10), 11);
    const __m128i g6 = _mm_slli_epi16(_mm_srli_epi16(mix(chunk.Green, g8), 9), 5);
    const __m128i b5 = _mm_srli_epi16(mix(chunk.Blue, b8), 10);
    return _mm_or_si128(_mm_or_si128(r5, g6), b5);
  }

  ReadyFont& ReadyFontFor(const OpenFont& font, uint32_t colour) {
    for (auto& ready : ready_fonts_) {
      if (ready->Font == &font && ready->Colour == colour) return *ready;
    }
    auto ready = std::make_unique<ReadyFont>();
    ready->Font = &font;
    ready->Colour = colour;
    ready_fonts_.push_back(std::move(ready));
    return *ready_fonts_.back();
  }
#else
  struct ReadyGlyph {};
#endif

  // Mixes the pixels of each row between its first and its last with ink; eight at a time
  // from a ready glyph, where the surface row has room for them (the untouched ones among them
  // and those past the ink come out as they were).
  static void Blend(Surface& surface, const Glyph& glyph, int64_t x0, int64_t y0, uint32_t colour,
                    [[maybe_unused]] const ReadyGlyph* ready) {
    const int64_t fromX = std::max<int64_t>(0, -x0);
    const int64_t toX = std::min<int64_t>(glyph.Width, surface.Width() - x0);
    const int64_t fromY = std::max<int64_t>(0, -y0);
    const int64_t toY = std::min<int64_t>(glyph.Height, surface.Height() - y0);
    if (fromX >= toX || fromY >= toY) return;
#if defined(__SSE2__)
    if (ready != nullptr && x0 >= 0 && y0 >= 0 && y0 + glyph.Height <= surface.Height() &&
        x0 + 8 * int64_t{ready->ChunksPerRow} <= surface.Width()) {
      // All of it on the surface, with room for its last chunk: chunk by chunk.
      uint16_t* row = surface.Row(static_cast<int32_t>(y0)) + x0;
      const Chunk* chunks = ready->Chunks.data();
      for (const auto& [first, last] : ready->Inked) {
        for (int32_t k = first; k < last; ++k) {
          auto* pixels = reinterpret_cast<__m128i*>(row + 8 * k);
          _mm_storeu_si128(pixels, MixChunk(_mm_loadu_si128(pixels), chunks[k]));
        }
        row += surface.Width();
        chunks += ready->ChunksPerRow;
      }
      return;
    }
#endif
    const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    for (int64_t gy = fromY; gy < toY; ++gy) {
      const uint8_t* coverage = glyph.Coverage.data() + gy * glyph.Stride();
      uint16_t* row = surface.Row(static_cast<int32_t>(y0 + gy)) + x0;
      const auto& ink = glyph.Ink[static_cast<size_t>(gy)];
      const int64_t to = std::min<int64_t>(toX, ink.second);
      int64_t gx = std::max<int64_t>(fromX, ink.first);
#if defined(__SSE2__)
      if (ready != nullptr && x0 >= 0) {
        const Chunk* chunks = ready->Chunks.data() + gy * ready->ChunksPerRow;
        int64_t k = gx / 8;
        for (; 8 * k < to && x0 + 8 * k + 8 <= surface.Width(); ++k) {
          auto* pixels = reinterpret_cast<__m128i*>(row + 8 * k);
          _mm_storeu_si128(pixels, MixChunk(_mm_loadu_si128(pixels), chunks[k]));
        }
        gx = std::max(gx, 8 * k);
      }
#endif
      for (; gx < to; ++gx)
        row[gx] = MixPixel(row[gx], coverage[gx], r, g, b);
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
    for (const FaceChoice& choice : search.Families) {
      if (Match(choice.Family, true, search.Weight, italic, file)) {
        file.WidthScale = choice.WidthScale;
        found = true;
        break;
      }
    }
    if (!found) found = Match(search.Generic, false, search.Weight, italic, file);
    if (!found) {
      std::string tried;
      for (const FaceChoice& choice : search.Families)
        tried += (tried.empty() ? "" : ", ") + choice.Family;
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
      FT_Face probe = OpenFace(reinterpret_cast<const char*>(path), index, 10);
      if (probe == nullptr) {
        usable = false;
      } else {
        FT_Done_Face(probe);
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

  FT_Library library_ = nullptr;
  FcConfig* config_ = nullptr;
  std::vector<std::pair<FaceKey, FaceFile>> faces_;
  std::vector<std::unique_ptr<OpenFont>> fonts_;
  OpenFont* current_ = nullptr;
  uint32_t colour_ = 0;
#if defined(__SSE2__)
  std::vector<std::unique_ptr<ReadyFont>> ready_fonts_;
  ReadyFont* ready_ = nullptr;
#endif
};

FontTextRenderer::FontTextRenderer() : impl_(std::make_unique<Impl>()) {}
FontTextRenderer::~FontTextRenderer() = default;

void FontTextRenderer::SetFont(const FontSpec& font) {
  impl_->SetFont(font);
}

int32_t FontTextRenderer::TextWidth(std::string_view text) {
  return impl_->TextWidth(text);
}

int32_t FontTextRenderer::TextHeight(std::string_view) {
  return impl_->TextHeight();
}

void FontTextRenderer::DrawText(Surface& surface, int32_t x, int32_t y, std::string_view text) {
  impl_->DrawText(surface, x, y, text);
}

std::string FontTextRenderer::FontFileOf(const FontSpec& font) {
  return impl_->FontFileOf(font);
}

std::string FontTextRenderer::MissingCharacters(std::string_view text) {
  return impl_->MissingCharacters(text);
}

}  // namespace velbrix
