// Text output and measurement: TextOut, ExtTextOut, DrawText (alignment,
// "&" prefixes, word wrapping, ellipsis, tabs) and text extents.
//
// Every call ends in draw_run(), which blends cached anti-aliased glyphs in
// the text colour onto the surface through the DC's clip list, optionally
// narrowed to a rectangle. Widths are sums of whole-pixel advances, so what
// GetTextExtentPoint32 measures is exactly what TextOut covers.
#include "gdi/dc.h"
#include "gdi/font.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform::gdi {
namespace {

using namespace win;

// A DC with no font selected draws and measures with the default font, so callers need no null
// check. The result is a reference because font_instance() resolves the instance for that Font.
Font& dc_font(DeviceContext& dc) { return dc.st.font ? *dc.st.font : *default_font(); }

// A negative length means the text ends at its NUL; otherwise exactly `length` bytes are taken.
// Null text gives an empty view whatever the length.
std::string_view text_view(LPCSTR text, int length) {
  if (!text) return {};
  return length < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(length));
}

// `extra` is added after every character, the last one included: three 7-pixel characters with an
// extra of 2 measure 27, not 25.
int run_width(FontInstance& fi, std::u32string_view s, int extra) {
  int w = 0;
  for (char32_t c : s) w += fi.advance(c) + extra;
  return w;
}

std::vector<RECT> clip_list(const DeviceContext& dc, const RECT* extra) {
  std::vector<RECT> out;
  // Clipping to the surface here is what keeps painting in bounds: fill_clipped() and draw_run()
  // write through row() pointers and check nothing but these rectangles.
  RECT bounds{0, 0, dc.surface ? dc.surface->width : 0, dc.surface ? dc.surface->height : 0};
  for (const RECT& c : dc.st.clip) {
    RECT a, b;
    if (!intersect(c, bounds, &a)) continue;
    if (extra && !intersect(a, *extra, &b)) continue;
    out.push_back(extra ? b : a);
  }
  return out;
}

// Mixes each 8-bit channel separately. Zero coverage is skipped by the caller, and full coverage
// returns the colour without any arithmetic.
inline std::uint32_t blend(std::uint32_t d, std::uint32_t c, unsigned a) {
  if (a >= 255) return c;
  auto mix = [a](unsigned dv, unsigned cv) {
    unsigned v = cv * a + dv * (255 - a) + 128;
    // Together with the 128 added above, this divides by 255 with rounding and needs no division.
    // Blending 255 over 0 at coverage 128 gives v = 32768, then (32768 + 128) >> 8 = 128.
    return (v + (v >> 8)) >> 8;
  };
  return (mix((d >> 16) & 0xFF, (c >> 16) & 0xFF) << 16) | (mix((d >> 8) & 0xFF, (c >> 8) & 0xFF) << 8) |
         mix(d & 0xFF, c & 0xFF);
}

void fill_clipped(const DeviceContext& dc, const std::vector<RECT>& clips, const RECT& r, std::uint32_t pixel) {
  for (const RECT& c : clips) {
    RECT p;
    if (!intersect(r, c, &p)) continue;
    for (int y = p.top; y < p.bottom; ++y) std::fill_n(dc.surface->row(y) + p.left, p.right - p.left, pixel);
  }
}

