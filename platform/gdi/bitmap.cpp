// Bitmaps: creation (plain, compatible, DIB sections), DIB transfers
// (GetDIBits, SetDIBits, StretchDIBits), loading .bmp
// files with LoadImage, and the bitmap helpers of bitmap.h.
//
// Every bitmap is stored as 32-bit pixels; a "1-bit" bitmap holds only black
// and white and says 1 bit per pixel, so blits convert to and from it the
// classic way. DIB input is decoded by the BMP codec, so a caller's header
// gets the same checks as a file's.
#include "gdi/bitmap.h"

#include "files/paths.h"
#include "gdi/bmp.h"
#include "gdi/dc.h"
#include "gdi/png.h"

#include <win/system.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace platform {
namespace {

using namespace win;
using namespace platform::gdi;

// Turns caller-supplied pixels and picture files into bitmap handles and copies pixels back out.
// DIB input to SetDIBits and StretchDIBits is first repacked by decode_caller_dib into one
// contiguous block for load_dib, while CreateBitmap unpacks its simpler rows itself. LoadImage
// maps the path, then either calls the installed icon loader or loads a BMP, scales it, reduces it
// to black and white if asked, and wraps it in a handle. Its outcome goes into a per-thread error
// kind and message, which a later successful load clears.
thread_local ImageLoadError t_error_kind = ImageLoadError::none;
thread_local std::string t_error;
// One loader for the whole process, unlike the per-thread error state above. It is read without a
// lock, so install it before other threads load icons.
IconLoader g_icon_loader = nullptr;

// Takes long long so that callers can pass a negated height without overflow. Both sides are
// capped before the product is compared, so the multiplication works on bounded values.
bool valid_size(long long w, long long h) {
  return w > 0 && h > 0 && w <= kMaxBmpSide && h <= kMaxBmpSide &&
         static_cast<unsigned long long>(w * h) <= kMaxBmpPixels;
}

// `bits` is only the depth the bitmap reports; the surface has the same layout for each depth.
// Returns null when the surface cannot be sized.
HBITMAP blank(int w, int h, int bits) {
  Surface s;
  if (!s.resize(w, h)) return nullptr;
  return gdi::create_bitmap(std::move(s), bits);
}

// Weighted brightness with weights 30, 59 and 11 out of 100, cut at 128. Pure green gives 255 * 59
// / 100 = 150 and turns white; pure red gives 76 and turns black.
std::uint32_t mono_of(std::uint32_t p) {
  const int l = (static_cast<int>((p >> 16) & 0xFF) * 30 + static_cast<int>((p >> 8) & 0xFF) * 59 +
                 static_cast<int>(p & 0xFF) * 11) / 100;
  return l >= 128 ? 0xFFFFFFu : 0u;
}

// Bytes of masks and colours after the header. Deeper DIBs may carry an
// optional table of biClrUsed colours too.
std::size_t colour_table_bytes(const BITMAPINFOHEADER& h) {
  // Up to 8 bits, a count of zero stands for the full table: 4-bit pixels with biClrUsed 0 give 16
  // * 4 = 64 bytes. The caller bounds biClrUsed first, which keeps this product small.
  std::size_t n = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) * 4u : h.biClrUsed * 4u;
  // A 40-byte header is followed by three 4-byte masks; longer headers hold the masks inside
  // biSize, so nothing is added for them.
  if (h.biCompression == BI_BITFIELDS && h.biSize == 40) n += 12;
  return n;
}

