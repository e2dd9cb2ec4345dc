// Font matching (fontconfig), rendering (FreeType), the glyph cache, font
// objects and their metrics.
//
// The classic face names map to look-alikes that the Debian fonts packages
// install: the sans faces to Liberation Sans (metric twin of Arial, close to
// MS Sans Serif's widths), "Small Fonts" to DejaVu Sans (its tall x-height
// stays legible at 9 pixels), the fixed faces to Liberation Mono (Courier
// New's twin) and the serif ones to Liberation Serif; DejaVu and the generic
// fontconfig families back each of them up.
#include "gdi/font.h"

#include "common/utf8.h"
#include "gdi/dc.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace platform::gdi {
namespace {

using namespace win;

// Hinting tuned for small UI text: full hinting snaps stems to whole pixels
// so 8-point text stays crisp while still anti-aliased.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO;

// Coverage is darkened a little (a gamma of 1/0.75 on coverage): blended
// linearly, thin 8-point stems otherwise come out grey rather than black.
const std::array<std::uint8_t, 256>& coverage_curve() {
  // Built on first use. The ends stay at 0 and 255 while the values between rise: coverage 64
  // becomes 90.
  static const std::array<std::uint8_t, 256> curve = [] {
    std::array<std::uint8_t, 256> c{};
    for (int i = 0; i < 256; ++i) c[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(255.0 * std::pow(i / 255.0, 0.75)));
    return c;
  }();
  return curve;
}

// One FreeType library serves the whole process. It is null if initialisation failed, so callers
// test it before opening a face.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

const std::vector<const char*> kSans = {"Liberation Sans", "DejaVu Sans", "sans-serif"};
const std::vector<const char*> kSmall = {"DejaVu Sans", "Liberation Sans", "sans-serif"};
const std::vector<const char*> kMono = {"Liberation Mono", "DejaVu Sans Mono", "monospace"};
const std::vector<const char*> kSerif = {"Liberation Serif", "DejaVu Serif", "serif"};

std::vector<std::string> families_for(const LOGFONTA& lf) {
  // The length is bounded because the name may fill its array without a terminator. Lower case
  // makes the table lookup ignore case.
  const std::string name = utf8::ascii_lower(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
  static const std::map<std::string, const std::vector<const char*>*> table = {
      {"ms sans serif", &kSans}, {"ms shell dlg", &kSans}, {"ms shell dlg 2", &kSans},
      {"microsoft sans serif", &kSans}, {"tahoma", &kSans}, {"arial", &kSans},
      {"helvetica", &kSans}, {"system", &kSans}, {"verdana", &kSans},
      {"segoe ui", &kSans}, {"small fonts", &kSmall}, {"courier new", &kMono},
      {"courier", &kMono}, {"fixedsys", &kMono}, {"terminal", &kMono},
      {"lucida console", &kMono}, {"times new roman", &kSerif}, {"times", &kSerif},
      {"ms serif", &kSerif}, {"georgia", &kSerif}};
  const std::vector<const char*>* base;
  auto it = table.find(name);
  std::vector<std::string> out;
  // A name in the table is replaced by its list and not tried itself. An unknown name is tried
  // first, followed by a list chosen from the pitch and family bits.
  if (it != table.end()) {
    base = it->second;
  } else {
    if (!name.empty()) out.emplace_back(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    const BYTE family = lf.lfPitchAndFamily & 0xF0;
    // Pitch is tested before family, so a fixed-pitch request gets the monospaced list even when
    // its family says roman.
    if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH || family == FF_MODERN) base = &kMono;
    else if (family == FF_ROMAN) base = &kSerif;
    else base = &kSans;
  }
  for (const char* f : *base) out.emplace_back(f);
  return out;
}

// What fontconfig settled on, which may differ from the request. resolve() compares weight and
// slant with what was asked to decide on synthetic bold or slant. The weight is on fontconfig's
// scale, not the 1 to 1000 one; an empty file means that nothing was found.
struct Match {
  std::string file;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  std::string family;
};

// Finds the font file for an ordered list of families and remembers the answer, since a fontconfig
// search is slow compared with a map lookup.
Match match_face(const std::vector<std::string>& families, int weight, bool italic) {
  static std::map<std::string, Match> cache;
  // Everything that affects the match goes into the key, for example "400r|Liberation Sans|DejaVu
  // Sans|sans-serif".
  std::string key = std::to_string(weight) + (italic ? "i" : "r");
  for (const std::string& f : families) key += "|" + f;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;

  // Fontconfig's default configuration is released at exit, so leak checks
  // see what this process itself leaves behind.
  static const bool fini_registered = [] { return std::atexit([] { FcFini(); }) == 0; }();
  (void)fini_registered;
  Match m;
  FcPattern* p = FcPatternCreate();
  // Fontconfig prefers families in the order they were added, so the list order is the order of
  // preference.
  for (const std::string& f : families)
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(f.c_str()));
  FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  // Both substitutions have to run before FcFontMatch: they apply the configured aliases and fill
  // in values the pattern leaves open.
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, p, &result);
  // Strings read from the pattern belong to it, so they are copied into m before the pattern is
  // destroyed.
  if (found) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &s) == FcResultMatch) m.file = reinterpret_cast<char*>(s);
    if (FcPatternGetString(found, FC_FAMILY, 0, &s) == FcResultMatch) m.family = reinterpret_cast<char*>(s);
    FcPatternGetInteger(found, FC_INDEX, 0, &m.index);
    FcPatternGetInteger(found, FC_WEIGHT, 0, &m.weight);
    FcPatternGetInteger(found, FC_SLANT, 0, &m.slant);
    FcPatternDestroy(found);
  }
  FcPatternDestroy(p);
  // A failed search is stored as well, with an empty file name, and is not repeated for the same
  // key.
  cache.emplace(key, m);
  return m;
}