// Draws `s` with its cell's top-left corner at device (x, top). `advances`,
// when given, replaces the font's advances. underline_at marks one character
// for a prefix underline.
void draw_run(const DeviceContext& dc, FontInstance& fi, const Font& font, int x, int top, std::u32string_view s,
              const std::vector<int>* advances, std::uint32_t color, const std::vector<RECT>& clips,
              int underline_at = -1) {
  // Also guards the surface accesses below, which dereference dc.surface unchecked.
  if (!dc.surface || clips.empty()) return;
  const FontMetrics& m = fi.metrics();
  const int baseline = top + m.ascent;
  int pen = x;
  int underline_x0 = 0, underline_x1 = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The reference is good only until the next glyph() call, so everything needed from it is used
    // within this iteration.
    const Glyph& g = fi.glyph(s[i]);
    const int adv = advances ? (*advances)[i] : g.advance;
    if (static_cast<int>(i) == underline_at) underline_x0 = pen, underline_x1 = pen + adv;
    if (g.width > 0 && g.height > 0) {
      // The glyph's box in surface coordinates. With pen 10, left 1, baseline 20, top 9 and a 6 x
      // 9 bitmap it is {11, 11, 17, 20}, ending just above the baseline row.
      const RECT gr{pen + g.left, baseline - g.top, pen + g.left + g.width, baseline - g.top + g.height};
      // The clip rectangles must not overlap: a pixel lying in two of them would be blended twice
      // and soft edges would come out too heavy.
      for (const RECT& c : clips) {
        RECT p;
        if (!intersect(gr, c, &p)) continue;
        for (int y = p.top; y < p.bottom; ++y) {
          // Skips the bitmap rows and columns that the clip cut off, so cov[0] belongs to the
          // pixel at d[0].
          const std::uint8_t* cov = g.coverage.data() + static_cast<std::size_t>(y - gr.top) * g.width + (p.left - gr.left);
          std::uint32_t* d = dc.surface->row(y) + p.left;
          for (int k = 0; k < p.right - p.left; ++k)
            if (cov[k]) d[k] = blend(d[k], color, cov[k]);
        }
      }
    }
    // The pen moves even for glyphs without a bitmap, such as blanks, and for those clipped away.
    pen += adv;
  }
  auto line = [&](int x0, int x1, int y0, int h) {
    if (x1 > x0) fill_clipped(dc, clips, RECT{x0, y0, x1, y0 + h}, color);
  };
  if (font.lf.lfUnderline) line(x, pen, baseline + m.underline_offset, m.underline_size);
  if (font.lf.lfStrikeOut) line(x, pen, baseline - m.strikeout_offset, m.strikeout_size);
  // An underlined font has already drawn this line beneath the whole run, on the same rows.
  if (underline_at >= 0 && !font.lf.lfUnderline) line(underline_x0, underline_x1, baseline + m.underline_offset, m.underline_size);
}

// One line of DrawText after prefixes, wrapping and ellipsis.
struct Line {
  std::u32string text;
  // Index into `text`, or -1 for none. Code that cuts or shifts the text has to adjust it too.
  int underline = -1;
  // Stays 0 until DrawText measures the line, after any ellipsis has changed its text.
  int width = 0;
};

struct Layout {
  FontInstance* fi;
  int extra = 0;  // SetTextCharacterExtra
  int tab = 0;    // tab stop spacing in pixels, 0: tabs take no room
  // x is the distance from the line's start, which a tab needs to find its next stop. With stops
  // every 56 pixels, a tab at x = 60 takes 52 and ends at 112; one exactly on a stop takes the
  // full 56.
  int advance_at(const std::u32string& s, std::size_t i, int x) const {
    if (s[i] == U'\t' && tab > 0) return tab - (x % tab);
    return fi->advance(s[i]) + extra;
  }
  // Counts x from 0 at `from`, so tabs are measured as if that character began the line. This
  // suits wrap(), where each piece starts at the left edge again.
  int width(const std::u32string& s, std::size_t from, std::size_t to) const {
    int x = 0;
    for (std::size_t i = from; i < to; ++i) x += advance_at(s, i, x);
    return x;
  }
  // Adds up to the same total as width() over the whole string, so drawing with these advances
  // covers just what was measured.
  std::vector<int> advances(const std::u32string& s) const {
    std::vector<int> out(s.size());
    int x = 0;
    for (std::size_t i = 0; i < s.size(); ++i) x += out[i] = advance_at(s, i, x);
    return out;
  }
};

// Removes "&" prefixes: "&&" shows one "&"; the character after a single
// "&" is the one to underline (the first such only).
Line strip_prefix(std::u32string_view s, bool underline) {
  Line l;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'&') {
      if (i + 1 < s.size() && s[i + 1] == U'&') {
        l.text.push_back(U'&');
        ++i;
      } else if (i + 1 < s.size()) {
        // The marked character has not been pushed yet, so the current text size is its index:
        // "Save &As" becomes "Save As" with underline 5. A lone "&" at the very end is dropped and
        // marks nothing.
        if (l.underline < 0 && underline) l.underline = static_cast<int>(l.text.size());
      }
      continue;
    }
    l.text.push_back(s[i]);
  }
  return l;
}

