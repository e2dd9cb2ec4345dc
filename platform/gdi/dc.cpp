// Device contexts and the object table: surface and memory DCs, selection,
// deletion, stock objects, DC attributes, saved states, origins, clipping,
// device capabilities and the system colours.
#include "gdi/dc.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <type_traits>
#include <unordered_set>

namespace platform {

bool Surface::resize(int w, int h, std::uint32_t fill) noexcept {
  // Negative sides count as zero, so a negative or zero side gives an empty surface and still
  // returns true.
  const int nw = w > 0 ? w : 0, nh = h > 0 ? h : 0;
  // The new pixels first: the size changes only once they exist, so a
  // failed allocation never leaves a size that the pixels do not cover;
  // fresh pixels also give a shrinking surface's memory back.
  if (static_cast<std::uint64_t>(nw) * static_cast<std::uint64_t>(nh) > kMaxSurfacePixels) return false;
  std::vector<std::uint32_t> fresh;
  try {
    fresh.assign(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh), fill);
  } catch (const std::exception&) {  // bad_alloc, or length_error beyond max_size
    return false;
  }
  // The old pixels leave with the local vector on return. Row pointers taken before the call
  // dangle afterwards, while a pointer to the Surface itself stays good.
  pixels.swap(fresh);
  width = nw;
  height = nh;
  return true;
}

}  // namespace platform

namespace platform::gdi {
namespace {

using namespace win;

// Both tables live for the whole process (never freed), so objects still
// alive at exit stay reachable and no destructor runs in an arbitrary order.
std::unordered_set<Object*>& objects() {
  // Membership here is what makes an object handle valid. A handle is just the object's address,
  // and object_from looks it up in this set before anything dereferences it.
  static auto* set = new std::unordered_set<Object*>;
  return *set;
}
// Kept apart from the objects, so a DC handle never resolves as a brush, pen, font or bitmap, nor
// the other way round.
std::unordered_set<DeviceContext*>& dcs() {
  static auto* set = new std::unordered_set<DeviceContext*>;
  return *set;
}

// A reference stands for one place in a DC state, current or saved, that points at the object.
void retain(Object* o) {
  if (o) ++o->refs;
}
// Dropping the last reference destroys the object only if DeleteObject was already called on it.
// Otherwise it stays in the table at zero references, because the holder of its handle may select
// it again.
void release(Object* o) {
  if (!o) return;
  --o->refs;
  if (o->refs <= 0 && o->deleted && !o->stock) {
    objects().erase(o);
    delete o;
  }
}
// Null members are skipped, which matters for a state without a bitmap. Each call needs one
// matching release_state, or an object is freed too early or never.
void retain_state(const DcState& s) {
  retain(s.brush);
  retain(s.pen);
  retain(s.font);
  retain(s.bitmap);
}
void release_state(const DcState& s) {
  release(s.brush);
  release(s.pen);
  release(s.font);
  release(s.bitmap);
}

// The classic grey scheme.
constexpr std::array<COLORREF, 31> kSysColors = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(192, 192, 192),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(180, 180, 180),  // (unused slot 25)
    RGB(0, 0, 255),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),      // COLOR_MENUHILIGHT
    RGB(192, 192, 192),  // COLOR_MENUBAR
};

// Stock objects enter the table like any other, so their handles resolve normally. The stock flag
// keeps both release and DeleteObject from freeing them.
template <class T>
T* make_stock() {
  T* o = new T;
  o->stock = true;
  objects().insert(o);
  return o;
}

Brush* stock_brush(COLORREF c, UINT style = BS_SOLID) {
  Brush* b = make_stock<Brush>();
  b->color = c;
  b->style = style;
  return b;
}

