// Cursors and icons: the standard shapes, cursors and icons made in code or
// named by a program's resource script, SetCursor with ShowCursor, and
// DrawIcon. The backend draws the pointer; the core only says which cursor
// belongs where.
#include "user/core/internal.h"

#include "common/resource_key.h"

#include <win/gdi.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

using namespace win;

namespace {

// One cursor or icon, owned by the table in Icons. Both kinds share this type, so the cursor
// functions also accept icon handles, and `cursor` only matters when GetIconInfo reports the kind.
struct IconObject {
  CursorImage image;
  bool shared = false;  // standard shapes and resources: never destroyed
  bool cursor = false;
};

// The first map owns the objects. The other three hold plain handles into it, and the objects they
// name are marked shared so that DestroyCursor leaves them in place. The last three fields record
// what apply_cursor last gave the backend.
struct Icons {
  std::unordered_map<HICON, std::unique_ptr<IconObject>> objects;
  std::map<int, HICON> standard_cursors;
  std::map<int, HICON> standard_icons;
  std::map<std::pair<HINSTANCE, std::string>, HICON> resources;  // key: instance, name ("#n" for numbers)
  NativeId shown_on = 0;
  HCURSOR shown = nullptr;
  bool shown_hidden = false;
};

Icons& icon_table() {
  static Icons icons;
  return icons;
}

// The handle is the object's own heap address, so it stays valid when the table rehashes. It has
// to be read before the move empties `obj`.
HICON add(std::unique_ptr<IconObject> obj) {
  HICON h = reinterpret_cast<HICON>(obj.get());
  icon_table().objects[h] = std::move(obj);
  return h;
}

// The handle is only compared as a key and not dereferenced, so null or a handle already destroyed
// gives null instead of a bad read.
IconObject* lookup(HICON h) {
  auto it = icon_table().objects.find(h);
  return it == icon_table().objects.end() ? nullptr : it->second.get();
}

// A resource of `instance` by name, else the first other instance's of that
// name (a program that passes a null or another instance still finds its own).
HICON find_resource(HINSTANCE instance, LPCSTR name) {
  // registry_key turns a name or a number into one string form, so a lookup here matches what
  // RegisterCursorResource stored.
  std::string key = registry_key(name);
  auto& res = icon_table().resources;
  auto it = res.find({instance, key});
  if (it != res.end()) return it->second;
  // The map is sorted by instance first, so entries with the same name are not adjacent and the
  // fallback has to walk them all.
  for (auto& [k, h] : res)
    if (k.second == key) return h;
  return nullptr;
}

constexpr std::uint32_t kClear = 0x00000000;

// Adds full alpha, since a COLORREF has none. Without it the pixel would count as transparent in
// DrawIcon and GetIconInfo.
std::uint32_t argb(COLORREF c) { return 0xFF000000u | colorref_to_pixel(c); }

// The standard message icons, drawn once at 32 x 32 in the classic manner:
// a red disc with a white cross, a yellow triangle with a black mark, a
// white balloon with a blue question mark, a white balloon with a blue "i".
CursorImage draw_standard_icon(int id) {
  CursorImage img;
  img.standard = id;
  img.width = img.height = 32;
  img.argb.assign(32 * 32, kClear);
  // Clips to the 32 x 32 image, so the shapes below may run over the edge without writing outside
  // the array.
  auto px = [&](int x, int y, std::uint32_t c) {
    if (x >= 0 && y >= 0 && x < 32 && y < 32) img.argb[static_cast<std::size_t>(y * 32 + x)] = c;
  };
  // Tests each pixel at its centre, hence the 0.5. Drawing a radius 15 disc in black and then
  // radius 14 in colour leaves a thin black outline.
  auto disc = [&](double cx, double cy, double r, std::uint32_t c) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) px(x, y, c);
  };
  auto box = [&](int x0, int y0, int x1, int y1, std::uint32_t c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) px(x, y, c);
  };
  const std::uint32_t black = argb(RGB(0, 0, 0)), white = argb(RGB(255, 255, 255));
  const std::uint32_t blue = argb(RGB(0, 0, 255)), red = argb(RGB(255, 0, 0));
  const std::uint32_t yellow = argb(RGB(255, 255, 0));
  switch (id) {
    case 32513: {  // IDI_HAND
      disc(16, 16, 15, black);
      disc(16, 16, 14, red);
      // Two diagonals through the centre, each widened to three pixels per row by `t`.
      for (int i = -6; i <= 6; ++i)
        for (int t = -1; t <= 1; ++t) {
          px(16 + i + t, 16 + i, white);
          px(16 + i + t, 16 - i, white);
        }
      break;
    }
    case 32515: {  // IDI_EXCLAMATION
      for (int y = 2; y < 30; ++y) {
        // The half width grows from 0 at row 2 to 13.5 at row 29. At row 16 it is 7: black covers
        // distances up to 8 (16 pixels) and yellow up to 6.5 (14 pixels), which leaves one black
        // pixel on each side. Row 29 gets no yellow and forms the base line.
        double half = (y - 2) * 14.0 / 28.0;
        for (int x = 0; x < 32; ++x) {
          double d = std::fabs(x + 0.5 - 16);
          if (d <= half + 1) px(x, y, black);
          if (d <= half - 0.5 && y < 29) px(x, y, yellow);
        }
      }
      box(15, 10, 18, 21, black);
      box(15, 23, 18, 26, black);
      break;
    }
    case 32514:    // IDI_QUESTION
    case 32516: {  // IDI_ASTERISK
      disc(16, 15, 14, black);
      disc(16, 15, 13, white);
      // The balloon's tail: rows 25 to 29 shrink from five pixels to one against a fixed right
      // edge at 13. The last step, k = 5, is an empty box.
      for (int k = 0; k < 6; ++k) box(8 + k, 25 + k, 13, 26 + k, white);
      if (id == 32516) {
        box(14, 7, 18, 11, blue);
        box(14, 13, 18, 24, blue);
        box(12, 22, 20, 24, blue);
      } else {
        box(11, 8, 21, 10, blue);
        box(19, 8, 22, 15, blue);
        box(15, 14, 20, 16, blue);
        box(15, 14, 17, 19, blue);
        box(11, 10, 14, 12, blue);
        box(15, 21, 17, 24, blue);
      }
      break;
    }
    default: {  // IDI_APPLICATION, IDI_WINLOGO: a small window
      box(3, 5, 29, 27, black);
      box(4, 6, 28, 26, white);
      box(4, 6, 28, 10, argb(RGB(0, 0, 128)));
      break;
    }
  }
  return img;
}

