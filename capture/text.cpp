// Text for the test cards through the platform's GDI: the line is drawn
// white on black into a 32-bit DIB section on a memory DC, and the grey
// level of each pixel becomes its coverage.
#include "text.h"

#include <win/gdi.h>

#include <string>

namespace capture {

// Measures the line first, then draws it into a bitmap of just that size, with one pixel of margin
// on the left and right, and copies one colour byte per pixel into the mask. Sizes under 4, empty
// text, or a failure to get the device context, font, measurements or bitmap give an empty mask.
TextMask render_text(std::string_view text, int pixel_size) {
  TextMask mask;
  if (pixel_size < 4 || text.empty()) return mask;
  std::string line(text);
  const int length = static_cast<int>(line.size());

  win::HDC dc = win::CreateCompatibleDC(nullptr);
  if (dc == nullptr) return mask;
  // A negative height asks GDI for the em height; a positive one would mean the whole cell.
  win::HFONT font = win::CreateFont(-pixel_size, 0, 0, 0, win::FW_BOLD, 0, 0, 0, 0, 0, 0, win::ANTIALIASED_QUALITY,
                                    win::VARIABLE_PITCH | win::FF_SWISS, "DejaVu Sans");
  win::HGDIOBJ old_font = font ? win::SelectObject(dc, font) : nullptr;
  win::TEXTMETRICA tm;
  win::SIZE extent;
  if (font && win::GetTextMetrics(dc, &tm) && win::GetTextExtentPoint32(dc, line.c_str(), length, &extent) &&
      extent.cx > 0 && tm.tmHeight > 0) {
    mask.width = extent.cx + 2;
    mask.height = tm.tmHeight;
    mask.baseline = tm.tmAscent;
    win::BITMAPINFO info{};
    info.bmiHeader.biWidth = mask.width;
    // A negative height makes the rows run from the top down, matching `baseline`.
    info.bmiHeader.biHeight = -mask.height;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    win::HBITMAP bitmap = win::CreateDIBSection(dc, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
      win::HGDIOBJ old_bitmap = win::SelectObject(dc, bitmap);
      win::RECT all{0, 0, mask.width, mask.height};
      win::FillRect(dc, &all, reinterpret_cast<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH)));
      win::SetBkMode(dc, win::TRANSPARENT);
      win::SetTextColor(dc, win::RGB(255, 255, 255));
      win::TextOut(dc, 1, 0, line.c_str(), length);
      const auto* px = static_cast<const std::uint8_t*>(bits);  // B, G, R, unused
      mask.coverage.resize(static_cast<std::size_t>(mask.width) * mask.height);
      // Rows of 32-bit pixels have no padding, so one index serves both buffers: at width 10,
      // pixel (3, 2) is i = 23 and its green byte is at 93.
      for (std::size_t i = 0; i < mask.coverage.size(); ++i) mask.coverage[i] = px[i * 4 + 1];
      // GDI objects must be selected out of the device context before they are deleted.
      win::SelectObject(dc, old_bitmap);
    } else {
      mask = TextMask{};
    }
    if (bitmap) win::DeleteObject(bitmap);
  }
  if (old_font) win::SelectObject(dc, old_font);
  if (font) win::DeleteObject(font);
  win::DeleteDC(dc);
  return mask;
}

}  // namespace capture