// Decodes a caller's DIB (header, colour table, separate pixel bits) with
// `rows` rows, whatever the header's height says.
ImageResult decode_caller_dib(const BITMAPINFO* info, LPCVOID bits, UINT rows, UINT usage) {
  if (!info || !bits) return ImageResult::fail("no bitmap header or bits");
  if (usage != DIB_RGB_COLORS) return ImageResult::fail("palette-index colour tables are not supported");
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < 40 || h.biSize > 124) return ImageResult::fail("unsupported bitmap header");
  if (h.biBitCount == 0 || h.biBitCount > 32 || h.biWidth <= 0 || rows == 0)
    return ImageResult::fail("bad bitmap header");
  // A count beyond what any depth uses is refused before its table is read.
  if (h.biClrUsed > 256) return ImageResult::fail("colour table of " + std::to_string(h.biClrUsed) + " entries");
  // The table size depends on biBitCount and biClrUsed, so both must have passed the checks above
  // before this call.
  const std::size_t table = colour_table_bytes(h);
  // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, and (240 + 31) / 32 * 4 = 32
  // bytes.
  const std::uint64_t stride = (static_cast<std::uint64_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
  std::uint64_t data = stride * rows;
  // Compressed rows have no fixed length, so the header's byte count is used. If it is zero no
  // pixel data is copied, and the decoder then fails for want of an end mark.
  if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) data = h.biSizeImage;
  // Computed in 64 bits and checked before the allocation, so a huge width or row count is refused
  // here.
  if (data > kMaxBmpPixels * 4 + 4096) return ImageResult::fail("bitmap bits too large");
  std::vector<std::uint8_t> packed(h.biSize + table + data);
  // Header and table are copied in one piece, so the caller's colour table must start exactly
  // biSize bytes after `info`.
  std::memcpy(packed.data(), info, h.biSize + table);
  std::memcpy(packed.data() + h.biSize + table, bits, data);
  // Keeps the sign, which gives the row order, but replaces the magnitude by `rows`. A header of
  // height -100 passed with 10 rows becomes -10, so the decoder asks for just the rows that were
  // copied.
  const LONG height = h.biHeight < 0 ? -static_cast<LONG>(rows) : static_cast<LONG>(rows);
  // Byte 8 is where biHeight lies in the header. The packed copy is patched; the caller's header
  // stays as it was.
  std::memcpy(packed.data() + 8, &height, 4);
  return load_dib(packed);
}

// Sets the per-thread kind and message together with the Win32 last error, so the ways of asking
// what failed agree.
void set_error(ImageLoadError kind, std::string message, DWORD code) {
  t_error_kind = kind;
  t_error = std::move(message);
  SetLastError(code);
}

// A file that did not load: missing, unreadable, or not what it should be.
void set_file_error(const std::string& path, std::string message) {
  // The cause is worked out by probing the path after the failure, in this order: a missing file,
  // then one that cannot be read or is not a regular file such as a directory, and what remains
  // counts as bad content.
  if (::access(path.c_str(), F_OK) != 0) {
    set_error(ImageLoadError::not_found, std::move(message), ERROR_FILE_NOT_FOUND);
  } else if (::access(path.c_str(), R_OK) != 0 || !std::filesystem::is_regular_file(path)) {
    set_error(ImageLoadError::unreadable, std::move(message), ERROR_ACCESS_DENIED);
  } else {
    set_error(ImageLoadError::invalid, std::move(message), ERROR_INVALID_PARAMETER);
  }
}

}  // namespace

HBITMAP bitmap_from_surface(Surface pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
  return gdi::create_bitmap(std::move(pixels), 32);
}

Surface* bitmap_surface(HBITMAP h) {
  Bitmap* b = bitmap_from(h);
  return b ? &b->surface : nullptr;
}

// Returns a copy when the size does not change and an empty surface when the target or the source
// size is unusable, so callers test the width of the result.
Surface scale_surface(const Surface& src, int cx, int cy) {
  const int w = cx > 0 ? cx : src.width, h = cy > 0 ? cy : src.height;
  if (w == src.width && h == src.height) return src;
  Surface out;
  if (!valid_size(w, h) || src.width <= 0 || src.height <= 0) return out;
  if (!out.resize(w, h)) return out;
  // The temporary DC draws straight into `out`, so it has to be destroyed before `out` is
  // returned.
  HDC dc = create_surface_dc(&out, POINT{0, 0}, {RECT{0, 0, w, h}});
  BlitSource s{&src, RECT{0, 0, src.width, src.height}, false, 0xFFFFFF};
  blit(*dc_from(dc), RECT{0, 0, w, h}, &s, SRCCOPY, HALFTONE);
  destroy_surface_dc(dc);
  return out;
}

