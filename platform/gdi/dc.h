// The objects behind GDI handles (brushes, pens, fonts, bitmaps, device
// contexts) and the clipped pixel primitives every drawing call ends in.
//
// A handle is the address of its object; every call checks the address
// against the live set first, so a stale or foreign handle is refused rather
// than followed. Objects count the DCs (and saved DC states) that hold them:
// DeleteObject on a selected object only marks it, and the last release frees
// it. All coordinates past to_device() are surface pixels; every write goes
// through the DC's clip list, which is normalised to disjoint rectangles so
// that inverting and blending operations touch each pixel once.
#pragma once

#include "gdi/surface.h"

#include <win/gdi.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gdi {

class FontInstance;

enum class Kind : std::uint8_t { Brush, Pen, Font, Bitmap };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;    // never freed
  bool deleted = false;  // DeleteObject called while still held
  int refs = 0;          // DCs and saved DC states holding it
};

struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  win::UINT style = win::BS_SOLID;
  win::COLORREF color = 0;
};

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  int style = win::PS_SOLID;
  int width = 1;
  win::COLORREF color = 0;
};

struct Font : Object {
  Font() : Object(Kind::Font) {}
  win::LOGFONTA lf;
  FontInstance* instance = nullptr;  // owned by the font cache, lives forever
};

struct DeviceContext;

struct Bitmap : Object {
  Bitmap() : Object(Kind::Bitmap) {}
  Surface surface;
  int bits = 32;                        // depth reported by GetObject
  bool dib_section = false;             // bmBits exposed to the caller
  DeviceContext* selected_in = nullptr;  // a bitmap sits in one DC at most
};

struct DcState {
  Brush* brush = nullptr;
  Pen* pen = nullptr;
  Font* font = nullptr;
  Bitmap* bitmap = nullptr;  // memory DCs only
  win::COLORREF text_color = 0x000000;
  win::COLORREF bk_color = 0xFFFFFF;
  int bk_mode = win::OPAQUE;
  int rop2 = win::R2_COPYPEN;
  int stretch_mode = win::BLACKONWHITE;
  int char_extra = 0;  // pixels added to every character's advance
  win::POINT pos;
  win::POINT viewport_org;
  win::POINT window_org;
  std::vector<win::RECT> clip;  // device (surface) coordinates, disjoint
};

struct DeviceContext {
  Surface* surface = nullptr;
  bool memory = false;
  win::POINT origin;  // where logical (0, 0) lands before the viewport offset
  DcState st;
  std::vector<DcState> saved;
};

// Handle checks: null unless the handle names a live object of that kind.
DeviceContext* dc_from(win::HDC dc);
Object* object_from(win::HGDIOBJ h);
template <class T>
T* object_as(win::HGDIOBJ h, Kind k) {
  Object* o = object_from(h);
  return o && o->kind == k && !o->deleted ? static_cast<T*>(o) : nullptr;
}
// Registers a new object and returns its handle.
win::HGDIOBJ register_object(Object* o);
template <class H>
H handle_of(Object* o) {
  return reinterpret_cast<H>(o);
}
Font* default_font();  // SYSTEM_FONT

// The bitmap behind a handle (for the clipboard and the artwork tools).
Bitmap* bitmap_from(win::HBITMAP h);
// A new 32-bit bitmap owning `pixels`.
win::HBITMAP create_bitmap(Surface pixels, int reported_bits = 32);

// ---------------------------------------------------------------------------
// Clipped primitives. All rectangles are device coordinates.

inline std::uint32_t to_pixel(win::COLORREF c) { return colorref_to_pixel(c & 0xFFFFFF); }

inline win::POINT to_device(const DeviceContext& dc, int x, int y) {
  return {x - dc.st.window_org.x + dc.st.viewport_org.x + dc.origin.x,
          y - dc.st.window_org.y + dc.st.viewport_org.y + dc.origin.y};
}
inline win::RECT to_device(const DeviceContext& dc, const win::RECT& r) {
  win::POINT a = to_device(dc, r.left, r.top);
  return {a.x, a.y, a.x + (r.right - r.left), a.y + (r.bottom - r.top)};
}