bool is_standard_cursor(int id) {
  switch (id) {
    case 32512: case 32513: case 32514: case 32515: case 32516: case 32640: case 32641:
    case 32642: case 32643: case 32644: case 32645: case 32646: case 32648: case 32649:
    case 32650: case 32651:
      return true;
  }
  return false;
}

}  // namespace

// Standard cursors carry their id and a nominal size but no pixels; the backend receives the id in
// `image.standard`. Each id is made once, so repeated loads return the same handle. An unknown id
// gives null, which lets LoadCursor go on to the resources.
HCURSOR standard_cursor(int id) {
  if (!is_standard_cursor(id)) return nullptr;
  auto& map = icon_table().standard_cursors;
  auto it = map.find(id);
  if (it != map.end()) return it->second;
  auto obj = std::make_unique<IconObject>();
  obj->image.standard = id;
  obj->image.width = obj->image.height = 32;
  obj->shared = true;
  obj->cursor = true;
  HCURSOR h = add(std::move(obj));
  map[id] = h;
  return h;
}

// Sends the pointer image to the backend only when the window under the pointer, the cursor or its
// hidden state has changed, so repeated SetCursor calls during mouse movement cost little.
void apply_cursor() {
  UserState& s = user_state();
  Icons& ic = icon_table();
  bool hidden = s.cursor_count < 0;
  if (ic.shown_on == s.pointer_native && ic.shown == s.cursor && ic.shown_hidden == hidden) return;
  ic.shown_on = s.pointer_native;
  ic.shown = s.cursor;
  ic.shown_hidden = hidden;
  // With no window under the pointer there is nowhere to send the image. The state was recorded
  // above, so entering a window later differs in `shown_on` and triggers the send.
  if (s.pointer_native == 0) return;
  IconObject* obj = lookup(s.cursor);
  CursorImage none;  // standard 0 with no pixels: no pointer shown
  backend().set_cursor(s.pointer_native, (obj && !hidden) ? obj->image : none);
}

