// Measuring and painting menus in the classic look: a raised grey popup,
// the highlight bar in the selection colour, greyed items embossed, check
// marks and radio dots (or the item's own check pictures), item pictures in
// the check column, etched separators, shortcut texts aligned right, and
// arrows before submenus.
#include "user/menus/menu_draw.h"

#include "user/controls/controls_draw.h"
#include "user/dialogs/dialog.h"

#include <algorithm>
#include <string>

namespace platform {

using namespace win;

namespace {

constexpr int kCheckColumn = 18;   // check mark or picture column
constexpr int kTextGap = 2;        // after the check column
constexpr int kShortcutGap = 18;   // between the text and the shortcut text
// Reserved in every popup row, with or without a submenu, so shortcut texts end at the same place.
constexpr int kArrowColumn = 14;
constexpr int kSeparatorHeight = 8;
constexpr int kBarPadding = 6;     // on each side of a menu bar item's text

struct Parts {
  std::string text;
  std::string shortcut;
};

// Cuts at the first tab: "Open\tCtrl+O" gives "Open" and "Ctrl+O". Without a tab the shortcut is
// empty.
Parts split(const std::string& s) {
  std::size_t tab = s.find('\t');
  if (tab == std::string::npos) return {s, {}};
  return {s.substr(0, tab), s.substr(tab + 1)};
}

// A memory DC holding the menu font, so that layouts can be computed without a window. It is not
// copyable because two destructors would delete the same DC.
class MeasureDC {
public:
  MeasureDC() : m_dc(CreateCompatibleDC(nullptr)) { m_old = SelectObject(m_dc, menu_font()); }
  ~MeasureDC() {
    // The font is selected out before the DC goes, so that it is not left in use by it.
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
  }
  MeasureDC(const MeasureDC&) = delete;
  MeasureDC& operator=(const MeasureDC&) = delete;
  int text_width(const std::string& s) const {
    if (s.empty()) return 0;
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only measures. The "&" of a mnemonic is treated as a prefix and adds no width,
    // just as when the text is drawn.
    DrawText(m_dc, s.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
  }
  int height() const {
    TEXTMETRIC tm;
    GetTextMetrics(m_dc, &tm);
    return tm.tmHeight;
  }

private:
  HDC m_dc;
  HGDIOBJ m_old;
};

SIZE bitmap_size(HBITMAP b) {
  BITMAP bm;
  // A missing or unreadable bitmap counts as 0 by 0, so it adds nothing to a layout and
  // draw_picture skips it.
  if (b == nullptr || GetObject(b, sizeof bm, &bm) == 0) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// Draws a picture with its bottom-left pixel's colour left unpainted, as
// menu pictures are drawn.
void draw_picture(HDC dc, HBITMAP b, int x, int y) {
  SIZE s = bitmap_size(b);
  if (s.cx <= 0) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, b);
  // The key applies to the whole picture: each pixel of this colour is left out, not just the
  // corner.
  COLORREF key = GetPixel(mem, 0, s.cy - 1);
  TransparentBlt(dc, x, y, s.cx, s.cy, mem, 0, 0, s.cx, s.cy, key);
  // A bitmap can be selected into only one DC at a time, so it is released here for the next
  // paint.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void draw_radio_dot(HDC dc, int x, int y, COLORREF c) {
  // A 6 by 6 dot with its four corner pixels missing, which makes it look round.
  static const char* const kDot[6] = {".XXXX.", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", ".XXXX."};
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i)
      if (kDot[j][i] == 'X') SetPixel(dc, x + i, y + j, c);
}

void draw_text_part(HDC dc, const std::string& s, RECT r, UINT align, bool grayed, bool hot) {
  UINT format = DT_SINGLELINE | DT_VCENTER | align;
  // Greyed text goes through the shared control drawing, with false as its last argument, unless
  // it is on the highlight.
  if (grayed && !hot) {
    draw_control_text(dc, s.c_str(), r, format, false);
    return;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(grayed ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  DrawText(dc, s.c_str(), -1, &r, format);
}

}  // namespace

// Layout and painting both take the font from here. If they used different ones, texts would no
// longer fit the measured rectangles.
HFONT menu_font() { return dialog_font(nullptr, 8); }

// Works in two passes: the first finds the widest text, shortcut and picture, the second gives
// every item a rectangle of that common width, stacked from the top border down.
MenuLayout layout_popup(const Menu& menu) {
  MeasureDC m;
  int text_h = m.height();
  int pic_w = 0, pic_h = 0, text_w = 0, shortcut_w = 0;
  bool arrows = false;
  for (const MenuItem& it : menu.items) {
    for (HBITMAP b : {it.bitmap, it.checked_bitmap, it.unchecked_bitmap}) {
      // An MFT_BITMAP item's bitmap replaces its text, so it is measured below as text and does
      // not widen the check column.
      if (b == nullptr || (it.type & MFT_BITMAP)) continue;
      SIZE s = bitmap_size(b);
      pic_w = std::max<int>(pic_w, s.cx);
      pic_h = std::max<int>(pic_h, s.cy);
    }
    if (it.separator()) continue;
    if (it.type & MFT_BITMAP) {
      SIZE s = bitmap_size(it.bitmap);
      text_w = std::max<int>(text_w, s.cx);
      continue;
    }
    Parts p = split(it.text);
    text_w = std::max(text_w, m.text_width(p.text));
    shortcut_w = std::max(shortcut_w, m.text_width(p.shortcut));
    arrows |= it.submenu != nullptr;
  }
  // A picture gets 4 pixels of room, so one 16 wide makes the column 20, while one 10 wide leaves
  // it at 18.
  int column = std::max(kCheckColumn, pic_w + 4);
  // With text 13 high and no pictures this gives the largest of 18, 3 and 17, so rows are 18 high.
  int row_h = std::max({text_h + 5, pic_h + 3, 17});
  // With a column of 18, text 60 wide and shortcuts 40 wide, the width is 18 + 2 + 60 + 18 + 40 +
  // 14 = 152. The shortcut gap is left out if no item has a shortcut.
  int width = column + kTextGap + text_w + (shortcut_w ? kShortcutGap + shortcut_w : 0) + kArrowColumn;
  MenuLayout l;
  int y = kPopupBorder;
  for (const MenuItem& it : menu.items) {
    int h = row_h;
    if (it.separator()) h = kSeparatorHeight;
    else if (it.type & MFT_BITMAP) h = std::max<int>(bitmap_size(it.bitmap).cy + 2, row_h);
    // Separators get a rectangle too, because painting pairs rectangles with items by index.
    l.items.push_back(RECT{kPopupBorder, y, kPopupBorder + width, y + h});
    y += h;
  }
  (void)arrows;
  l.size = SIZE{width + 2 * kPopupBorder, y + kPopupBorder};
  // An empty popup still gets a visible box, one row high.
  if (menu.items.empty()) l.size = SIZE{2 * kPopupBorder + 40, 2 * kPopupBorder + row_h};
  return l;
}

MenuLayout layout_bar(const Menu& menu, int width) {
  MeasureDC m;
  int h = GetSystemMetrics(SM_CYMENU);
  MenuLayout l;
  int x = 0, y = 0;
  for (const MenuItem& it : menu.items) {
    int w = (it.type & MFT_BITMAP) ? bitmap_size(it.bitmap).cx + 2 * kBarPadding
                                   : m.text_width(split(it.text).text) + 2 * kBarPadding;
    // Takes no room on the bar, but keeps its entry so that the indexes still match the items.
    if (it.separator()) w = 0;
    // Wraps to a new row. With width 100 and three items 40 wide, the third would end at 120 and
    // moves to x 0 on the second row. The test on x keeps an item wider than the whole bar from
    // leaving an empty row before it.
    if (x > 0 && x + w > width) {
      x = 0;
      y += h;
    }
    l.items.push_back(RECT{x, y, x + w, y + h});
    x += w;
  }
  l.size = SIZE{width, y + h};
  return l;
}

// Here hot is an item index; a value matching no item, such as -1, highlights nothing.
void paint_popup(HDC dc, const Menu& menu, const MenuLayout& l, int hot) {
  RECT all{0, 0, l.size.cx, l.size.cy};
  fill_sys(dc, all, COLOR_MENU);
  RECT edge = all;
  DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
  HGDIOBJ old_font = SelectObject(dc, menu_font());
  for (std::size_t i = 0; i < menu.items.size() && i < l.items.size(); ++i) {
    const MenuItem& it = menu.items[i];
    RECT r = l.items[i];
    if (it.separator()) {
      // Centres the two-pixel line: a row from 20 to 28 gives mid 23 and a line from 23 to 25.
      int mid = (r.top + r.bottom) / 2 - 1;
      RECT line{r.left + 1, mid, r.right - 1, mid + 2};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    // Greyed and disabled items are never shown highlighted, even if hot points at them.
    bool is_hot = static_cast<int>(i) == hot && it.selectable();
    if (is_hot) fill_sys(dc, r, COLOR_HIGHLIGHT);
    COLORREF mark = GetSysColor(it.grayed() ? COLOR_GRAYTEXT : is_hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    int column = std::max(kCheckColumn, 0);
    for (HBITMAP b : {it.bitmap, it.checked_bitmap, it.unchecked_bitmap})
      if (b && !(it.type & MFT_BITMAP)) column = std::max<int>(column, bitmap_size(b).cx + 4);
    int cy = (r.top + r.bottom) / 2;
    // The item's own check picture comes first, then its picture, and the standard dot or tick
    // only if it has neither. The unchecked picture is used the same way for an unchecked item.
    HBITMAP check_picture = it.checked() ? it.checked_bitmap : it.unchecked_bitmap;
    if (it.type & MFT_BITMAP) {
      SIZE s = bitmap_size(it.bitmap);
      draw_picture(dc, it.bitmap, r.left + column + kTextGap, cy - s.cy / 2);
    } else {
      if (check_picture) {
        SIZE s = bitmap_size(check_picture);
        draw_picture(dc, check_picture, r.left + (column - s.cx) / 2, cy - s.cy / 2);
      } else if (it.bitmap) {
        // An item's picture sits in the check column; a checked item's
        // picture is framed as pressed.
        SIZE s = bitmap_size(it.bitmap);
        int px = r.left + (column - s.cx) / 2, py = cy - s.cy / 2;
        if (it.checked()) {
          RECT f{px - 2, py - 2, px + s.cx + 2, py + s.cy + 2};
          DrawEdge(dc, &f, BDR_SUNKENOUTER, BF_RECT);
        }
        draw_picture(dc, it.bitmap, px, py);
      } else if (it.checked()) {
        if (it.type & MFT_RADIOCHECK)
          draw_radio_dot(dc, r.left + (column - 6) / 2, cy - 3, mark);
        else
          draw_check_mark(dc, r.left + (column - 7) / 2, cy - 3, mark);
      }
      Parts p = split(it.text);
      // Both texts share this rectangle, one aligned left and the other right. It stops short of
      // the arrow column, so a shortcut never runs under an arrow.
      RECT tr{r.left + column + kTextGap, r.top, r.right - kArrowColumn, r.bottom};
      draw_text_part(dc, p.text, tr, DT_LEFT, it.grayed(), is_hot);
      if (!p.shortcut.empty()) draw_text_part(dc, p.shortcut, tr, DT_RIGHT, it.grayed(), is_hot);
    }
    if (it.submenu) {
      int ax = r.right - kArrowColumn / 2 - 2, ay = cy - 3;
      // The light copy, one pixel right and down, must be drawn first; the grey arrow then covers
      // part of it and looks embossed.
      if (it.grayed() && !is_hot) draw_submenu_arrow(dc, ax + 1, ay + 1, GetSysColor(COLOR_3DHILIGHT));
      draw_submenu_arrow(dc, ax, ay, mark);
    }
  }
  SelectObject(dc, old_font);
}

void paint_bar(HDC dc, const Menu& menu, const RECT& bar, int hot) {
  fill_sys(dc, bar, COLOR_MENU);
  // The layout starts at 0, 0, so each rectangle is moved to the bar's corner before use.
  MenuLayout l = layout_bar(menu, bar.right - bar.left);
  HGDIOBJ old_font = SelectObject(dc, menu_font());
  for (std::size_t i = 0; i < menu.items.size() && i < l.items.size(); ++i) {
    const MenuItem& it = menu.items[i];
    if (it.separator()) continue;
    RECT r = l.items[i];
    OffsetRect(&r, bar.left, bar.top);
    // Later items lie on the same row or lower, so once one does not fit, none after it can.
    if (r.bottom > bar.bottom) break;
    // An item lights up by index or by its own MF_HILITE state, but in both cases only if it can
    // be chosen.
    bool is_hot = static_cast<int>(i) == hot || (it.state & MF_HILITE);
    if (is_hot && it.selectable()) fill_sys(dc, r, COLOR_HIGHLIGHT);
    if (it.type & MFT_BITMAP) {
      SIZE s = bitmap_size(it.bitmap);
      draw_picture(dc, it.bitmap, r.left + kBarPadding, (r.top + r.bottom - s.cy) / 2);
      continue;
    }
    draw_text_part(dc, split(it.text).text, r, DT_CENTER, it.grayed(), is_hot && it.selectable());
  }
  SelectObject(dc, old_font);
}

}  // namespace platform
