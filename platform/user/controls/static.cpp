// The STATIC class: left, centred and right text (SS_NOPREFIX shows "&"
// as it is), filled rectangles and frames (black, grey, white, etched),
// icons and bitmaps. Static controls are transparent to the mouse unless
// SS_NOTIFY asks for STN_CLICKED; frames paint only their lines, so
// controls inside them stay visible.
#include "user/controls/controls_data.h"
#include "user/controls/controls_draw.h"
#include "user/core/core.h"
#include "user/dialogs/dialog.h"

#include <string>

namespace platform {

using namespace win;

namespace {

struct StaticData {
  HFONT font = nullptr;
  HANDLE image = nullptr;  // icon (SS_ICON) or bitmap (SS_BITMAP)
};

ControlData<StaticData>& table() {
  static ControlData<StaticData> t;
  return t;
}

StaticData* data(HWND hwnd) { return table().get(hwnd); }

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// An icon control takes the icon's size, as the classic one does.
void fit_to_image(HWND hwnd, StaticData* d) {
  DWORD style = style_of(hwnd);
  if (style & (SS_CENTERIMAGE | SS_REALSIZEIMAGE)) return;
  int w = 0, h = 0;
  if ((style & SS_TYPEMASK) == SS_ICON && d->image) {
    w = GetSystemMetrics(SM_CXICON);
    h = GetSystemMetrics(SM_CYICON);
  } else if ((style & SS_TYPEMASK) == SS_BITMAP && d->image) {
    BITMAP bm;
    if (GetObject(reinterpret_cast<HBITMAP>(d->image), sizeof bm, &bm) == 0) return;
    w = bm.bmWidth;
    h = bm.bmHeight;
  } else {
    return;
  }
  SetWindowPos(hwnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void load_named_icon(HWND hwnd, StaticData* d, LPCSTR name) {
  if (name == nullptr || (!IS_INTRESOURCE(name) && *name == '\0')) return;
  auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtr(hwnd, GWLP_HINSTANCE));
  HICON icon = LoadIcon(instance, name);
  if (icon == nullptr && IS_INTRESOURCE(name)) icon = LoadIcon(nullptr, name);
  if (icon != nullptr) {
    d->image = icon;
    fit_to_image(hwnd, d);
  }
}

void frame(HDC dc, const RECT& rc, int color) { FrameRect(dc, &rc, GetSysColorBrush(color)); }

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == nullptr) return;
  StaticData* d = data(hwnd);
  RECT rc;
  GetClientRect(hwnd, &rc);
  DWORD style = style_of(hwnd);
  DWORD type = style & SS_TYPEMASK;
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  switch (type) {
    case SS_BLACKRECT: fill_sys(dc, rc, COLOR_WINDOWFRAME); break;
    case SS_GRAYRECT: fill_sys(dc, rc, COLOR_3DSHADOW); break;
    case SS_WHITERECT: fill_sys(dc, rc, COLOR_WINDOW); break;
    case SS_BLACKFRAME: frame(dc, rc, COLOR_WINDOWFRAME); break;
    case SS_GRAYFRAME: frame(dc, rc, COLOR_3DSHADOW); break;
    case SS_WHITEFRAME: frame(dc, rc, COLOR_3DHILIGHT); break;
    case SS_ETCHEDFRAME: {
      RECT r = rc;
      DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
      break;
    }
    case SS_ETCHEDHORZ: {
      RECT r = rc;
      DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
      break;
    }
    case SS_ETCHEDVERT: {
      RECT r = rc;
      DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
      break;
    }
    case SS_ICON:
    case SS_BITMAP: {
      HBRUSH brush = control_brush(hwnd, dc, WM_CTLCOLORSTATIC);
      FillRect(dc, &rc, brush);
      if (d == nullptr || d->image == nullptr) break;
      if (type == SS_ICON) {
        int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
        DrawIcon(dc, rc.left + (rc.right - rc.left - w) / 2, rc.top + (rc.bottom - rc.top - h) / 2,
                 reinterpret_cast<HICON>(d->image));
      } else {
        draw_centered_bitmap(dc, reinterpret_cast<HBITMAP>(d->image), rc);
      }
      break;
    }
    default: {  // text
      HBRUSH brush = control_brush(hwnd, dc, WM_CTLCOLORSTATIC);
      FillRect(dc, &rc, brush);
      HGDIOBJ old_font = select_control_font(hwnd, dc);
      UINT format = DT_EXPANDTABS;
      if (type == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
      else if (type == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
      else if (type == SS_LEFT) format |= DT_LEFT | DT_WORDBREAK;
      else format |= DT_LEFT | DT_SINGLELINE;
      if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
      if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS | DT_SINGLELINE;
      draw_control_text(dc, window_text(hwnd).c_str(), rc, format, enabled);
      SelectObject(dc, old_font);
    }
  }
  if (style & SS_SUNKEN) {
    RECT r = rc;
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  }
  EndPaint(hwnd, &ps);
}

LRESULT static_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  StaticData* d = data(hwnd);
  if (d == nullptr && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE:
      table().create(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_CREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
      if ((style_of(hwnd) & SS_TYPEMASK) == SS_ICON && cs) load_named_icon(hwnd, d, cs->lpszName);
      return 0;
    }
    case WM_NCDESTROY:
      table().destroy(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_NCHITTEST:
      return (style_of(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (style_of(hwnd) & SS_NOTIFY) notify_parent(hwnd, msg == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      if ((style_of(hwnd) & SS_TYPEMASK) == SS_ICON) load_named_icon(hwnd, d, reinterpret_cast<LPCSTR>(lp));
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wp);
      if (lp) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case STM_SETICON:
    case STM_SETIMAGE: {
      HANDLE old = d->image;
      d->image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wp : static_cast<WPARAM>(lp));
      fit_to_image(hwnd, d);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
    case STM_GETIMAGE:
      return reinterpret_cast<LRESULT>(d->image);
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

SystemClasses s_static_class("Static", static_proc);

}  // namespace

}  // namespace platform