// Forgets what was shown so that the next apply_cursor over a window sends the image again. The
// objects and their handles stay in the table.
void reset_cursors() {
  Icons& ic = icon_table();
  ic.shown_on = 0;
  ic.shown = nullptr;
}

const CursorImage* icon_image(HICON icon) {
  IconObject* obj = lookup(icon);
  return obj ? &obj->image : nullptr;
}

}  // namespace platform

// == Public API =====================================================================
namespace win {

using namespace platform;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr) return nullptr;
  // Only a null instance with a numeric name means a standard shape. A number that is not a
  // standard id falls through to the program's own resources.
  if (instance == nullptr && IS_INTRESOURCE(name))
    if (HCURSOR standard = standard_cursor(static_cast<int>(reinterpret_cast<UINT_PTR>(name))))
      return standard;
  return find_resource(instance, name);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr) return nullptr;
  // A string name becomes id 0, which lies below the standard range and so goes to the resource
  // lookup.
  int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<UINT_PTR>(name)) : 0;
  if (instance != nullptr || id < 32512 || id > 32517) return find_resource(instance, name);
  auto& map = icon_table().standard_icons;
  auto it = map.find(id);
  if (it != map.end()) return it->second;
  auto obj = std::make_unique<IconObject>();
  obj->image = draw_standard_icon(id);
  obj->shared = true;
  HICON h = add(std::move(obj));
  map[id] = h;
  return h;
}

// Makes an existing object findable by name. Marking it shared means a later DestroyCursor will
// not free it, so the table entry cannot be left pointing at a dead object. Registering the same
// instance and name again replaces the entry.
BOOL RegisterCursorResource(HINSTANCE instance, LPCSTR name, HCURSOR cursor) {
  IconObject* obj = lookup(cursor);
  if (name == nullptr || obj == nullptr) return FALSE;
  obj->shared = true;
  icon_table().resources[{instance, registry_key(name)}] = cursor;
  return TRUE;
}

BOOL RegisterIconResource(HINSTANCE instance, LPCSTR name, HICON icon) {
  return RegisterCursorResource(instance, name, icon);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = user_state().cursor;
  // An unknown handle leaves the current cursor alone. Null is accepted and shows no pointer.
  if (cursor != nullptr && lookup(cursor) == nullptr) return old;
  user_state().cursor = cursor;
  apply_cursor();
  return old;
}

HCURSOR GetCursor() { return user_state().cursor; }

// Calls are counted, and the pointer is hidden while the count is below zero. From 0, two hides
// give -2, so one show (-1) still leaves it hidden and a second one brings it back.
int ShowCursor(BOOL show) {
  user_state().cursor_count += show ? 1 : -1;
  apply_cursor();
  return user_state().cursor_count;
}