// Greedy word wrap at blanks; a word wider than the line stays whole unless
// break_words, which then splits it between characters.
void wrap(const Layout& lay, Line src, int max_width, bool break_words, std::vector<Line>* out) {
  const std::u32string& s = src.text;
  std::size_t start = 0;
  while (true) {
    // The remainder fits, or nothing remains. The second test lets an empty paragraph yield one
    // empty line even when max_width is negative.
    if (lay.width(s, start, s.size()) <= max_width || start >= s.size()) {
      Line l;
      l.text = s.substr(start);
      if (src.underline >= static_cast<int>(start)) l.underline = src.underline - static_cast<int>(start);
      out->push_back(std::move(l));
      return;
    }
    // Find the last blank at which the text before it fits.
    std::size_t brk = std::u32string::npos;
    int x = 0;
    std::size_t fit_end = start;  // characters [start, fit_end) fit
    for (std::size_t i = start; i < s.size(); ++i) {
      // The blank is noted before its own width is tested, so it may hang past the edge. With
      // 10-pixel characters and a width of 50, "ab cd ef" breaks at the second blank, where x is
      // exactly 50, giving "ab cd" and "ef".
      if (s[i] == U' ' && x <= max_width) brk = i;
      const int a = lay.advance_at(s, i, x);
      if (x + a > max_width) break;
      x += a;
      fit_end = i + 1;
    }
    std::size_t end, next;
    // A blank at `start` itself is no use as a break, since it would produce an empty line.
    if (brk != std::u32string::npos && brk > start) {
      end = brk;
      // The blanks at the break belong to neither line, so the next one starts with a word.
      next = brk;
      while (next < s.size() && s[next] == U' ') ++next;
    } else {
      // No blank to break at inside the width: the first word is too long.
      std::size_t word_end = start;
      while (word_end < s.size() && s[word_end] == U' ') ++word_end;
      while (word_end < s.size() && s[word_end] != U' ') ++word_end;
      // Takes at least one character even if none fits; otherwise `start` would not move and the
      // loop would never end.
      if (break_words) word_end = std::max(fit_end, start + 1);
      end = word_end;
      next = word_end;
      while (next < s.size() && s[next] == U' ') ++next;
    }
    Line l;
    l.text = s.substr(start, end - start);
    // Only the piece holding the marked character gets the underline, with its index made relative
    // to that piece.
    if (src.underline >= static_cast<int>(start) && src.underline < static_cast<int>(end))
      l.underline = src.underline - static_cast<int>(start);
    out->push_back(std::move(l));
    // Text that ends in blanks stops here instead of adding an empty last line.
    if (next >= s.size()) return;
    start = next;
  }
}

// Drops characters from the end until the rest plus the dots fits. Ten 8-pixel characters with
// 12-pixel dots in a width of 50 keep four, since 4 * 8 + 12 = 44. If nothing fits, the dots
// remain alone, even when they are wider than max_width.
void add_ellipsis(const Layout& lay, Line* l, int max_width) {
  if (lay.width(l->text, 0, l->text.size()) <= max_width) return;
  const std::u32string dots = U"...";
  const int dots_w = lay.width(dots, 0, dots.size());
  std::size_t n = l->text.size();
  while (n > 0 && lay.width(l->text, 0, n) + dots_w > max_width) --n;
  l->text = l->text.substr(0, n) + dots;
  // The marked character was cut off; keeping the index would underline a dot or point past the
  // end.
  if (l->underline >= static_cast<int>(n)) l->underline = -1;
}

}  // namespace
}  // namespace platform::gdi

