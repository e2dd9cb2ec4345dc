// Blits: BitBlt, StretchBlt, TransparentBlt and PatBlt on one engine that
// evaluates any ternary raster operation of pattern (the DC's brush), source
// and destination, scales by nearest neighbour or by averaging (HALFTONE),
// converts between 1-bit and colour bitmaps, and writes only inside the
// destination's clip list. Plain same-size copies are row memcpy.
#include "gdi/dc.h"

#include <algorithm>
#include <cstring>

namespace platform::gdi {
namespace {

using namespace win;

// Bit i of the code is the result for pattern bit (i & 4), source bit
// (i & 2) and destination bit (i & 1); evaluated on all 24 bits at once.
inline std::uint32_t rop3(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  // Shortcuts for common codes; each gives what the general loop below would. 0xCC, for example,
  // has bits 2, 3, 6 and 7 set, exactly those whose index includes the source bit, so the result
  // is the source.
  switch (code) {
    case 0xCC: return s;
    case 0xEE: return s | d;
    case 0x88: return s & d;
    case 0x66: return s ^ d;
    case 0x33: return ~s & 0xFFFFFF;
    case 0xF0: return p;
    case 0x5A: return p ^ d;
    case 0x55: return ~d & 0xFFFFFF;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    default: break;
  }
  // Each set bit of the code adds the pixel bits where pattern, source and destination have that
  // combination. For 0x66, bits 1, 2, 5 and 6 together make source XOR destination.
  std::uint32_t r = 0;
  for (int i = 0; i < 8; ++i)
    if ((code >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  // The complements set the top byte too; the mask keeps pixels at 24 bits.
  return r & 0xFFFFFF;
}

// Code bits i and i + 2 differ only in the source input, so the source matters when some such pair
// differs. For 0xF0 both sides are 0x30, so it is unused; for 0xCC they are 0x33 and 0, so it is
// needed.
inline bool uses_source(std::uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }

inline int luma(std::uint32_t p) {
  return (static_cast<int>((p >> 16) & 0xFF) * 30 + static_cast<int>((p >> 8) & 0xFF) * 59 +
          static_cast<int>(p & 0xFF) * 11) / 100;
}

bool is_mono_dc(const DeviceContext& dc) { return dc.memory && dc.st.bitmap && dc.st.bitmap->bits == 1; }

}  // namespace

void blit(const DeviceContext& dst, const RECT& D, const BlitSource* src, DWORD rop, int mode,
          const std::uint32_t* transparent) {
  if (!dst.surface || D.right <= D.left || D.bottom <= D.top) return;
  // The operation code is the third byte of the rop: SRCCOPY, 0x00CC0020, gives 0xCC.
  const std::uint8_t code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
  const std::uint32_t pat =
      dst.st.brush && dst.st.brush->style != BS_NULL ? to_pixel(dst.st.brush->color) : 0;

  // These operations never read the source, so `src` may be null and the zero passed as source has
  // no effect on the result.
  if (!uses_source(code)) {
    for_each_clip(dst, D, [&](const RECT& p) {
      for (int y = p.top; y < p.bottom; ++y) {
        std::uint32_t* row = dst.surface->row(y);
        for (int x = p.left; x < p.right; ++x) row[x] = rop3(code, pat, 0, row[x]);
      }
    });
    return;
  }
  if (!src || !src->surface) return;
  const RECT& sr0 = src->rect;
  // 64-bit extents keep the products in the scaling formulas below from overflowing int.
  const long long sw = sr0.right - sr0.left, sh = sr0.bottom - sr0.top;
  const long long dw = D.right - D.left, dh = D.bottom - D.top;
  if (sw <= 0 || sh <= 0) return;

  // Reading and writing the same surface: read from a copy of the part of
  // the source that exists.
  const Surface* S = src->surface;
  RECT sr = sr0;
  Surface copy;
  // Scrolling a surface onto itself could overwrite pixels before they are read, hence the copy.
  // Only the part on the surface is copied, which also keeps the row reads in bounds.
  if (S == dst.surface) {
    RECT in;
    if (!intersect(sr0, RECT{0, 0, S->width, S->height}, &in)) return;
    copy.resize(in.right - in.left, in.bottom - in.top);
    for (int y = in.top; y < in.bottom; ++y)
      std::memcpy(copy.row(y - in.top), S->row(y) + in.left, sizeof(std::uint32_t) * static_cast<std::size_t>(copy.width));
    // Moves the source rectangle into the copy's coordinates. Parts outside the surface stay
    // outside: a left edge of -5 clipped to 0 remains -5, so the later range checks still skip
    // those columns.
    sr = {sr0.left - in.left, sr0.top - in.top, sr0.right - in.left, sr0.bottom - in.top};
    S = &copy;
  }

  const bool dst_mono = is_mono_dc(dst);
  const bool convert_to_mono = dst_mono && !src->mono;
  const bool convert_from_mono = src->mono && !dst_mono;
  const std::uint32_t fg = to_pixel(dst.st.text_color), bg = to_pixel(dst.st.bk_color);
  auto convert = [&](std::uint32_t s) {
    // From 1-bit to colour, white takes the destination DC's background colour and black its text
    // colour.
    if (convert_from_mono) return luma(s) >= 128 ? bg : fg;
    // From colour to 1-bit, pixels equal to the source's background colour become white and the
    // others black.
    if (convert_to_mono) return (s & 0xFFFFFF) == src->bk ? 0xFFFFFFu : 0u;
    return s & 0xFFFFFF;
  };

  const bool same_size = sw == dw && sh == dh;
  if (same_size && code == 0xCC && !transparent && !convert_from_mono && !convert_to_mono) {
    // Plain copy: rows straight across, limited to where the source exists.
    const int ox = sr.left - D.left, oy = sr.top - D.top;
    // Shrinks the destination to where source pixels exist: with D.left = 10 and sr.left = -2, ox
    // is -12 and copying starts at column 12, leaving columns 10 and 11 untouched.
    RECT avail{std::max<int>(D.left, -ox), std::max<int>(D.top, -oy), std::min<int>(D.right, S->width - ox),
               std::min<int>(D.bottom, S->height - oy)};
    for_each_clip(dst, avail, [&](const RECT& p) {
      for (int y = p.top; y < p.bottom; ++y)
        std::memcpy(dst.surface->row(y) + p.left, S->row(y + oy) + p.left + ox,
                    sizeof(std::uint32_t) * static_cast<std::size_t>(p.right - p.left));
    });
    return;
  }

  // Source column and row for each destination pixel, by pixel centres;
  // only for the part of the destination that lies on the surface.
  RECT vis;
  // Bounding by the surface also keeps the column tables below no longer than the surface is wide,
  // however far the destination is stretched.
  if (!intersect(D, RECT{0, 0, dst.surface->width, dst.surface->height}, &vis)) return;
  const bool average = mode == HALFTONE && !same_size;
  // Doubling both terms samples at pixel centres without fractions: shrinking 4 to 2 picks columns
  // 1 and 3, and growing 2 to 4 picks 0, 0, 1, 1.
  auto map = [](long long i, long long from, long long to) { return (2 * i + 1) * from / (2 * to); };
  auto span_end = [](long long i, long long from, long long to) {
    // The end is exclusive and at least one past the start, so enlarging never gives an empty
    // span. Shrinking 5 to 2 gives spans 0 to 2 and 2 to 5.
    return std::max((i + 1) * from / to, i * from / to + 1);
  };
  std::vector<int> xs(static_cast<std::size_t>(vis.right - vis.left)), xe(xs.size());
  for (int x = vis.left; x < vis.right; ++x) {
    // Positions count from D.left even when that lies off the surface, so clipping does not shift
    // the picture; the tables are indexed from vis.left.
    const long long i = x - D.left;
    const std::size_t k = static_cast<std::size_t>(x - vis.left);
    xs[k] = static_cast<int>(sr.left + (average ? i * sw / dw : map(i, sw, dw)));
    xe[k] = static_cast<int>(sr.left + span_end(i, sw, dw));
  }
  for_each_clip(dst, vis, [&](const RECT& p) {
    for (int y = p.top; y < p.bottom; ++y) {
      const long long j = y - D.top;
      const int sy = static_cast<int>(sr.top + (average ? j * sh / dh : map(j, sh, dh)));
      const int sy_end = static_cast<int>(sr.top + span_end(j, sh, dh));
      // A row with no source behind it leaves the destination as it was.
      if (!average && (sy < 0 || sy >= S->height)) continue;
      std::uint32_t* row = dst.surface->row(y);
      for (int x = p.left; x < p.right; ++x) {
        const std::size_t k = static_cast<std::size_t>(x - vis.left);
        std::uint32_t s;
        if (average) {
          const int x0 = std::max(xs[k], 0), x1 = std::min(xe[k], S->width);
          const int y0 = std::max(sy, 0), y1 = std::min(sy_end, S->height);
          // Nothing of the span is on the source, so the pixel is left alone; this also guarantees
          // that n is at least 1 for the division.
          if (x0 >= x1 || y0 >= y1) continue;
          std::uint64_t r = 0, g = 0, b = 0, n = 0;
          for (int yy = y0; yy < y1; ++yy) {
            const std::uint32_t* sp = S->row(yy);
            for (int xx = x0; xx < x1; ++xx) {
              r += (sp[xx] >> 16) & 0xFF, g += (sp[xx] >> 8) & 0xFF, b += sp[xx] & 0xFF;
              ++n;
            }
          }
          // Adding n / 2 rounds to nearest: a sum of 5 over 2 pixels gives 3, not 2.
          s = static_cast<std::uint32_t>(((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n));
        } else {
          if (xs[k] < 0 || xs[k] >= S->width) continue;
          s = S->row(sy)[xs[k]] & 0xFFFFFF;
        }
        // The key is compared with the source colour before any 1-bit conversion, so a match
        // depends on the source alone.
        if (transparent && s == *transparent) continue;
        row[x] = rop3(code, pat, convert(s), row[x]);
      }
    }
  });
}

}  // namespace platform::gdi

namespace win {

using namespace platform::gdi;

namespace {

bool source_for(HDC src, int x, int y, int w, int h, BlitSource* out) {
  DeviceContext* sd = dc_from(src);
  if (!sd) return false;
  // Only the corner goes through the source DC's mapping; width and height are used as given.
  const POINT p = to_device(*sd, x, y);
  out->surface = sd->surface;
  out->rect = {p.x, p.y, p.x + w, p.y + h};
  // The mono flag and the background colour tell blit whether and how to convert between 1-bit and
  // colour.
  out->mono = sd->memory && sd->st.bitmap && sd->st.bitmap->bits == 1;
  out->bk = to_pixel(sd->st.bk_color);
  return true;
}

}  // namespace

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
  DeviceContext* dd = dc_from(dst);
  if (!dd || w < 0 || h < 0 || ws < 0 || hs < 0) return FALSE;
  const RECT D = to_device(*dd, RECT{x, y, x + w, y + h});
  const std::uint8_t code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
  // Handled before the source DC is looked up, so operations such as BLACKNESS work with a null
  // source handle.
  if (!uses_source(code)) {
    blit(*dd, D, nullptr, rop, dd->st.stretch_mode);
    return TRUE;
  }
  BlitSource s;
  if (!source_for(src, xs, ys, ws, hs, &s)) return FALSE;
  blit(*dd, D, &s, rop, dd->st.stretch_mode);
  // TRUE means the handles and sizes were accepted; clipping may still have left nothing to draw.
  return TRUE;
}

// A copy at the same size is a stretch by one.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
  return StretchBlt(dst, x, y, w, h, src, xs, ys, w, h, rop);
}

BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, UINT key) {
  DeviceContext* dd = dc_from(dst);
  if (!dd || w < 0 || h < 0 || ws < 0 || hs < 0) return FALSE;
  BlitSource s;
  if (!source_for(src, xs, ys, ws, hs, &s)) return FALSE;
  const std::uint32_t k = to_pixel(key);
  // COLORONCOLOR rather than the DC's stretch mode: averaging would blend the key with its
  // neighbours and the comparison would miss it.
  blit(*dd, to_device(*dd, RECT{x, y, x + w, y + h}), &s, SRCCOPY, COLORONCOLOR, &k);
  return TRUE;
}

BOOL PatBlt(HDC h, int x, int y, int w, int ht, DWORD rop) {
  DeviceContext* dc = dc_from(h);
  // There is no source here, so an operation that needs one is refused instead of drawing nothing.
  if (!dc || uses_source(static_cast<std::uint8_t>((rop >> 16) & 0xFF))) return FALSE;
  // Negative sizes extend to the left or upward: x = 10 with w = -4 covers columns 6 to 9. Sorting
  // the edges is needed because blit ignores reversed rectangles.
  RECT r{std::min(x, x + w), std::min(y, y + ht), std::max(x, x + w), std::max(y, y + ht)};
  blit(*dc, to_device(*dc, r), nullptr, rop, dc->st.stretch_mode);
  return TRUE;
}

}  // namespace win