HCURSOR CreateCursor(HINSTANCE, int hot_x, int hot_y, int width, int height,
                     const void* and_plane, const void* xor_plane) {
  if (width <= 0 || height <= 0 || width > 256 || height > 256 || and_plane == nullptr ||
      xor_plane == nullptr)
    return nullptr;
  auto obj = std::make_unique<IconObject>();
  obj->cursor = true;
  CursorImage& img = obj->image;
  img.width = width;
  img.height = height;
  // The hotspot is forced inside the image: 40 on a cursor 32 wide becomes 31.
  img.hotspot = POINT{std::clamp(hot_x, 0, width - 1), std::clamp(hot_y, 0, height - 1)};
  img.argb.resize(static_cast<std::size_t>(width * height));
  // A width of 16 gives 2 bytes per row and a width of 17 gives 4.
  int stride = ((width + 15) / 16) * 2;  // rows are word-aligned
  auto bit = [&](const void* plane, int x, int y) {
    auto* p = static_cast<const BYTE*>(plane);
    // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 shifted right by 5.
    return (p[y * stride + x / 8] >> (7 - x % 8)) & 1;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int a = bit(and_plane, x, y), xo = bit(xor_plane, x, y);
      // AND 1 with XOR 0 is transparent, AND 0 with XOR 0 is black and AND 0 with XOR 1 is white.
      std::uint32_t c = a ? (xo ? 0xFF000000u : 0x00000000u)  // inverted shows as black
                          : (xo ? 0xFFFFFFFFu : 0xFF000000u);
      img.argb[static_cast<std::size_t>(y * width + x)] = c;
    }
  return add(std::move(obj));
}

// Reads a bitmap as top-down 32-bit pixels; false when it is no bitmap.
static bool read_pixels(HBITMAP bm, int& w, int& h, std::vector<std::uint32_t>& out) {
  BITMAP info;
  // The height limit is twice the width limit because a monochrome mask holds two images, one
  // above the other.
  if (bm == nullptr || GetObject(bm, sizeof info, &info) == 0 || info.bmWidth <= 0 ||
      info.bmHeight <= 0 || info.bmWidth > 512 || info.bmHeight > 1024)
    return false;
  w = info.bmWidth;
  h = info.bmHeight;
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = w;
  // A negative height asks GetDIBits for the top row first, the order in which the icon pixels are
  // stored.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  out.assign(static_cast<std::size_t>(w * h), 0);
  HDC dc = GetDC(nullptr);
  int lines = GetDIBits(dc, bm, 0, static_cast<UINT>(h), out.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  return lines == h;
}

// Builds an icon from copies of the bitmaps' pixels, so the caller still owns both bitmaps. At
// least one of them must be readable.
HICON CreateIconIndirect(const ICONINFO* info) {
  if (info == nullptr) return nullptr;
  int mw = 0, mh = 0, cw = 0, ch = 0;
  std::vector<std::uint32_t> mask, color;
  bool have_mask = read_pixels(info->hbmMask, mw, mh, mask);
  bool have_color = read_pixels(info->hbmColor, cw, ch, color);
  if (!have_mask && !have_color) return nullptr;
  auto obj = std::make_unique<IconObject>();
  obj->cursor = !info->fIcon;
  CursorImage& img = obj->image;
  if (have_color) {
    img.width = cw;
    img.height = ch;
    bool alpha = false;
    // One pixel with a nonzero top byte marks the whole bitmap as having alpha. Its alpha is then
    // used and the mask ignored. Otherwise every pixel starts opaque and white mask bits make it
    // transparent.
    for (std::uint32_t p : color) alpha |= (p >> 24) != 0;
    img.argb.resize(color.size());
    for (std::size_t i = 0; i < color.size(); ++i) {
      std::uint32_t p = color[i];
      std::uint32_t a = alpha ? (p & 0xFF000000u) : 0xFF000000u;
      if (have_mask && !alpha) {
        int x = static_cast<int>(i) % cw, y = static_cast<int>(i) / cw;
        // The mask may be smaller than the colour bitmap; pixels beyond it stay opaque.
        if (x < mw && y < mh && (mask[static_cast<std::size_t>(y * mw + x)] & 0xFFFFFF)) a = 0;
      }
      img.argb[i] = a | (p & 0xFFFFFF);
    }
  } else {
    // Monochrome: the AND mask above the XOR mask in one bitmap twice as high.
    img.width = mw;
    // A 32 x 64 mask gives a 32 x 32 image, with row y of the AND part paired with row y + 32 of
    // the XOR part.
    img.height = mh / 2;
    img.argb.resize(static_cast<std::size_t>(img.width * img.height));
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < mw; ++x) {
        bool a = (mask[static_cast<std::size_t>(y * mw + x)] & 0xFFFFFF) != 0;
        bool xo = (mask[static_cast<std::size_t>((y + img.height) * mw + x)] & 0xFFFFFF) != 0;
        img.argb[static_cast<std::size_t>(y * mw + x)] =
            a ? (xo ? 0xFF000000u : 0u) : (xo ? 0xFFFFFFFFu : 0xFF000000u);
      }
  }
  // Icons take their centre as hotspot whatever the caller passed, so (16, 16) for 32 x 32.
  // Cursors use the given point.
  img.hotspot = POINT{static_cast<LONG>(info->fIcon ? img.width / 2 : info->xHotspot),
                      static_cast<LONG>(info->fIcon ? img.height / 2 : info->yHotspot)};
  return add(std::move(obj));
}

