// Text measuring, UTF-8 steps and fills shared by the controls.
#include "internal.h"

namespace forms::detail {

// Keeps the object that was selected before, so the destructor can put it back. The font stays the
// caller's and must outlive this object.
MeasureDC::MeasureDC(win::HFONT font) : m_dc(win::CreateCompatibleDC(nullptr)) {
  m_old = win::SelectObject(m_dc, font);
}

MeasureDC::~MeasureDC() {
  // The font must leave the DC first: GDI does not delete an object that is still selected.
  win::SelectObject(m_dc, m_old);
  win::DeleteDC(m_dc);
}

int MeasureDC::width(std::string_view text) const {
  if (text.empty()) return 0;
  win::SIZE s;
  win::GetTextExtentPoint32(m_dc, text.data(), static_cast<int>(text.size()), &s);
  return s.cx;
}

int MeasureDC::line_height() const {
  win::TEXTMETRICA tm;
  win::GetTextMetrics(m_dc, &tm);
  return tm.tmHeight;
}

std::size_t utf8_next(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  ++pos;
  while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  return pos;
}

bool navigation_key(win::WORD key) {
  switch (key) {
    case win::VK_LEFT: case win::VK_RIGHT: case win::VK_UP: case win::VK_DOWN:
    case win::VK_PRIOR: case win::VK_NEXT: case win::VK_HOME: case win::VK_END:
      return true;
    default:
      return false;
  }
}

void fill(win::HDC dc, const win::RECT& r, TColor color) {
  win::HBRUSH b = win::CreateSolidBrush(ColorToRGB(color));
  win::FillRect(dc, &r, b);
  // This brush was created here and must be freed, unlike the shared system brush in fill_sys.
  win::DeleteObject(b);
}

void fill_sys(win::HDC dc, const win::RECT& r, int sys_color) {
  win::FillRect(dc, &r, win::GetSysColorBrush(sys_color));
}

}  // namespace forms::detail