// The design metrics of a face file, read once.
struct FaceInfo {
  // Set only when FreeType could open the file. Otherwise the defaults below stand, so later
  // scaling still has nonzero units to divide by.
  bool ok = false;
  int units = 2048;
  int ascent = 1854, descent = 434;  // the Windows cell, font units
  int avg_width = 1000;
};

FaceInfo face_info(const std::string& file, int index) {
  static std::map<std::pair<std::string, int>, FaceInfo> cache;
  auto it = cache.find({file, index});
  if (it != cache.end()) return it->second;
  FaceInfo info;
  FT_Face face = nullptr;
  if (library() && !file.empty() && FT_New_Face(library(), file.c_str(), index, &face) == 0) {
    info.ok = true;
    // Faces without scalable outlines report zero units; a nonzero stand-by value keeps the
    // divisions by units valid.
    info.units = face->units_per_EM ? face->units_per_EM : 2048;
    info.ascent = face->ascender;
    // FreeType gives the descender as a negative number below the baseline, while here descent is
    // a positive distance.
    info.descent = -face->descender;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. When the table is there, its
    // Windows ascent and descent replace the general ones, because lfHeight is measured against
    // that cell.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
      info.ascent = os2->usWinAscent;
      info.descent = os2->usWinDescent;
    }
    if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) info.avg_width = os2->xAvgCharWidth;
    FT_Done_Face(face);
  }
  // Guarantees a positive cell height, which resolve() divides by. For 2048 units this gives 1843
  // and 409.
  if (info.ascent + info.descent <= 0) info.ascent = info.units * 9 / 10, info.descent = info.units / 5;
  cache.emplace(std::make_pair(file, index), info);
  return info;
}

// The vector is never destroyed, so the plain pointers held by fonts and by other instances stay
// valid until the process ends. Holding each instance through unique_ptr keeps its address fixed
// when the vector grows.
std::vector<std::unique_ptr<FontInstance>>& instances() {
  static auto* v = new std::vector<std::unique_ptr<FontInstance>>;
  return *v;
}

// Returns the one shared instance for a set of rendering parameters, creating it on first request,
// so fonts that resolve alike share their glyph cache.
FontInstance& instance_for(const FontInstance::Key& key, const std::string& family, int cell) {
  static auto* index = new std::map<std::string, FontInstance*>;
  // The cell height is part of the key because it changes the metrics even when the em size is
  // equal. A request by cell and one by em can reach the same glyph size yet need different line
  // heights.
  std::string k = key.file + "#" + std::to_string(key.index) + "#" + std::to_string(key.em_x) + "x" +
                  std::to_string(key.em_y) + (key.embolden ? "b" : "") + (key.oblique ? "o" : "") +
                  (key.mono ? "m" : "") + "#" + std::to_string(cell);
  auto it = index->find(k);
  if (it != index->end()) return *it->second;
  instances().push_back(std::make_unique<FontInstance>(key, family, cell));
  FontInstance* f = instances().back().get();
  index->emplace(k, f);
  return *f;
}