namespace win {

using namespace platform::gdi;

BOOL ExtTextOut(HDC h, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return FALSE;
  Font& font = dc_font(*dc);
  FontInstance& fi = font_instance(font);
  std::vector<std::size_t> starts;
  // Null text counts as empty, so a call with only a rectangle and ETO_OPAQUE still fills it.
  const std::u32string s = decode_utf8(text_view(text, text ? static_cast<int>(length) : 0), &starts);
  std::vector<int> adv(s.size());
  int width = 0;
  // dx is indexed by byte, not by character: after a two-byte character at offset 0, the next
  // width read is dx[2]. Given widths replace both the font's advance and the character extra.
  for (std::size_t i = 0; i < s.size(); ++i) width += adv[i] = dx ? dx[starts[i]] : fi.advance(s[i]) + dc->st.char_extra;

  const FontMetrics& m = fi.metrics();
  // (x, y) is the text's top-left corner.
  const int left = x, top = y;

  RECT dev_rect{};
  if (rect) dev_rect = to_device(*dc, *rect);
  const std::vector<RECT> all = clip_list(*dc, nullptr);
  const std::vector<RECT> clips = clip_list(*dc, rect && (options & ETO_CLIPPED) ? &dev_rect : nullptr);
  const std::uint32_t bk = to_pixel(dc->st.bk_color);
  // The opaque rectangle is filled whatever the background mode is, and stands in for the text's
  // own background. It uses `all` because dev_rect already limits the fill.
  if (rect && (options & ETO_OPAQUE)) {
    fill_clipped(*dc, all, dev_rect, bk);
  } else if (dc->st.bk_mode == OPAQUE && width > 0) {
    POINT p = to_device(*dc, left, top);
    fill_clipped(*dc, clips, RECT{p.x, p.y, p.x + width, p.y + m.height}, bk);
  }
  POINT p = to_device(*dc, left, top);
  draw_run(*dc, fi, font, p.x, p.y, s, &adv, to_pixel(dc->st.text_color), clips);
  return TRUE;
}

BOOL TextOut(HDC h, int x, int y, LPCSTR text, int length) {
  const std::string_view s = text_view(text, length);
  // ExtTextOut takes an unsigned length, so a negative one has to be resolved to a byte count
  // first.
  return ExtTextOut(h, x, y, 0, nullptr, s.data(), static_cast<UINT>(s.size()), nullptr);
}

int DrawText(HDC h, LPCSTR text, int length, RECT* rect, UINT format) {
  DeviceContext* dc = dc_from(h);
  if (!dc || !rect) return 0;
  Font& font = dc_font(*dc);
  FontInstance& fi = font_instance(font);
  const FontMetrics& m = fi.metrics();
  const std::u32string s = decode_utf8(text_view(text, length));

  Layout lay{&fi, dc->st.char_extra};
  if (format & DT_TABSTOP) {
    // Bits 8 to 15 carry the tab width in average characters, 0 meaning 8: a value of 4 with a
    // 7-pixel average puts stops every 28 pixels.
    const int chars = static_cast<int>((format >> 8) & 0xFF);
    lay.tab = (chars ? chars : 8) * m.ave_char_width;
    // These bits must go once read, because in the Win32 values flags tested below, such as
    // DT_CALCRECT, share them.
    format &= ~0xFF00u;
    format |= DT_EXPANDTABS;
  } else if (format & DT_EXPANDTABS) {
    lay.tab = 8 * m.ave_char_width;
  }
  if (!(format & DT_EXPANDTABS)) lay.tab = 0;

  const bool single = format & DT_SINGLELINE;
  const bool prefix = !(format & DT_NOPREFIX);
  // DT_HIDEPREFIX still removes the "&" characters; it only suppresses the underline.
  const bool show_underline = prefix && !(format & DT_HIDEPREFIX);
  const int box_w = rect->right - rect->left;
  const int line_h = m.height + ((format & DT_EXTERNALLEADING) ? m.external_leading : 0);

  // Split into logical lines, then prefixes, then wrapping.
  std::vector<std::u32string> paragraphs;
  if (single) {
    std::u32string one;
    // Line breaks are removed, not turned into blanks: "one\r\ntwo" is drawn as "onetwo".
    for (char32_t c : s)
      if (c != U'\r' && c != U'\n') one.push_back(c);
    paragraphs.push_back(std::move(one));
  } else {
    std::u32string cur;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == U'\r' || s[i] == U'\n') {
        paragraphs.push_back(std::move(cur));
        cur.clear();
        // CR LF is one break, while a lone CR or LF counts as a break by itself.
        if (s[i] == U'\r' && i + 1 < s.size() && s[i + 1] == U'\n') ++i;
      } else {
        cur.push_back(s[i]);
      }
    }
    // Pushed even when empty, so text ending in a line break is one line taller.
    paragraphs.push_back(std::move(cur));
  }
  // Without this, empty text would count as one empty line and report a height of line_h.
  if (s.empty()) {
    if (format & DT_CALCRECT) rect->right = rect->left, rect->bottom = rect->top;
    return 0;
  }
  std::vector<Line> lines;
  for (const std::u32string& para : paragraphs) {
    Line l = prefix ? strip_prefix(para, show_underline) : Line{para, -1, 0};
    if ((format & DT_WORDBREAK) && !single) {
      wrap(lay, std::move(l), box_w, format & DT_EDITCONTROL, &lines);
    } else {
      lines.push_back(std::move(l));
    }
  }
  const bool ellipsis = format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
  int max_w = 0;
  for (Line& l : lines) {
    if (ellipsis) add_ellipsis(lay, &l, box_w);
    l.width = lay.width(l.text, 0, l.text.size());
    max_w = std::max(max_w, l.width);
  }
  const int total_h = line_h * static_cast<int>(lines.size());

  // Nothing is drawn, and only the right and bottom edges change. Wrapping and ellipsis have
  // already used the incoming width, so the caller must set it beforehand.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + max_w;
    rect->bottom = rect->top + total_h;
    return total_h;
  }

  int y = rect->top;
  // A 16-pixel line in a 30-pixel box starts 7 below the top. Text taller than the box overhangs
  // both edges.
  if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - total_h) / 2;
  else if (single && (format & DT_BOTTOM)) y = rect->bottom - total_h;

  RECT dev_rect = to_device(*dc, *rect);
  const std::vector<RECT> clips = clip_list(*dc, (format & DT_NOCLIP) ? nullptr : &dev_rect);
  const std::uint32_t color = to_pixel(dc->st.text_color);
  const std::uint32_t bk = to_pixel(dc->st.bk_color);
  const bool only_prefix = format & DT_PREFIXONLY;
  for (const Line& l : lines) {
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (box_w - l.width) / 2;
    else if (format & DT_RIGHT) x = rect->right - l.width;
    POINT p = to_device(*dc, x, y);
    if (dc->st.bk_mode == OPAQUE && l.width > 0 && !only_prefix)
      fill_clipped(*dc, clips, RECT{p.x, p.y, p.x + l.width, p.y + m.height}, bk);
    // Passed to draw_run() because the glyphs' own advances know nothing of tab stops or character
    // extra.
    const std::vector<int> adv = lay.advances(l.text);
    if (only_prefix) {
      if (l.underline >= 0) {
        // Walks to the marked character by summing the advances before it, since draw_run(), which
        // would do this, also draws the glyphs.
        int ux = p.x;
        for (int i = 0; i < l.underline; ++i) ux += adv[static_cast<std::size_t>(i)];
        const int base = p.y + m.ascent + m.underline_offset;
        fill_clipped(*dc, clips, RECT{ux, base, ux + adv[static_cast<std::size_t>(l.underline)], base + m.underline_size}, color);
      }
    } else {
      draw_run(*dc, fi, font, p.x, p.y, l.text, &adv, color, clips, l.underline);
    }
    y += line_h;
  }
  // For centred or bottom-aligned text the result runs from the rectangle's top to the text's
  // bottom: in the 30-pixel box above, 7 + 16 = 23.
  return (single && (format & (DT_VCENTER | DT_BOTTOM))) ? y - rect->top : total_h;
}