// Returns two new bitmaps that the caller must delete. The mask is rebuilt from the alpha: a pixel
// below half opacity sets its bit, meaning transparent.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  IconObject* obj = lookup(icon);
  if (obj == nullptr || info == nullptr) return FALSE;
  const CursorImage& img = obj->image;
  if (img.width <= 0 || img.height <= 0) return FALSE;
  const int row_bytes = ((img.width + 15) / 16) * 2;  // mask rows are whole words
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(row_bytes * img.height), 0);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if ((img.argb[static_cast<std::size_t>(y * img.width + x)] >> 24) < 0x80)
        mask[static_cast<std::size_t>(y * row_bytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  info->fIcon = obj->cursor ? FALSE : TRUE;
  info->xHotspot = static_cast<DWORD>(img.hotspot.x);
  info->yHotspot = static_cast<DWORD>(img.hotspot.y);
  info->hbmColor = CreateBitmap(img.width, img.height, 1, 32, img.argb.data());
  info->hbmMask = CreateBitmap(img.width, img.height, 1, 1, mask.data());
  if (info->hbmColor && info->hbmMask) return TRUE;
  // Either bitmap may have been created, so the one that exists is freed and both fields are
  // cleared; a failed call hands the caller nothing to delete.
  if (info->hbmColor) DeleteObject(info->hbmColor);
  if (info->hbmMask) DeleteObject(info->hbmMask);
  info->hbmColor = info->hbmMask = nullptr;
  return FALSE;
}

BOOL DestroyCursor(HCURSOR cursor) {
  IconObject* obj = lookup(cursor);
  // A shared object reports success without being freed; an unknown handle reports failure.
  if (obj == nullptr || obj->shared) return obj != nullptr;
  // The current cursor is cleared before the object goes, so the input state does not keep a
  // handle to freed memory.
  if (user_state().cursor == cursor) user_state().cursor = nullptr;
  icon_table().objects.erase(cursor);
  return TRUE;
}

BOOL DestroyIcon(HICON icon) { return DestroyCursor(icon); }

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  IconObject* obj = lookup(icon);
  if (obj == nullptr || dc == nullptr) return FALSE;
  const CursorImage& img = obj->image;
  for (int j = 0; j < img.height; ++j)
    for (int i = 0; i < img.width; ++i) {
      std::uint32_t p = img.argb[static_cast<std::size_t>(j * img.width + i)];
      // Pixels are either skipped or drawn solid, split at half opacity; nothing is blended with
      // the background.
      if ((p >> 24) < 0x80) continue;
      SetPixel(dc, x + i, y + j, pixel_to_colorref(p & 0xFFFFFF));
    }
  return TRUE;
}

}  // namespace win