// Turns a font request into an instance in four steps: find the face, derive the vertical size,
// derive the horizontal size, then decide what must be synthesised.
FontInstance& resolve(const LOGFONTA& lf) {
  const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(lf.lfWeight, 1000);
  const bool italic = lf.lfItalic != 0;
  Match m = match_face(families_for(lf), weight, italic);
  FaceInfo info = face_info(m.file, m.index);
  const int cell_units = info.ascent + info.descent;
  int em, cell = 0;
  // A negative height is the em size itself; a positive one is the whole cell and must be
  // converted. With the default metrics, a cell of 16 gives 16 * 2048 / 2288, which rounds to an
  // em of 14. Zero picks 12.
  if (lf.lfHeight < 0) {
    em = lf.lfHeight < -1000 ? 1000 : -lf.lfHeight;
  } else if (lf.lfHeight > 0) {
    cell = std::min<LONG>(lf.lfHeight, 1200);
    em = static_cast<int>(std::lround(static_cast<double>(cell) * info.units / cell_units));
  } else {
    em = 12;
  }
  em = std::clamp(em, 1, 1000);
  int em_x = em;
  // lfWidth asks for an average character width, so the horizontal em is stretched by the ratio to
  // the natural one. With em 16 and an average of 1000 / 2048, the natural width is 7.81, and
  // asking for 10 gives em_x = 20.
  if (lf.lfWidth != 0) {
    const double natural = static_cast<double>(info.avg_width) * em / info.units;
    em_x = std::clamp(static_cast<int>(std::lround(em * std::abs(lf.lfWidth) / natural)), 1, 2000);
  }
  FontInstance::Key key;
  key.file = m.file;
  key.index = m.index;
  key.em_x = em_x;
  key.em_y = em;
  // Bold is synthesised only when it was asked for and the face found is lighter than demibold;
  // otherwise a true bold face would be thickened twice. The slant below follows the same rule.
  key.embolden = weight >= FW_SEMIBOLD && m.weight < FC_WEIGHT_DEMIBOLD;
  key.oblique = italic && m.slant == FC_SLANT_ROMAN;
  key.mono = lf.lfQuality == NONANTIALIASED_QUALITY;
  return instance_for(key, m.family, cell);
}

// Rounds up, but forgives an excess of up to 0.01, so 12.004 stays 12 rather than costing an extra
// pixel row.
int ceil_px(double v) { return static_cast<int>(std::ceil(v - 0.01)); }

}  // namespace

// ---------------------------------------------------------------------------

FontInstance::FontInstance(const Key& key, std::string family, int cell_height)
    : m_key(key), m_family(std::move(family)) {
  FT_Face face = nullptr;
  FaceInfo info = face_info(key.file, key.index);
  if (library() && info.ok && FT_New_Face(library(), key.file.c_str(), key.index, &face) == 0) {
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(key.em_x), static_cast<FT_UInt>(key.em_y));
    if (key.oblique) {
      // Entries are 16.16 fixed point: 0x3800 is 0.21875, the sideways shift per pixel of height.
      // The transform stays with the face and applies to glyphs loaded later.
      FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // about 12 degrees
      FT_Set_Transform(face, &shear, nullptr);
    }
    m_face = face;
  }
  const double scale = static_cast<double>(key.em_y) / info.units;
  FontMetrics& mt = m_metrics;
  // With a requested cell the height is kept exactly, and descent takes what ascent leaves: 16
  // splits into 13 and 3 with the default metrics. Otherwise both parts are rounded up on their
  // own, so em 13 gives 12 + 3 = 15.
  if (cell_height > 0) {
    mt.height = cell_height;
    mt.ascent = static_cast<int>(std::lround(info.ascent * static_cast<double>(cell_height) /
                                             (info.ascent + info.descent)));
    mt.descent = mt.height - mt.ascent;
  } else {
    mt.ascent = ceil_px(info.ascent * scale);
    mt.descent = ceil_px(info.descent * scale);
    mt.height = mt.ascent + mt.descent;
  }
  mt.internal_leading = std::max(0, mt.height - key.em_y);
  mt.external_leading = 0;
  if (face) {
    mt.fixed_pitch = FT_IS_FIXED_WIDTH(face);
    // scale is the vertical factor, so em_x / em_y turns it into the horizontal one.
    mt.max_char_width = static_cast<int>(std::lround(face->max_advance_width * scale * key.em_x / key.em_y));
    mt.underline_size = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
    // The position is negative below the baseline, hence the sign change. The upper limit keeps
    // the line inside the descent and is itself at least 1, since clamp needs its limits in order.
    // underline_size must already be set here.
    mt.underline_offset = std::clamp(static_cast<int>(std::lround(-face->underline_position * scale)), 1,
                                     std::max(1, mt.descent - mt.underline_size));
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0) {
      mt.strikeout_offset = static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
      mt.strikeout_size = std::max(1, static_cast<int>(std::lround(os2->yStrikeoutSize * scale)));
    } else {
      mt.strikeout_offset = mt.ascent / 3;
    }
  } else {
    mt.max_char_width = key.em_x;
  }
  // Measured on the letter x, so this has to come after m_face is set.
  mt.ave_char_width = advance(U'x');
  if (mt.ave_char_width <= 0) mt.ave_char_width = std::max(1, key.em_x / 2);
  if (key.embolden) mt.max_char_width += 1;
}