inline bool intersect(const win::RECT& a, const win::RECT& b, win::RECT* out) {
  win::RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
              a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (r.left >= r.right || r.top >= r.bottom) return false;
  *out = r;
  return true;
}

// Calls f(part) for each piece of `r` inside the clip list and the surface.
template <class F>
void for_each_clip(const DeviceContext& dc, const win::RECT& r, F&& f) {
  if (!dc.surface) return;
  win::RECT bounds{0, 0, dc.surface->width, dc.surface->height};
  win::RECT in;
  if (!intersect(r, bounds, &in)) return;
  for (const win::RECT& c : dc.st.clip) {
    win::RECT part;
    if (intersect(in, c, &part)) f(part);
  }
}

inline bool visible(const DeviceContext& dc, int x, int y) {
  if (!dc.surface || x < 0 || y < 0 || x >= dc.surface->width || y >= dc.surface->height)
    return false;
  for (const win::RECT& c : dc.st.clip)
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
  return false;
}

// Binary raster operation of pen/brush colour P on destination D.
inline std::uint32_t apply_rop2(int rop2, std::uint32_t p, std::uint32_t d) {
  std::uint32_t r;
  switch (rop2) {
    case win::R2_BLACK: r = 0; break;
    case win::R2_NOTMERGEPEN: r = ~(p | d); break;
    case win::R2_MASKNOTPEN: r = ~p & d; break;
    case win::R2_NOTCOPYPEN: r = ~p; break;
    case win::R2_MASKPENNOT: r = p & ~d; break;
    case win::R2_NOT: r = ~d; break;
    case win::R2_XORPEN: r = p ^ d; break;
    case win::R2_NOTMASKPEN: r = ~(p & d); break;
    case win::R2_MASKPEN: r = p & d; break;
    case win::R2_NOTXORPEN: r = ~(p ^ d); break;
    case win::R2_NOP: r = d; break;
    case win::R2_MERGENOTPEN: r = ~p | d; break;
    case win::R2_MERGEPENNOT: r = p | ~d; break;
    case win::R2_MERGEPEN: r = p | d; break;
    case win::R2_WHITE: r = 0xFFFFFF; break;
    default: r = p; break;  // R2_COPYPEN
  }
  return r & 0xFFFFFF;
}

// Fills r (device coordinates) with `pixel` combined by rop2.
void fill_device(const DeviceContext& dc, const win::RECT& r, std::uint32_t pixel,
                 int rop2 = win::R2_COPYPEN);
// One pixel through the clip list.
inline void plot(const DeviceContext& dc, int x, int y, std::uint32_t pixel, int rop2) {
  if (!visible(dc, x, y)) return;
  std::uint32_t& d = dc.surface->row(y)[x];
  d = rop2 == win::R2_COPYPEN ? pixel : apply_rop2(rop2, pixel, d);
}

// The colour a brush handle paints with; false for a null brush or a bad
// handle. Accepts (HBRUSH)(COLOR_xxx + 1).
bool brush_color(win::HBRUSH brush, win::COLORREF* color);

// The blit engine behind BitBlt, StretchBlt, TransparentBlt, PatBlt and the
// DIB calls. Copies src_rect of `src` (may be null when rop needs no
// source) onto dst_rect (device coordinates) of dst, scaling when the sizes
// differ, through the clip list. mono_src: src holds a 1-bit bitmap (black
// and white become dst's text and background colours). src_bk: the source
// DC's background colour, which becomes white when dst holds a 1-bit
// bitmap. transparent: source pixels of this value are skipped.
struct BlitSource {
  const Surface* surface = nullptr;
  win::RECT rect;  // in source pixels; may extend past the surface
  bool mono = false;
  std::uint32_t bk = 0xFFFFFF;
};
void blit(const DeviceContext& dst, const win::RECT& dst_rect, const BlitSource* src, win::DWORD rop,
          int stretch_mode, const std::uint32_t* transparent = nullptr);

// Clip-list arithmetic (device coordinates).
std::vector<win::RECT> disjoint(const std::vector<win::RECT>& rects);
std::vector<win::RECT> subtract(const std::vector<win::RECT>& rects, const win::RECT& hole);

}  // namespace platform::gdi
