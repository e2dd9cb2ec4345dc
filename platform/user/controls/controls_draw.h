// Drawing shared by the standard controls, menus and message boxes: the
// classic grey 3-D look (push-button faces, check boxes, radio buttons,
// group frames, greyed text) in the system colours.
#pragma once

#include <win/gdi.h>
#include <win/user.h>

#include <algorithm>
#include <string>

namespace platform {

enum class ButtonLook { Normal, Pushed, Default, DefaultPushed };

// A push button's face: raised, sunken when pushed, with the dark frame of
// the default button. Returns the rectangle left for the caption.
win::RECT draw_push_face(win::HDC dc, const win::RECT& r, ButtonLook look);

// The 13 x 13 check box and 12 x 12 radio glyphs with their top-left at
// (x, y). `state` is BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void draw_check_glyph(win::HDC dc, int x, int y, win::UINT state, bool pushed, bool enabled);
void draw_radio_glyph(win::HDC dc, int x, int y, bool checked, bool pushed, bool enabled);
inline constexpr int kCheckSize = 13;
inline constexpr int kRadioSize = 12;

// The classic check mark (7 x 7) in `color`, top-left at (x, y).
void draw_check_mark(win::HDC dc, int x, int y, win::COLORREF color);
// A right-pointing submenu arrow (4 x 7) at (x, y).
void draw_submenu_arrow(win::HDC dc, int x, int y, win::COLORREF color);

// Text in `r` with DrawText's format; greyed text is drawn embossed (white
// under grey) as disabled controls show it.
void draw_control_text(win::HDC dc, const char* text, win::RECT r, win::UINT format, bool enabled);

// Solid fill in a system colour.
void fill_sys(win::HDC dc, const win::RECT& r, int color);

// A bitmap at its own size, centred in `r` (nothing for a handle that is
// no bitmap).
void draw_centered_bitmap(win::HDC dc, win::HBITMAP bitmap, const win::RECT& r);

// The brush (and DC colours) a control's parent chooses: the answer to
// WM_CTLCOLORxxx, or the face colour when the parent gives none.
win::HBRUSH control_brush(win::HWND control, win::HDC dc, win::UINT ctlcolor_msg);

// Selects the control's font (WM_GETFONT) or the default dialog font into
// dc; returns the old font to select back.
win::HGDIOBJ select_control_font(win::HWND control, win::HDC dc);

// A DC with the control's font for measuring text, released on scope exit:
// the window's own DC, or a memory DC when it has none.
class TextDC {
public:
  explicit TextDC(win::HWND hwnd) : m_hwnd(hwnd), m_dc(win::GetDC(hwnd)) {
    if (m_dc == nullptr) m_dc = win::CreateCompatibleDC(nullptr), m_memory = true;
    m_old = select_control_font(hwnd, m_dc);
  }
  ~TextDC() {
    win::SelectObject(m_dc, m_old);
    if (m_memory)
      win::DeleteDC(m_dc);
    else
      win::ReleaseDC(m_hwnd, m_dc);
  }
  TextDC(const TextDC&) = delete;
  TextDC& operator=(const TextDC&) = delete;
  win::HDC get() const { return m_dc; }
  int width(const std::string& s, std::size_t from, std::size_t to) const {
    if (to <= from) return 0;
    win::SIZE size;
    win::GetTextExtentPoint32(m_dc, s.data() + from, static_cast<int>(to - from), &size);
    return size.cx;
  }
  int line_height() const {
    win::TEXTMETRIC tm;
    win::GetTextMetrics(m_dc, &tm);
    return std::max<int>(tm.tmHeight, 1);
  }

private:
  win::HWND m_hwnd;
  win::HDC m_dc;
  win::HGDIOBJ m_old = nullptr;
  bool m_memory = false;
};

}  // namespace platform