FontInstance::~FontInstance() {
  if (m_face) FT_Done_Face(static_cast<FT_Face>(m_face));
}

bool FontInstance::has_char(char32_t c) const {
  // Index 0 is the face's missing-glyph entry, so it means the character is not covered.
  return m_face && FT_Get_Char_Index(static_cast<FT_Face>(m_face), c) != 0;
}

// Glyphs with more coverage bytes than this (about 360 pixels square) are
// not cached: a few sizes of them would keep hundreds of MB.
constexpr std::size_t kLargeGlyphBytes = 128 * 1024;

// Looks in the direct table, then the map, then a fallback font, and renders last. A very large
// glyph is returned from m_large, which the next large one overwrites, so the caller must finish
// with that reference before asking for another glyph.
const Glyph& FontInstance::glyph(char32_t c) {
  if (c < m_fast.size() && m_fast[c]) return *m_fast[c];
  auto it = m_glyphs.find(c);
  if (it != m_glyphs.end()) return it->second;
  const Glyph* g = nullptr;
  if (c >= 0x20 && !has_char(c)) {
    // The fallback is looked up once per instance, even if that yields nothing usable.
    if (!m_fallback_tried) {
      m_fallback_tried = true;
      LOGFONTA lf;
      lf.lfHeight = -m_key.em_y;
      std::strcpy(lf.lfFaceName, "DejaVu Sans");
      FontInstance& fb = resolve(lf);
      // A fallback on the same file would lack the same characters, so it is not kept.
      if (&fb != this && fb.m_key.file != m_key.file) m_fallback = &fb;
    }
    // Checking coverage first means the nested glyph() call finds the character in its own face
    // and does not go on to a further fallback.
    if (m_fallback && m_fallback->has_char(c)) {
      // Copied because this instance keeps its own cache, and a large glyph in the other instance
      // may be overwritten later.
      Glyph copy = m_fallback->glyph(c);
      if (copy.coverage.size() > kLargeGlyphBytes) {
        m_large = std::move(copy);
        return m_large;
      }
      g = &m_glyphs.emplace(c, std::move(copy)).first->second;
    }
  }
  // A character that neither font covers is still rendered here and shows the face's own
  // missing-glyph shape.
  if (!g) g = &render(c);
  // m_large changes its contents, so its address must not enter the direct table; map entries stay
  // where they are.
  if (c < m_fast.size() && g != &m_large) m_fast[c] = g;
  return *g;
}

