// Fonts: LOGFONT requests matched to installed faces through fontconfig and
// rendered with FreeType, one FontInstance per face, pixel size and
// synthesis, each with its own glyph cache.
//
// Instances are made on first use and live for the whole process; HFONTs
// point at them. Metrics follow the classic rules: a negative lfHeight is the
// em in pixels, a positive one the cell height (ascent + descent).
#pragma once

#include <win/gdi.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::gdi {

struct Font;

struct Glyph {
  int left = 0;     // bitmap's left edge, from the pen position
  int top = 0;      // rows of the bitmap above the baseline
  int width = 0;
  int height = 0;
  int advance = 0;  // whole pixels
  std::vector<std::uint8_t> coverage;  // width * height, 0..255
};

struct FontMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internal_leading = 0;
  int external_leading = 0;
  int ave_char_width = 0;
  int max_char_width = 0;
  int underline_offset = 1;  // rows below the baseline row
  int underline_size = 1;
  int strikeout_offset = 3;  // rows above the baseline
  int strikeout_size = 1;
  bool fixed_pitch = false;
};

class FontInstance {
 public:
  struct Key {
    std::string file;
    int index = 0;
    int em_x = 0, em_y = 0;
    bool embolden = false, oblique = false, mono = false;
    bool operator==(const Key&) const = default;
  };

  FontInstance(const Key& key, std::string family, int cell_height);
  ~FontInstance();
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  const FontMetrics& metrics() const { return m_metrics; }
  const std::string& family() const { return m_family; }
  // Characters the face lacks come from a fallback face of the same size.
  // The reference holds until the next glyph() call on this instance: a
  // very large glyph (a screen-sized picture's text) is rendered anew each
  // time instead of staying in the cache for good.
  const Glyph& glyph(char32_t c);
  int advance(char32_t c) { return glyph(c).advance; }

 private:
  const Glyph& render(char32_t c);
  bool has_char(char32_t c) const;

  Key m_key;
  std::string m_family;
  void* m_face = nullptr;  // FT_Face
  FontMetrics m_metrics;
  FontInstance* m_fallback = nullptr;
  bool m_fallback_tried = false;
  std::array<const Glyph*, 0x180> m_fast{};  // Latin-1 and Latin Extended-A
  std::unordered_map<char32_t, Glyph> m_glyphs;
  Glyph m_large;  // the last glyph too large to keep
};

// The instance that draws `font` (resolved on first use).
FontInstance& font_instance(Font& font);

// UTF-8 to code points; invalid bytes become U+FFFD. `starts`, when given,
// receives each code point's first byte offset.
std::u32string decode_utf8(std::string_view s, std::vector<std::size_t>* starts = nullptr);

}  // namespace platform::gdi