ImageLoadError last_image_error_kind() { return t_error_kind; }
// The pointer goes into this thread's message string and holds until the next LoadImage on the
// same thread changes that string.
const char* last_image_error() { return t_error.c_str(); }

void set_icon_loader(IconLoader loader) { g_icon_loader = loader; }

}  // namespace platform

namespace win {

using namespace platform;
using namespace platform::gdi;

HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bpp, LPCVOID bits) {
  // A zero side is not an error: it yields a 1 x 1 monochrome bitmap. This must precede
  // valid_size, which refuses zero.
  if (w == 0 || h == 0) return blank(1, 1, 1);
  if (!valid_size(w, h) || planes != 1) return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  HBITMAP hb = blank(w, h, static_cast<int>(bpp));
  if (!bits) return hb;
  Surface& s = bitmap_from(hb)->surface;
  // These rows are padded to 2 bytes, unlike the 4 bytes of a DIB: 3 pixels of 24 bits are 72
  // bits, and (72 + 15) / 16 * 2 = 10 bytes.
  const std::size_t stride = (static_cast<std::size_t>(w) * bpp + 15) / 16 * 2;  // rows word-aligned
  const auto* src = static_cast<const std::uint8_t*>(bits);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* r = src + stride * static_cast<std::size_t>(y);
    std::uint32_t* o = s.row(y);
    for (int x = 0; x < w; ++x) {
      switch (bpp) {
        // The highest bit of each byte is the leftmost pixel.
        case 1: o[x] = (r[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0; break;
        // The high nibble is the left pixel. Multiplying by 0x111111 copies the nibble into all
        // six hex digits, so 0xF becomes 0xFFFFFF.
        case 4: o[x] = ((r[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF) * 0x111111; break;  // grey levels
        case 8: o[x] = r[x] * 0x010101u; break;
        case 16: {
          const std::uint32_t v = static_cast<std::uint32_t>(r[2 * x] | (r[2 * x + 1] << 8));
          // Five bits per channel with red on top, stretched so that 31 becomes 255: 0x7C00 turns
          // into 0xFF0000.
          o[x] = (((v >> 10) & 0x1F) * 255 / 31) << 16 | (((v >> 5) & 0x1F) * 255 / 31) << 8 | ((v & 0x1F) * 255 / 31);
          break;
        }
        case 24: o[x] = static_cast<std::uint32_t>(r[3 * x + 2] << 16 | r[3 * x + 1] << 8 | r[3 * x]); break;
        // The fourth byte of each pixel is dropped, leaving the top byte of the stored pixel zero.
        case 32: o[x] = static_cast<std::uint32_t>(r[4 * x + 2] << 16 | r[4 * x + 1] << 8 | r[4 * x]); break;
      }
    }
  }
  return hb;
}

HBITMAP CreateCompatibleBitmap(HDC h, int w, int ht) {
  // No DC means the screen's.
  DeviceContext* dc = h ? dc_from(h) : nullptr;
  if (h && !dc) return nullptr;
  if (w == 0 || ht == 0) return blank(1, 1, 1);
  if (!valid_size(w, ht)) return nullptr;
  // A memory DC holding a real 1-bit bitmap gets 1-bit bitmaps; everything
  // else, the screen and the fresh memory DC included, gets 32-bit ones.
  const bool mono = dc && dc->memory && dc->st.bitmap && dc->st.bitmap->bits == 1 && !dc->st.bitmap->stock;
  return blank(w, ht, mono ? 1 : 32);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // The caller gets a pointer to the surface's own pixels, so the requested layout must equal the
  // stored one: 32 bits, uncompressed, top row first, which a negative height means.
  if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biHeight >= 0 || h.biPlanes != 1) return nullptr;
  // The height is widened before it is negated, because the lowest LONG has no positive
  // counterpart in its own type.
  if (!valid_size(h.biWidth, -static_cast<long long>(h.biHeight))) return nullptr;
  HBITMAP hb = blank(h.biWidth, -h.biHeight, 32);
  Bitmap* b = bitmap_from(hb);
  b->dib_section = true;
  // Points into the bitmap's storage, so writes through it change the bitmap at once. Whatever
  // reallocates that storage would leave the caller's pointer dangling.
  if (bits) *bits = b->surface.pixels.data();
  return hb;
}

BOOL SaveBitmapToPng(HBITMAP hb, LPCSTR path) {
  Bitmap* b = bitmap_from(hb);
  if (!b || !path || b->surface.pixels.empty()) return FALSE;
  return write_png(path, b->surface) ? TRUE : FALSE;
}

int GetDIBits(HDC, HBITMAP hb, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  Bitmap* b = bitmap_from(hb);
  if (!b || !info || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  const Surface& s = b->surface;
  // Without a buffer this is a size query: the header is filled in for the whole bitmap. A depth
  // the caller has already set is kept and used for biSizeImage.
  if (!bits) {
    if (h.biBitCount == 0) h.biBitCount = 32;
    h.biWidth = s.width;
    h.biHeight = s.height;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>((static_cast<std::uint64_t>(s.width) * h.biBitCount + 31) / 32 * 4 * s.height);
    return s.height;
  }
  if (h.biBitCount != 24 && h.biBitCount != 32) return 0;
  // Tested before the subtraction below, which is unsigned and would wrap for a start past the
  // last row.
  if (h.biWidth <= 0 || start >= static_cast<UINT>(s.height)) return 0;
  const UINT n = std::min<UINT>(lines, static_cast<UINT>(s.height) - start);
  const int bytes = h.biBitCount / 8;
  const std::size_t stride = (static_cast<std::size_t>(h.biWidth) * bytes + 3) / 4 * 4;
  const int w = std::min<int>(h.biWidth, s.width);
  auto* out = static_cast<std::uint8_t*>(bits);
  for (UINT k = 0; k < n; ++k) {
    // Scan lines count from the bottom unless biHeight is negative. With 10 rows and start 2, the
    // first line copied is row 7 bottom-up or row 2 top-down.
    const int y = h.biHeight < 0 ? static_cast<int>(start + k) : s.height - 1 - static_cast<int>(start + k);
    std::uint8_t* o = out + stride * k;
    // Clears the row padding, the columns beyond the bitmap's width when the caller's rows are
    // wider, and the unused fourth byte at 32 bits.
    std::memset(o, 0, stride);
    const std::uint32_t* r = s.row(y);
    for (int x = 0; x < w; ++x) {
      o[bytes * x] = static_cast<std::uint8_t>(r[x]);
      o[bytes * x + 1] = static_cast<std::uint8_t>(r[x] >> 8);
      o[bytes * x + 2] = static_cast<std::uint8_t>(r[x] >> 16);
    }
  }
  return static_cast<int>(n);
}

int SetDIBits(HDC, HBITMAP hb, UINT start, UINT lines, LPCVOID bits, const BITMAPINFO* info, UINT usage) {
  Bitmap* b = bitmap_from(hb);
  if (!b || lines == 0) return 0;
  // Decoded with `lines` as the height, so `bits` must hold that many rows whatever biHeight says.
  ImageResult r = decode_caller_dib(info, bits, lines, usage);
  if (!r) return 0;
  Surface& s = b->surface;
  const Surface& src = r.image->pixels;
  const bool top_down = info->bmiHeader.biHeight < 0;
  int done = 0;
  for (int k = 0; k < src.height; ++k) {
    // src is top row first; for a bottom-up DIB its last row is scan line `start`.
    const long long scan = top_down ? static_cast<long long>(start) + k : static_cast<long long>(start) + (src.height - 1 - k);
    const long long y = top_down ? scan : s.height - 1 - scan;
    // Lines outside the bitmap are skipped and not counted in the result.
    if (y < 0 || y >= s.height) continue;
    const int w = std::min(src.width, s.width);
    std::uint32_t* o = s.row(static_cast<int>(y));
    for (int x = 0; x < w; ++x) o[x] = b->bits == 1 ? mono_of(src.row(k)[x]) : src.row(k)[x];
    ++done;
  }
  return done;
}

int StretchDIBits(HDC h, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs, LPCVOID bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  DeviceContext* dc = dc_from(h);
  if (!dc || !info || wd < 0 || hd < 0 || ws < 0 || hs < 0) return 0;
  const LONG height = info->bmiHeader.biHeight;
  // Widened before negation for the lowest LONG. All rows of the DIB are decoded even when the
  // source rectangle covers a few of them.
  const UINT rows = static_cast<UINT>(height < 0 ? -static_cast<long long>(height) : height);
  ImageResult r = decode_caller_dib(info, bits, rows, usage);
  if (!r) return 0;
  const Surface& src = r.image->pixels;
  // For a bottom-up DIB the source rectangle is measured from the bottom.
  const int top = height < 0 ? ys : src.height - ys - hs;
  // With 100 bottom-up rows, ys 10 and hs 20, top is 100 - 10 - 20 = 70, so rows 70 to 89 of the
  // decoded image are used.
  BlitSource s{&src, RECT{xs, top, xs + ws, top + hs}, false, 0xFFFFFF};
  blit(*dc, to_device(*dc, RECT{xd, yd, xd + wd, yd + hd}), &s, rop, dc->st.stretch_mode);
  // Reports the DIB's full row count, not the number of rows drawn.
  return static_cast<int>(rows);
}

HANDLE LoadImage(HINSTANCE, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR) {
    set_error(ImageLoadError::unsupported, "no such image type", ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!(flags & LR_LOADFROMFILE) || !name || IS_INTRESOURCE(name)) {
    set_error(ImageLoadError::unsupported, "image resources are not supported; load from a file",
              ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string path = map_path(name);
  if (type != IMAGE_BITMAP) {
    // Icons and cursors come at the size of the file's image nearest 32 x 32.
    if (!g_icon_loader) {
      set_error(ImageLoadError::unsupported, "icons and cursors need the window system", ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    IconLoad icon = g_icon_loader(path, type == IMAGE_CURSOR);
    // No icon and not decoded means a file problem, which set_file_error classifies; decoded
    // without an icon is reported as invalid content below.
    if (!icon.icon && !icon.decoded) {
      set_file_error(path, icon.error);
      return nullptr;
    }
    if (!icon.icon) {
      set_error(ImageLoadError::invalid, path + ": the picture makes no icon", ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    t_error_kind = ImageLoadError::none;
    t_error.clear();
    return reinterpret_cast<HANDLE>(icon.icon);
  }
  ImageResult r = load_bmp_file(path, kMaxPicturePixels);
  if (!r) {
    set_file_error(path, r.error);
    return nullptr;
  }
  Surface pixels = std::move(r.image->pixels);
  if (cx > 0 || cy > 0) pixels = scale_surface(pixels, cx, cy);
  // scale_surface reports failure through an empty surface, which is caught here before a handle
  // is made.
  if (pixels.width <= 0) {
    set_error(ImageLoadError::invalid, path + ": cannot scale to " + std::to_string(cx) + " x " + std::to_string(cy),
              ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  int bits = 32;
  if (flags & LR_MONOCHROME) {
    // Done after scaling, since averaging would mix greys back into a black and white picture.
    for (std::uint32_t& p : pixels.pixels) p = mono_of(p);
    bits = 1;
  }
  HBITMAP hb = gdi::create_bitmap(std::move(pixels), bits);
  if (flags & LR_CREATEDIBSECTION) bitmap_from(hb)->dib_section = true;
  t_error_kind = ImageLoadError::none;
  t_error.clear();
  return reinterpret_cast<HANDLE>(hb);
}

}  // namespace win
