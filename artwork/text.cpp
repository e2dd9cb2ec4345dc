// Lettering through the platform's GDI; see text.h.
#include "text.h"

#include <win/gdi.h>

#include <algorithm>
#include <cstring>

namespace artwork {

namespace {

// Draws one centred line of text into a surface through GDI. letter measures the text in fonts
// from make_font, narrowing and then shrinking them until one fits the box, draws with that font
// and frees it. The negative height asks CreateFont for character height without internal leading,
// and a width of 0 for the face's natural proportions.
win::HFONT make_font(const Lettering& st, int height, int width) {
  return win::CreateFont(-height, width, 0, 0, st.bold ? win::FW_BOLD : win::FW_NORMAL, st.italic, 0, 0,
                         win::ANSI_CHARSET, win::OUT_DEFAULT_PRECIS, win::CLIP_DEFAULT_PRECIS,
                         win::ANTIALIASED_QUALITY, win::VARIABLE_PITCH | win::FF_SWISS, st.face);
}

}  // namespace

int letter(platform::Surface& s, const char* text, Colour ink, const Box& box, const Lettering& style) {
  win::HDC dc = platform::create_surface_dc(&s, {0, 0}, {win::RECT{box.x, box.y, box.x + box.w, box.y + box.h}});
  if (!dc) return -1;
  int len = static_cast<int>(std::strlen(text));
  // Natural width first; then narrower letters (down to 55 %), then a
  // smaller size, until the text fits the box.
  win::HFONT font = nullptr;
  win::SIZE size{};
  // Heights below 6 are not tried, so a style that starts lower, or text too wide even at 6, draws
  // nothing and returns -1.
  for (int height = style.height; height >= 6 && !font; --height) {
    int natural = 0;  // the face's own average letter width at this height
    if (win::HFONT f = make_font(style, height, 0)) {
      win::HGDIOBJ old = win::SelectObject(dc, f);
      win::TEXTMETRICA tm;
      if (win::GetTextMetrics(dc, &tm)) natural = tm.tmAveCharWidth;
      // A font must be out of the device context before it is deleted.
      win::SelectObject(dc, old);
      win::DeleteObject(f);
    }
    for (int squeeze = 100; squeeze >= 55; squeeze -= 5) {
      // An average width of 5 at 85 % rounds to 4. The minimum of 1 matters because 0 would ask
      // for the natural width again.
      int width = squeeze == 100 || natural <= 0 ? 0 : std::max(1, (natural * squeeze + 50) / 100);
      if (squeeze < 100 && natural <= 0) break;
      win::HFONT f = make_font(style, height, width);
      if (!f) break;
      win::HGDIOBJ old = win::SelectObject(dc, f);
      win::GetTextExtentPoint32(dc, text, len, &size);
      win::SelectObject(dc, old);
      // Only the width decides. The fitting font is kept for drawing, and size still holds its
      // extent, which becomes the return value.
      if (size.cx <= box.w) {
        font = f;
        break;
      }
      win::DeleteObject(f);
    }
  }
  int drawn = -1;
  if (font) {
    win::HGDIOBJ old = win::SelectObject(dc, font);
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, platform::pixel_to_colorref(ink));
    win::RECT r{box.x, box.y, box.x + box.w, box.y + box.h};
    win::DrawText(dc, text, len, &r, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX);
    win::SelectObject(dc, old);
    win::DeleteObject(font);
    drawn = size.cx;
  }
  platform::destroy_surface_dc(dc);
  return drawn;
}

}  // namespace artwork
