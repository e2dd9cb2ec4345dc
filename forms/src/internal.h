// Helpers shared by the library's sources: measuring text without a
// window, UTF-8 steps, the system colours as brushes.
#pragma once

#include <forms/graphics.h>

#include <string>
#include <string_view>

namespace forms::detail {

// A memory DC with a font selected, for measuring text.
class MeasureDC {
public:
  explicit MeasureDC(win::HFONT font);
  ~MeasureDC();
  MeasureDC(const MeasureDC&) = delete;
  MeasureDC& operator=(const MeasureDC&) = delete;
  win::HDC dc() const { return m_dc; }
  int width(std::string_view text) const;
  int line_height() const;

private:
  win::HDC m_dc;
  win::HGDIOBJ m_old;
};

// The byte offset of the character after `pos` in UTF-8 `text`.
std::size_t utf8_next(std::string_view text, std::size_t pos);

// The arrows, Page Up/Down, Home and End: the keys a list or slider moves by.
bool navigation_key(win::WORD key);

// Fills a rectangle with a plain or system colour.
void fill(win::HDC dc, const win::RECT& r, TColor color);
void fill_sys(win::HDC dc, const win::RECT& r, int sys_color);

}  // namespace forms::detail
