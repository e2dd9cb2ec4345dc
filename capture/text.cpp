// FreeType rendering of single text lines. The face is looked up once
// through fontconfig ("DejaVu Sans" bold, any sans as a fallback) and kept
// for the life of the library.
#include "text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

namespace capture {

namespace {

std::string find_font_file() {
  // A private configuration, released at once: the process-wide one may
  // belong to someone else, and nothing stays allocated after the lookup.
  std::string path;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
  if (pattern == nullptr) {
    FcConfigDestroy(config);
    return path;
  }
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) path = reinterpret_cast<char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return path;
}

struct Font {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  Font() {
    if (FT_Init_FreeType(&library) != 0) return;
    std::string file = find_font_file();
    if (file.empty() || FT_New_Face(library, file.c_str(), 0, &face) != 0) face = nullptr;
  }
  ~Font() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

Font& font() {
  static Font f;
  return f;
}

// Next code point of UTF-8 text; malformed bytes read as U+FFFD.
char32_t next_code_point(std::string_view s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = cp << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

TextMask render_text(std::string_view text, int pixel_size) {
  TextMask mask;
  FT_Face face = font().face;
  if (face == nullptr || pixel_size < 4 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0)
    return mask;
  int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
  // First pass: the advance width; second pass: the glyphs.
  int width = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (FT_Load_Char(face, next_code_point(text, i), FT_LOAD_DEFAULT) == 0)
      width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
  mask.width = width + 2;
  mask.height = ascent + descent;
  mask.baseline = ascent;
  mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
  int pen = 1;
  for (std::size_t i = 0; i < text.size();) {
    if (FT_Load_Char(face, next_code_point(text, i), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row) {
      int y = ascent - g->bitmap_top + static_cast<int>(row);
      if (y < 0 || y >= mask.height) continue;
      for (unsigned col = 0; col < bm.width; ++col) {
        int x = pen + g->bitmap_left + static_cast<int>(col);
        if (x < 0 || x >= mask.width) continue;
        std::uint8_t v = bm.buffer[row * bm.pitch + col];
        std::uint8_t& dst = mask.coverage[static_cast<std::size_t>(y) * mask.width + x];
        dst = std::max(dst, v);
      }
    }
    pen += static_cast<int>((g->advance.x + 32) >> 6);
  }
  return mask;
}

}  // namespace capture