const Glyph& FontInstance::render(char32_t c) {
  Glyph g;
  auto* face = static_cast<FT_Face>(m_face);
  if (c < 0x20) {
    // Control characters take no room; line and tab handling is the caller's.
  } else if (!face) {
    // Without a face the glyph is blank but still advances by half an em, so text keeps its
    // spacing.
    g.advance = std::max(1, m_key.em_x / 2);
  } else {
    FT_UInt index = FT_Get_Char_Index(face, c);
    FT_Int32 flags = kLoadFlags;
    if (m_key.mono) flags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(face, index, flags) == 0) {
      FT_GlyphSlot slot = face->glyph;
      // Emboldening also changes the advance, so it must come before the advance is read.
      if (m_key.embolden) FT_GlyphSlot_Embolden(slot);
      // Advances are in 1/64 pixel, and adding 32 rounds to the nearest: 455 gives 7 and 480 gives
      // 8.
      g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      if (FT_Render_Glyph(slot, m_key.mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
        for (int y = 0; y < g.height; ++y) {
          // Source rows are pitch bytes apart, which can include padding or be negative, while
          // coverage is packed at exactly width bytes a row.
          const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
          std::uint8_t* out = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
          if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            // Eight pixels share a byte, leftmost in the highest bit: x = 10 is byte 1, mask 0x20.
            for (int x = 0; x < g.width; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
          } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const auto& curve = coverage_curve();
            // Scales whatever number of grey levels the bitmap has to 0..255 before the curve; the
            // lower limit of 1 prevents division by zero.
            const int max = std::max(1, static_cast<int>(bm.num_grays) - 1);
            for (int x = 0; x < g.width; ++x) out[x] = curve[static_cast<std::size_t>(row[x] * 255 / max)];
          }
        }
      }
    }
  }
  if (g.coverage.size() > kLargeGlyphBytes) {
    m_large = std::move(g);
    return m_large;
  }
  return m_glyphs.insert_or_assign(c, std::move(g)).first->second;
}

FontInstance& font_instance(Font& font) {
  // Resolved on first use and then kept, so later changes to font.lf would not be picked up.
  if (!font.instance) font.instance = &resolve(font.lf);
  return *font.instance;
}

std::u32string decode_utf8(std::string_view s, std::vector<std::size_t>* starts) {
  std::u32string out;
  out.reserve(s.size());
  if (starts) starts->clear();
  for (std::size_t i = 0; i < s.size();) {
    // i is still at the first byte of the character here, and decode() then moves it on. Entry k
    // of starts is thus the byte offset of out[k]: a two-byte character between two ASCII letters
    // gives 0, 1, 3.
    if (starts) starts->push_back(i);
    out.push_back(utf8::decode(s, i));
  }
  return out;
}

}  // namespace platform::gdi

namespace win {

using namespace platform::gdi;

HFONT CreateFontIndirect(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  auto* f = new Font;
  f->lf = *lf;
  // Forces a terminator, as the caller's array may be full. No font file is looked for until the
  // font is first used.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return reinterpret_cast<HFONT>(register_object(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeout, DWORD charset, DWORD out_precision,
                 DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face) {
  LOGFONTA lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  // Compared with zero before narrowing, because a plain cast would turn a value such as 256 into
  // 0.
  lf.lfItalic = static_cast<BYTE>(italic != 0);
  lf.lfUnderline = static_cast<BYTE>(underline != 0);
  lf.lfStrikeOut = static_cast<BYTE>(strikeout != 0);
  lf.lfCharSet = static_cast<BYTE>(charset);
  lf.lfOutPrecision = static_cast<BYTE>(out_precision);
  lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  // Longer names are cut to leave room for the terminator that CreateFontIndirect writes.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC h, TEXTMETRICA* tm) {
  DeviceContext* dc = dc_from(h);
  if (!dc || !tm) return FALSE;
  Font& font = dc->st.font ? *dc->st.font : *default_font();
  // This may be the first use of the font, in which case the face is matched and opened here.
  const FontMetrics& m = font_instance(font).metrics();
  *tm = TEXTMETRICA{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internal_leading;
  tm->tmExternalLeading = m.external_leading;
  tm->tmAveCharWidth = m.ave_char_width;
  tm->tmMaxCharWidth = m.max_char_width;
  // Weight and style report what was requested, not what the matched face offers.
  tm->tmWeight = font.lf.lfWeight <= 0 ? FW_NORMAL : font.lf.lfWeight;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = '?';
  tm->tmBreakChar = ' ';
  tm->tmItalic = font.lf.lfItalic ? 1 : 0;
  tm->tmUnderlined = font.lf.lfUnderline ? 1 : 0;
  tm->tmStruckOut = font.lf.lfStrikeOut ? 1 : 0;
  // The "fixed pitch" bit is set for variable-pitch fonts, as it always was;
  // 2 and 4 say vector and TrueType.
  tm->tmPitchAndFamily = static_cast<BYTE>((m.fixed_pitch ? 0 : 1) | 2 | 4 | (font.lf.lfPitchAndFamily & 0xF0));
  tm->tmCharSet = font.lf.lfCharSet;
  return TRUE;
}

}  // namespace win