Font* stock_font(LONG height, LONG weight, const char* face, BYTE pitch_family) {
  Font* f = make_stock<Font>();
  f->lf.lfHeight = height;
  f->lf.lfWeight = weight;
  f->lf.lfPitchAndFamily = pitch_family;
  std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

// Built once, on the first call of stock(). Slots of `table` that the constructor does not fill
// stay null, and GetStockObject hands that null on.
struct Stock {
  std::array<Object*, 20> table{};
  // Parallel to kSysColors: entry i is a brush in system colour i.
  std::array<Brush*, kSysColors.size()> sys_brushes{};
  // The 1 x 1 bitmap that every new memory DC starts with. All of them share this one object, so
  // its selected_in says nothing about who uses it.
  Bitmap* one_pixel = nullptr;
  Stock() {
    table[WHITE_BRUSH] = stock_brush(RGB(255, 255, 255));
    table[LTGRAY_BRUSH] = stock_brush(RGB(192, 192, 192));
    table[GRAY_BRUSH] = stock_brush(RGB(128, 128, 128));
    table[DKGRAY_BRUSH] = stock_brush(RGB(64, 64, 64));
    table[BLACK_BRUSH] = stock_brush(RGB(0, 0, 0));
    table[NULL_BRUSH] = stock_brush(0, BS_NULL);
    auto pen = [](int style, COLORREF c) {
      Pen* p = make_stock<Pen>();
      p->style = style;
      p->color = c;
      return p;
    };
    table[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
    table[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
    table[NULL_PEN] = pen(PS_NULL, 0);
    table[SYSTEM_FONT] = stock_font(16, FW_BOLD, "System", VARIABLE_PITCH | FF_SWISS);
    // The same object under two indexes, so both give the same handle.
    table[DEVICE_DEFAULT_FONT] = table[SYSTEM_FONT];
    // A negative LOGFONT height asks for a character height instead of a cell height: 8 points at
    // 96 dpi is 8 * 96 / 72 = 10.67, rounded to 11 pixels.
    table[DEFAULT_GUI_FONT] = stock_font(-11, FW_NORMAL, "MS Sans Serif", VARIABLE_PITCH | FF_SWISS);
    table[ANSI_VAR_FONT] = stock_font(13, FW_NORMAL, "MS Sans Serif", VARIABLE_PITCH | FF_SWISS);
    table[ANSI_FIXED_FONT] = stock_font(13, FW_NORMAL, "Courier", FIXED_PITCH | FF_MODERN);
    table[OEM_FIXED_FONT] = stock_font(15, FW_NORMAL, "Terminal", FIXED_PITCH | FF_MODERN);
    table[SYSTEM_FIXED_FONT] = stock_font(15, FW_NORMAL, "Fixedsys", FIXED_PITCH | FF_MODERN);
    for (std::size_t i = 0; i < kSysColors.size(); ++i) sys_brushes[i] = stock_brush(kSysColors[i]);
    one_pixel = make_stock<Bitmap>();
    one_pixel->surface.resize(1, 1);
    one_pixel->bits = 1;
  }
};

// The Stock constructor and its helpers must not call this function: entering it again while the
// static is still being initialised is undefined behaviour. They reach the table through objects()
// instead.
Stock& stock() {
  static auto* s = new Stock;
  return *s;
}

// Only borrows the stock objects. The references are counted by new_dc, and the bitmap is left for
// CreateCompatibleDC or SelectObject to set.
DcState initial_state() {
  DcState s;
  Stock& st = stock();
  s.brush = static_cast<Brush*>(st.table[WHITE_BRUSH]);
  s.pen = static_cast<Pen*>(st.table[BLACK_PEN]);
  s.font = static_cast<Font*>(st.table[SYSTEM_FONT]);
  return s;
}

// Gives a registered DC that already holds references to its default objects. The caller still has
// to set the surface and the clip list.
DeviceContext* new_dc() {
  auto* dc = new DeviceContext;
  dc->st = initial_state();
  retain_state(dc->st);
  dcs().insert(dc);
  return dc;
}

// Each bitmap's selected_in is cleared before the state holding it is released, since that release
// may delete the bitmap. A bitmap found in several states has one reference for each, so it lasts
// until the last of them is released.
void free_dc(DeviceContext* dc) {
  if (dc->st.bitmap && dc->st.bitmap->selected_in == dc) dc->st.bitmap->selected_in = nullptr;
  for (const DcState& s : dc->saved) {
    if (s.bitmap && s.bitmap->selected_in == dc) s.bitmap->selected_in = nullptr;
    release_state(s);
  }
  release_state(dc->st);
  dcs().erase(dc);
  delete dc;
}

// Points the DC at the bitmap's own surface and resets the clip to the whole bitmap, dropping any
// earlier clipping. Reference counts are left to the caller.
void set_memory_bitmap(DeviceContext* dc, Bitmap* b) {
  dc->surface = &b->surface;
  dc->st.bitmap = b;
  b->selected_in = dc;
  dc->st.clip.assign(1, RECT{0, 0, b->surface.width, b->surface.height});
}

int region_kind(const std::vector<RECT>& clip) {
  return clip.empty() ? NULLREGION : clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Sorts the corners first, so a rectangle given backwards works too: (10, 10, 0, 0) is taken as
// (0, 0, 10, 10).
RECT logical_to_device_rect(const DeviceContext& dc, int l, int t, int r, int b) {
  RECT lr{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
  return to_device(dc, lr);
}

}  // namespace

DeviceContext* dc_from(HDC h) {
  auto* dc = reinterpret_cast<DeviceContext*>(h);
  return h && dcs().count(dc) ? dc : nullptr;
}

// Also finds an object that was passed to DeleteObject but is still selected somewhere. Callers
// that must not accept one test `deleted` themselves.
Object* object_from(HGDIOBJ h) {
  auto* o = reinterpret_cast<Object*>(h);
  return h && objects().count(o) ? o : nullptr;
}

// From here on the table side owns the object and ends it with delete, so it must come from new.
HGDIOBJ register_object(Object* o) {
  objects().insert(o);
  return reinterpret_cast<HGDIOBJ>(o);
}

Font* default_font() { return static_cast<Font*>(stock().table[SYSTEM_FONT]); }

Bitmap* bitmap_from(HBITMAP h) { return object_as<Bitmap>(reinterpret_cast<HGDIOBJ>(h), Kind::Bitmap); }

// reported_bits is only the depth that GetObject tells the caller. The surface keeps 32-bit pixels
// whatever it says.
HBITMAP create_bitmap(Surface pixels, int reported_bits) {
  auto* b = new Bitmap;
  b->surface = std::move(pixels);
  b->bits = reported_bits;
  return reinterpret_cast<HBITMAP>(register_object(b));
}

void fill_device(const DeviceContext& dc, const RECT& r, std::uint32_t pixel, int rop2) {
  for_each_clip(dc, r, [&](const RECT& p) {
    const int n = p.right - p.left;
    for (int y = p.top; y < p.bottom; ++y) {
      std::uint32_t* row = dc.surface->row(y) + p.left;
      // R2_COPYPEN ignores what is already there, so the row can be filled at once. The other
      // modes need each old pixel.
      if (rop2 == R2_COPYPEN) {
        std::fill_n(row, n, pixel);
      } else {
        for (int i = 0; i < n; ++i) row[i] = apply_rop2(rop2, pixel, row[i]);
      }
    }
  });
}

bool brush_color(HBRUSH h, COLORREF* color) {
  auto v = reinterpret_cast<std::uintptr_t>(h);
  // A handle from 1 to 31 is a system colour index plus one, the form window classes use for a
  // background. COLOR_WINDOW + 1 is 6 and reads entry 5, white. This test comes first because such
  // a value is no object's address.
  if (v >= 1 && v <= kSysColors.size()) {
    *color = kSysColors[v - 1];
    return true;
  }
  Brush* b = object_as<Brush>(reinterpret_cast<HGDIOBJ>(h), Kind::Brush);
  // A null brush paints nothing, so it has no colour to give. On false, *color is left untouched.
  if (!b || b->style == BS_NULL) return false;
  *color = b->color;
  return true;
}

// Cuts the hole out of each rectangle, leaving up to four pieces that do not overlap: full-width
// bands above and below, then the left and right parts between them. (0, 0, 10, 10) less (3, 3, 6,
// 6) gives (0, 0, 10, 3), (0, 6, 10, 10), (0, 3, 3, 6) and (6, 3, 10, 6). A rectangle wholly
// inside the hole leaves nothing.
std::vector<RECT> subtract(const std::vector<RECT>& rects, const RECT& hole) {
  std::vector<RECT> out;
  out.reserve(rects.size() + 4);
  for (const RECT& r : rects) {
    RECT in;
    if (!intersect(r, hole, &in)) {
      out.push_back(r);
      continue;
    }
    if (r.top < in.top) out.push_back({r.left, r.top, r.right, in.top});
    if (in.bottom < r.bottom) out.push_back({r.left, in.bottom, r.right, r.bottom});
    if (r.left < in.left) out.push_back({r.left, in.top, in.left, in.bottom});
    if (in.right < r.right) out.push_back({in.right, in.top, r.right, in.bottom});
  }
  return out;
}

// Earlier rectangles stay whole and later ones lose what is already covered: (0, 0, 4, 4) and (2,
// 0, 6, 4) become (0, 0, 4, 4) and (4, 0, 6, 4). Without this, a pixel under two clip rectangles
// would be drawn twice, and an XOR mode would undo itself there.
std::vector<RECT> disjoint(const std::vector<RECT>& rects) {
  std::vector<RECT> out;
  for (const RECT& r : rects) {
    if (r.left >= r.right || r.top >= r.bottom) continue;
    std::vector<RECT> pieces{r};
    for (const RECT& o : out) pieces = subtract(pieces, o);
    out.insert(out.end(), pieces.begin(), pieces.end());
  }
  return out;
}

}  // namespace platform::gdi

namespace platform {

using namespace win;
using namespace platform::gdi;

// The surface is borrowed and must outlive the DC. `clip` is in surface coordinates, not shifted
// by origin, and is cut to the surface so that clipped drawing stays within its pixels. An empty
// list means nothing is visible, not that everything is.
HDC create_surface_dc(Surface* surface, POINT origin, std::vector<RECT> clip) {
  DeviceContext* dc = new_dc();
  dc->surface = surface;
  dc->origin = origin;
  RECT bounds{0, 0, surface ? surface->width : 0, surface ? surface->height : 0};
  std::vector<RECT> inside;
  for (const RECT& r : clip) {
    RECT part;
    if (intersect(r, bounds, &part)) inside.push_back(part);
  }
  dc->st.clip = disjoint(inside);
  return reinterpret_cast<HDC>(dc);
}

void destroy_surface_dc(HDC h) {
  DeviceContext* dc = dc_from(h);
  // Memory DCs are left alone here, just as DeleteDC refuses surface DCs, so each kind is ended
  // only by its own call.
  if (dc && !dc->memory) free_dc(dc);
}

}  // namespace platform

namespace win {

using namespace platform::gdi;

HDC CreateCompatibleDC(HDC) {
  DeviceContext* dc = new_dc();
  dc->memory = true;
  Bitmap* b = stock().one_pixel;
  // new_dc counted its references before this bitmap was put in the state, so it is counted here
  // to balance the release in free_dc.
  retain(b);
  dc->surface = &b->surface;
  dc->st.bitmap = b;
  // Drawing reaches a single pixel until SelectObject puts in a real bitmap and widens the clip.
  dc->st.clip.assign(1, RECT{0, 0, 1, 1});
  return reinterpret_cast<HDC>(dc);
}

BOOL DeleteDC(HDC h) {
  DeviceContext* dc = dc_from(h);
  if (!dc || !dc->memory) return FALSE;
  free_dc(dc);
  return TRUE;
}

int GetDeviceCaps(HDC h, int index) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return 0;
  const int w = dc->surface ? dc->surface->width : 0;
  const int ht = dc->surface ? dc->surface->height : 0;
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return w;
    case VERTRES: return ht;
    // 25.4 mm per inch over 96 pixels per inch is 254 / 960: 1920 pixels give 508 mm. The division
    // rounds down.
    case HORZSIZE: return w * 254 / 960;  // millimetres at 96 dpi
    case VERTSIZE: return ht * 254 / 960;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    default: return 0;
  }
}

int SaveDC(HDC h) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return 0;
  dc->saved.push_back(dc->st);
  // The saved copy points at the same objects, so they are counted again. This keeps them alive if
  // they are deselected and deleted before RestoreDC.
  retain_state(dc->st);
  // The depth of the stack after the push is also the 1-based level that RestoreDC accepts.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC h, int level) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return FALSE;
  const int n = static_cast<int>(dc->saved.size());
  // A negative level counts back from the newest state: with 3 saved, -1 gives 3 and -3 gives 1.
  // Zero gives a target below 1 and fails.
  const int target = level < 0 ? n + level + 1 : level;  // 1-based index of the state to restore
  if (target < 1 || target > n) return FALSE;
  // States above the target are dropped.
  while (static_cast<int>(dc->saved.size()) > target) {
    release_state(dc->saved.back());
    dc->saved.pop_back();
  }
  Bitmap* before = dc->st.bitmap;
  release_state(dc->st);
  dc->st = std::move(dc->saved.back());  // its references move with it
  dc->saved.pop_back();
  if (dc->memory && dc->st.bitmap) {
    if (before && before != dc->st.bitmap && before->selected_in == dc) before->selected_in = nullptr;
    // The surface pointer is not part of the saved state, so it has to follow the restored bitmap.
    dc->surface = &dc->st.bitmap->surface;
    dc->st.bitmap->selected_in = dc;
  }
  return TRUE;
}

HGDIOBJ GetStockObject(int i) {
  if (i < 0 || i >= static_cast<int>(stock().table.size())) return nullptr;
  return reinterpret_cast<HGDIOBJ>(stock().table[i]);
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
  DeviceContext* dc = dc_from(h);
  Object* o = object_from(obj);
  if (!dc || !o || o->deleted) return nullptr;
  Object* old = nullptr;
  switch (o->kind) {
    case Kind::Brush:
      old = dc->st.brush;
      dc->st.brush = static_cast<Brush*>(o);
      break;
    case Kind::Pen:
      old = dc->st.pen;
      dc->st.pen = static_cast<Pen*>(o);
      break;
    case Kind::Font:
      old = dc->st.font;
      dc->st.font = static_cast<Font*>(o);
      break;
    case Kind::Bitmap: {
      auto* b = static_cast<Bitmap*>(o);
      if (!dc->memory) return nullptr;
      // A bitmap can be selected into only one memory DC at a time. The shared stock bitmap is
      // exempt, or a second DC could not take it back.
      if (b->selected_in && b->selected_in != dc && !b->stock) return nullptr;
      old = dc->st.bitmap;
      // Cleared before set_memory_bitmap sets it again. In the other order, selecting the bitmap
      // that is already current would leave it marked as free.
      if (dc->st.bitmap && dc->st.bitmap->selected_in == dc) dc->st.bitmap->selected_in = nullptr;
      set_memory_bitmap(dc, b);
      break;
    }
  }
  // The new object is counted before the old one is released, so selecting the same object again
  // cannot drop its last reference in between.
  retain(o);
  HGDIOBJ result = reinterpret_cast<HGDIOBJ>(old);
  release(old);
  return result;
}

BOOL DeleteObject(HGDIOBJ h) {
  Object* o = object_from(h);
  if (!o || o->deleted) return FALSE;
  if (o->stock) return TRUE;
  // Still in use by a DC state: only marked, so that SelectObject and GetObject refuse it from now
  // on, and the last release frees it.
  if (o->refs > 0) {
    o->deleted = true;
    return TRUE;
  }
  objects().erase(o);
  delete o;
  return TRUE;
}

int GetObject(HGDIOBJ h, int size, LPVOID buffer) {
  Object* o = object_from(h);
  if (!o || o->deleted || size < 0) return 0;
  // Without a buffer, returns the size needed. A buffer that is too small gets nothing written and
  // gives 0, never a partial structure.
  auto give = [&](const auto& value) {
    const int n = static_cast<int>(sizeof value);
    if (!buffer) return n;
    if (size < n) return 0;
    std::memcpy(buffer, &value, sizeof value);
    return n;
  };
  switch (o->kind) {
    case Kind::Brush: {
      auto* b = static_cast<Brush*>(o);
      LOGBRUSH lb;
      lb.lbStyle = b->style;
      lb.lbColor = b->color;
      return give(lb);
    }
    case Kind::Pen: {
      auto* p = static_cast<Pen*>(o);
      LOGPEN lp;
      lp.lopnStyle = static_cast<UINT>(p->style);
      lp.lopnWidth.x = p->width;
      lp.lopnColor = p->color;
      return give(lp);
    }
    case Kind::Font: return give(static_cast<Font*>(o)->lf);
    case Kind::Bitmap: {
      auto* b = static_cast<Bitmap*>(o);
      BITMAP bm;
      bm.bmWidth = b->surface.width;
      bm.bmHeight = b->surface.height;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(b->bits);
      // Rows are reported rounded up to 16-bit words: 17 pixels at 1 bit give (17 + 15) / 16 * 2 =
      // 4 bytes.
      bm.bmWidthBytes = ((b->surface.width * b->bits + 15) / 16) * 2;
      // Points straight into the surface's vector, so it holds only while the bitmap exists and
      // its surface is not resized.
      bm.bmBits = b->dib_section ? b->surface.pixels.data() : nullptr;
      return give(bm);
    }
  }
  return 0;
}

DWORD GetObjectType(HGDIOBJ h) {
  // DCs are in their own table, so they are tried before the object lookup, which would not find
  // them.
  if (DeviceContext* dc = dc_from(reinterpret_cast<HDC>(h))) return dc->memory ? OBJ_MEMDC : OBJ_DC;
  Object* o = object_from(h);
  if (!o || o->deleted) return 0;
  switch (o->kind) {
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Pen: return OBJ_PEN;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
  }
  return 0;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  auto* p = new Pen;
  p->style = style;
  // A width of 0 or less means the thinnest pen, one pixel.
  p->width = width < 1 ? 1 : width;
  // Keeps the red, green and blue bytes and drops the top byte of the COLORREF.
  p->color = color & 0xFFFFFF;
  return reinterpret_cast<HPEN>(register_object(p));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* b = new Brush;
  b->color = color & 0xFFFFFF;
  return reinterpret_cast<HBRUSH>(register_object(b));
}

namespace {
// One attribute of a DC's state: the setter stores `value` when it is
// `valid` and gives the old one; both give `fail` for a bad handle.
template <typename T>
T set_state(HDC h, T DcState::*field, std::type_identity_t<T> value, bool valid, std::type_identity_t<T> fail) {
  DeviceContext* dc = dc_from(h);
  if (!dc || !valid) return fail;
  T old = dc->st.*field;
  dc->st.*field = value;
  return old;
}
// type_identity_t keeps `fail` out of template deduction, so T comes from the member pointer alone
// and a plain 0 converts to it.
template <typename T>
T get_state(HDC h, T DcState::*field, std::type_identity_t<T> fail) {
  DeviceContext* dc = dc_from(h);
  return dc ? dc->st.*field : fail;
}
}  // namespace

COLORREF SetTextColor(HDC h, COLORREF c) { return set_state(h, &DcState::text_color, c, true, CLR_INVALID); }
COLORREF GetTextColor(HDC h) { return get_state(h, &DcState::text_color, CLR_INVALID); }
COLORREF SetBkColor(HDC h, COLORREF c) { return set_state(h, &DcState::bk_color, c, true, CLR_INVALID); }

int SetBkMode(HDC h, int mode) {
  // 0 is neither of the two modes, so callers can tell a failure from a previous mode.
  return set_state(h, &DcState::bk_mode, mode, mode == TRANSPARENT || mode == OPAQUE, 0);
}
int GetBkMode(HDC h) { return get_state(h, &DcState::bk_mode, 0); }

int SetROP2(HDC h, int mode) { return set_state(h, &DcState::rop2, mode, mode >= R2_BLACK && mode <= R2_WHITE, 0); }
int GetROP2(HDC h) { return get_state(h, &DcState::rop2, 0); }

int SetStretchBltMode(HDC h, int mode) {
  return set_state(h, &DcState::stretch_mode, mode, mode >= BLACKONWHITE && mode <= HALFTONE, 0);
}
int GetStretchBltMode(HDC h) { return get_state(h, &DcState::stretch_mode, 0); }

namespace {
BOOL set_point(HDC h, POINT DcState::*field, int x, int y, bool offset, POINT* old) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return FALSE;
  POINT& p = dc->st.*field;
  // The old point is written before the change, for an offset as well as for a new position. `old`
  // may be null.
  if (old) *old = p;
  if (offset) {
    p.x += x;
    p.y += y;
  } else {
    p = {x, y};
  }
  return TRUE;
}
}  // namespace