BOOL GetTextExtentPoint32(HDC h, LPCSTR text, int length, SIZE* size) {
  DeviceContext* dc = dc_from(h);
  if (!dc || !size) return FALSE;
  FontInstance& fi = font_instance(dc_font(*dc));
  // Tabs are not expanded here; they count with the font's own advance. Empty text gives width 0
  // but still the full font height.
  size->cx = run_width(fi, decode_utf8(text_view(text, length)), dc->st.char_extra);
  size->cy = fi.metrics().height;
  return TRUE;
}

// Results are in bytes, so dx needs room for one entry per byte. A two-byte character 7 pixels
// wide followed by a 6-pixel one fills dx with 7, 7, 13, and a max_extent of 10 gives a fit of 2,
// never half a character.
BOOL GetTextExtentExPoint(HDC h, LPCSTR text, int length, int max_extent, INT* fit, INT* dx, SIZE* size) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return FALSE;
  FontInstance& fi = font_instance(dc_font(*dc));
  const std::string_view bytes = text_view(text, length);
  std::vector<std::size_t> starts;
  const std::u32string s = decode_utf8(bytes, &starts);
  int x = 0, fitted = 0;
  bool full = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    x += fi.advance(s[i]) + dc->st.char_extra;
    const std::size_t end = i + 1 < s.size() ? starts[i + 1] : bytes.size();
    if (dx)
      for (std::size_t b = starts[i]; b < end; ++b) dx[b] = x;
    // Once a character overflows, later ones cannot count as fitting, even if a negative extra
    // brings x back under the limit.
    if (!full && x <= max_extent) fitted = static_cast<int>(end);
    else full = true;
  }
  if (fit) *fit = fitted;
  // Covers the whole text, not just the part that fitted.
  if (size) *size = SIZE{x, fi.metrics().height};
  return TRUE;
}

int SetTextCharacterExtra(HDC h, int extra) {
  DeviceContext* dc = dc_from(h);
  // Zero and small negative numbers are possible spacings, so failure is reported as the lowest
  // int.
  if (!dc) return static_cast<int>(0x80000000);
  const int old = dc->st.char_extra;
  dc->st.char_extra = extra;
  return old;
}

}  // namespace win
