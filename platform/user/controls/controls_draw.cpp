// The classic control look: button faces and frames, check and radio
// glyphs drawn pixel by pixel in the system colours, greyed text.
#include "user/controls/controls_draw.h"

#include "user/dialogs/dialog.h"

namespace platform {

using namespace win;

// Paints the shared parts of the controls' look into a DC the caller supplies. Colours and brushes
// are fetched from the system on each call and nothing is kept between calls, so a changed colour
// scheme shows at the next paint. The face function hands back the rectangle for the caption, and
// the text function fills such a rectangle. The brush and font helpers prepare the DC beforehand,
// and the font they select must be selected back by the caller.
void fill_sys(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

// The offset is half the spare room: a 16-pixel bitmap in a 75-pixel rectangle starts 29 pixels
// in. A bitmap larger than r gives a negative offset and overhangs, since nothing here clips it.
void draw_centered_bitmap(HDC dc, HBITMAP bitmap, const RECT& r) {
  BITMAP bm;
  if (GetObject(bitmap, sizeof bm, &bm) == 0) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(dc, r.left + (r.right - r.left - bm.bmWidth) / 2, r.top + (r.bottom - r.top - bm.bmHeight) / 2,
         bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  // Selecting the old object back frees the caller's bitmap for use in another DC.
  SelectObject(mem, old);
  DeleteDC(mem);
}

static void pixel(HDC dc, int x, int y, int color) { SetPixel(dc, x, y, GetSysColor(color)); }

RECT draw_push_face(HDC dc, const RECT& outer, ButtonLook look) {
  RECT r = outer;
  bool is_default = look == ButtonLook::Default || look == ButtonLook::DefaultPushed;
  if (is_default) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    // The edge must go inside the frame, or it would paint over it.
    InflateRect(&r, -1, -1);
  }
  switch (look) {
    case ButtonLook::Normal:
    case ButtonLook::Default:
      DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST | BF_SOFT);
      break;
    case ButtonLook::Pushed:
      DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST | BF_SOFT);
      // BF_ADJUST has already shrunk r to the inside of the edge; the extra pixel right and down
      // makes the caption move with the press.
      OffsetRect(&r, 1, 1);
      break;
    case ButtonLook::DefaultPushed:
      // The default button pressed: one flat shadow line inside the frame.
      FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
      InflateRect(&r, -1, -1);
      fill_sys(dc, r, COLOR_3DFACE);
      // Frame, shadow line and this step inset r by three pixels, as the frame and two-pixel edge
      // of Default do, so the caption moves by just the one-pixel offset when pressed.
      InflateRect(&r, -1, -1);
      OffsetRect(&r, 1, 1);
      break;
  }
  return r;
}

void draw_check_mark(HDC dc, int x, int y, COLORREF color) {
  static const char* const kMark[7] = {
      "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
  };
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 7; ++i)
      if (kMark[j][i] == 'X') SetPixel(dc, x + i, y + j, color);
}

void draw_submenu_arrow(HDC dc, int x, int y, COLORREF color) {
  // Column i runs from row i to row 6 - i, giving heights of 7, 5, 3 and 1.
  for (int i = 0; i < 4; ++i)
    for (int j = i; j < 7 - i; ++j) SetPixel(dc, x + i, y + j, color);
}

void draw_check_glyph(HDC dc, int x, int y, UINT state, bool pushed, bool enabled) {
  RECT box{x, y, x + kCheckSize, y + kCheckSize};
  DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // Pushed greys only the box; the mark below stays in the text colour unless the control is
  // disabled or the state is indeterminate.
  bool grey = pushed || !enabled || state == BST_INDETERMINATE;
  fill_sys(dc, box, grey ? COLOR_3DFACE : COLOR_WINDOW);
  if (state == BST_CHECKED || state == BST_INDETERMINATE) {
    int mark = (!enabled || state == BST_INDETERMINATE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT;
    // The sunken edge takes two pixels, leaving 9 x 9 inside, so an offset of 3 centres the 7 x 7
    // mark with one pixel around it.
    draw_check_mark(dc, x + 3, y + 3, GetSysColor(mark));
  }
}

void draw_radio_glyph(HDC dc, int x, int y, bool checked, bool pushed, bool enabled) {
  // The outer ring is shadow above-left and white below-right, the inner
  // ring black above-left and light below-right.
  static const char* const kRadio[kRadioSize] = {
      "    oooo    ", "  ooiiiioo  ", " oii....iio ", " oi......io ", "oi........io", "oi........io",
      "oi........io", "oi........io", " oi......io ", " oii....iio ", "  ooiiiioo  ", "    oooo    ",
  };
  for (int j = 0; j < kRadioSize; ++j)
    for (int i = 0; i < kRadioSize; ++i) {
      char c = kRadio[j][i];
      // Blank cells are left unpainted, so the background shows around the circle.
      if (c == ' ') continue;
      // The lit side changes at the diagonal from bottom left to top right, where i + j is 11;
      // cells on it count as lower right.
      bool upper_left = i + j < 11;
      int color = c == 'o'   ? (upper_left ? COLOR_3DSHADOW : COLOR_3DHILIGHT)
                  : c == 'i' ? (upper_left ? COLOR_3DDKSHADOW : COLOR_3DLIGHT)
                             : ((pushed || !enabled) ? COLOR_3DFACE : COLOR_WINDOW);
      pixel(dc, x + i, y + j, color);
    }
  if (checked) {
    int color = enabled ? COLOR_WINDOWTEXT : COLOR_3DSHADOW;
    // A 4 x 4 block without its corners makes a round dot of 12 pixels.
    for (int j = 4; j < 8; ++j)
      for (int i = 4; i < 8; ++i)
        if (!((i == 4 || i == 7) && (j == 4 || j == 7))) pixel(dc, x + i, y + j, color);
  }
}

void draw_control_text(HDC dc, const char* text, RECT r, UINT format, bool enabled) {
  // With an opaque background the grey pass would wipe out the white one beneath it.
  int old_mode = SetBkMode(dc, TRANSPARENT);
  if (enabled) {
    // Uses the text colour already in the DC, so a colour chosen by the parent holds.
    DrawText(dc, text, -1, &r, format);
  } else {
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    RECT shadow = r;
    OffsetRect(&shadow, 1, 1);
    DrawText(dc, text, -1, &shadow, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(dc, text, -1, &r, format);
    SetTextColor(dc, old);
  }
  SetBkMode(dc, old_mode);
}

HBRUSH control_brush(HWND control, HDC dc, UINT ctlcolor_msg) {
  HWND parent = GetParent(control);
  HBRUSH brush = nullptr;
  if (parent != nullptr)
    brush = reinterpret_cast<HBRUSH>(SendMessage(parent, ctlcolor_msg, reinterpret_cast<WPARAM>(dc),
                                                 reinterpret_cast<LPARAM>(control)));
  // No parent or a null answer leads here. Text and background colours are set along with the
  // brush so that all three match; the system owns this brush, so callers must not delete it.
  if (brush == nullptr) {
    bool field = ctlcolor_msg == WM_CTLCOLOREDIT || ctlcolor_msg == WM_CTLCOLORLISTBOX;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(field ? COLOR_WINDOW : COLOR_3DFACE));
    brush = GetSysColorBrush(field ? COLOR_WINDOW : COLOR_3DFACE);
  }
  return brush;
}

HGDIOBJ select_control_font(HWND control, HDC dc) {
  auto font = reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0));
  if (font == nullptr) font = dialog_font(nullptr, 8);
  return SelectObject(dc, font);
}

}  // namespace platform