BOOL SetViewportOrgEx(HDC h, int x, int y, POINT* old) {
  return set_point(h, &DcState::viewport_org, x, y, false, old);
}
BOOL OffsetViewportOrgEx(HDC h, int dx, int dy, POINT* old) {
  return set_point(h, &DcState::viewport_org, dx, dy, true, old);
}
BOOL SetWindowOrgEx(HDC h, int x, int y, POINT* old) {
  return set_point(h, &DcState::window_org, x, y, false, old);
}

// The clip list is kept in device coordinates, so moving an origin later does not move it.
// Intersecting can only shrink the list, and pieces that were disjoint stay so.
int IntersectClipRect(HDC h, int l, int t, int r, int b) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return ERROR;
  RECT d = logical_to_device_rect(*dc, l, t, r, b);
  std::vector<RECT> out;
  for (const RECT& c : dc->st.clip) {
    RECT part;
    if (intersect(c, d, &part)) out.push_back(part);
  }
  dc->st.clip = std::move(out);
  return region_kind(dc->st.clip);
}

int ExcludeClipRect(HDC h, int l, int t, int r, int b) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return ERROR;
  // subtract leaves non-overlapping pieces, so the list stays disjoint and needs no second pass.
  dc->st.clip = subtract(dc->st.clip, logical_to_device_rect(*dc, l, t, r, b));
  return region_kind(dc->st.clip);
}

int GetClipBox(HDC h, RECT* rect) {
  DeviceContext* dc = dc_from(h);
  if (!dc || !rect) return ERROR;
  RECT box{0, 0, 0, 0};
  bool first = true;
  for (const RECT& c : dc->st.clip) {
    if (first) {
      box = c;
      first = false;
    } else {
      box = {std::min(box.left, c.left), std::min(box.top, c.top), std::max(box.right, c.right),
             std::max(box.bottom, c.bottom)};
    }
  }
  // The box is gathered in device coordinates and shifted back by where logical (0, 0) lands. With
  // that at (10, 20), a box of (10, 20, 110, 70) is returned as (0, 0, 100, 50).
  POINT zero = to_device(*dc, 0, 0);
  // An empty clip keeps the box at all zeros instead of a shifted empty rectangle.
  if (!first) {
    box.left -= zero.x;
    box.right -= zero.x;
    box.top -= zero.y;
    box.bottom -= zero.y;
  }
  *rect = box;
  return region_kind(dc->st.clip);
}

BOOL PtVisible(HDC h, int x, int y) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return FALSE;
  POINT p = to_device(*dc, x, y);
  return visible(*dc, p.x, p.y) ? TRUE : FALSE;
}

DWORD GetSysColor(int index) {
  // The 0 for a bad index is also the value of black, so the result alone does not show a failure.
  if (index < 0 || index >= static_cast<int>(kSysColors.size())) return 0;
  return kSysColors[static_cast<std::size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= static_cast<int>(kSysColors.size())) return nullptr;
  // The brush is shared and lasts for the whole process. Each call with the same index gives the
  // same handle, and DeleteObject on it succeeds without freeing anything.
  return reinterpret_cast<HBRUSH>(stock().sys_brushes[static_cast<std::size_t>(index)]);
}

}  // namespace win
