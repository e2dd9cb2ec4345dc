// Shell_NotifyIcon: the notification-area icons of a program, kept in a
// table by (window, id), shown by the display, and their mouse input
// posted back to the owning window as its callback message.
#include <win/gdi.h>
#include <win/messages.h>
#include <win/shell.h>
#include <win/user.h>

#include "backend/backend.h"

#include <chrono>
#include <cstring>
#include <map>
#include <utility>

namespace platform {

namespace {

struct NotifyIcon {
  win::UINT callback = 0;  // 0: no callback message
  TrayIconSpec plan;
  std::uint32_t tray_id = 0;
  // Double clicks: the last press, its button and place.
  std::chrono::steady_clock::time_point last_down{};
  MouseButton last_button = MouseButton{};
  POINT last_at{};
};

using Key = std::pair<win::HWND, win::UINT>;

struct Icons : TrayEvents {
  std::map<Key, NotifyIcon> icons;
  std::uint32_t next_id = 1;
  Backend* installed_on = nullptr;

  void tray_mouse(std::uint32_t id, const MouseInput& in) override;
};

Icons& icons() {
  static Icons table;
  return table;
}

// The display changes when a test starts a new one: the sink goes along.
void attach(Icons& t) {
  Backend& b = backend();
  if (t.installed_on != &b) t.icons.clear();  // they were shown on the old display
  if (t.installed_on != &b || b.tray_events() != &t) {
    b.set_tray_events(&t);
    t.installed_on = &b;
  }
}

// An icon's picture through the public drawing calls: drawn once on black
// and once on white, the pixels that differ are the transparent ones.
TrayIconSpec picture_of(win::HICON icon) {
  using namespace win;
  TrayIconSpec plan;
  constexpr int side = 64;
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = side;
  bi.bmiHeader.biHeight = -side;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dc || !bmp || !bits) {
    if (bmp) DeleteObject(bmp);
    if (dc) DeleteDC(dc);
    return plan;
  }
  HGDIOBJ old = SelectObject(dc, bmp);
  auto* px = static_cast<std::uint32_t*>(bits);
  std::vector<std::uint32_t> on_black(side * side), on_white(side * side);
  std::memset(px, 0x00, side * side * 4);
  DrawIcon(dc, 0, 0, icon);
  std::memcpy(on_black.data(), px, side * side * 4);
  std::memset(px, 0xFF, side * side * 4);
  DrawIcon(dc, 0, 0, icon);
  std::memcpy(on_white.data(), px, side * side * 4);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  int w = 0, h = 0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if ((on_black[y * side + x] & 0xFFFFFF) == (on_white[y * side + x] & 0xFFFFFF)) {
        w = std::max(w, x + 1);
        h = std::max(h, y + 1);
      }
  if (w == 0) return plan;
  // Icons come in a few sizes; a transparent margin keeps the size.
  for (int s : {16, 24, 32, 48, 64})
    if (w <= s && h <= s) {
      w = h = s;
      break;
    }
  plan.width = w;
  plan.height = h;
  plan.argb.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t b = on_black[y * side + x] & 0xFFFFFF, wh = on_white[y * side + x] & 0xFFFFFF;
      plan.argb[static_cast<std::size_t>(y) * w + x] = b == wh ? 0xFF000000u | b : 0;
    }
  return plan;
}

std::string tip_of(const win::NOTIFYICONDATAA& d) {
  return std::string(d.szTip, strnlen(d.szTip, sizeof d.szTip));
}

void Icons::tray_mouse(std::uint32_t id, const MouseInput& in) {
  for (auto& [key, icon] : icons) {
    if (icon.tray_id != id) continue;
    if (icon.callback == 0 || !win::IsWindow(key.first)) return;
    win::UINT msg = win::WM_MOUSEMOVE;
    if (in.action == MouseAction::Down || in.action == MouseAction::Up) {
      bool down = in.action == MouseAction::Down;
      switch (in.button) {
        case MouseButton::Left: msg = down ? win::WM_LBUTTONDOWN : win::WM_LBUTTONUP; break;
        case MouseButton::Right: msg = down ? win::WM_RBUTTONDOWN : win::WM_RBUTTONUP; break;
        case MouseButton::Middle: msg = down ? win::WM_MBUTTONDOWN : win::WM_MBUTTONUP; break;
        default: return;
      }
      if (down) {
        auto now = std::chrono::steady_clock::now();
        int slop = win::GetSystemMetrics(win::SM_CXDOUBLECLK) / 2;
        bool again = in.button == icon.last_button && now - icon.last_down < std::chrono::milliseconds(500) &&
                     std::abs(in.screen.x - icon.last_at.x) <= slop && std::abs(in.screen.y - icon.last_at.y) <= slop;
        if (again) {
          msg += 2;  // WM_xBUTTONDBLCLK follows WM_xBUTTONDOWN by two
          icon.last_button = MouseButton{};
        } else {
          icon.last_down = now;
          icon.last_button = in.button;
          icon.last_at = in.screen;
        }
      }
      // The handler asks GetCursorPos where to open its menu: the pointer
      // is there, over the icon, so this moves nothing on the screen.
      win::SetCursorPos(in.screen.x, in.screen.y);
    } else if (in.action != MouseAction::Move) {
      return;
    }
    win::PostMessage(key.first, icon.callback, key.second, static_cast<win::LPARAM>(msg));
    return;
  }
}

}  // namespace

}  // namespace platform

namespace win {

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
  using namespace platform;
  if (data == nullptr) return FALSE;
  Icons& t = icons();
  attach(t);
  Key key{data->hWnd, data->uID};
  auto it = t.icons.find(key);
  switch (message) {
    case NIM_ADD: {
      if (it != t.icons.end() || !IsWindow(data->hWnd)) return FALSE;
      NotifyIcon icon;
      icon.tray_id = t.next_id++;
      if (data->uFlags & NIF_MESSAGE) icon.callback = data->uCallbackMessage;
      if (data->uFlags & NIF_ICON) icon.plan = picture_of(data->hIcon);
      if (data->uFlags & NIF_TIP) icon.plan.tip = tip_of(*data);
      auto& stored = t.icons[key] = icon;
      backend().tray_set(stored.tray_id, stored.plan);
      return TRUE;
    }
    case NIM_MODIFY: {
      if (it == t.icons.end()) return FALSE;
      NotifyIcon& icon = it->second;
      if (data->uFlags & NIF_MESSAGE) icon.callback = data->uCallbackMessage;
      if (data->uFlags & NIF_ICON) {
        std::string tip = icon.plan.tip;
        icon.plan = picture_of(data->hIcon);
        icon.plan.tip = tip;
      }
      if (data->uFlags & NIF_TIP) icon.plan.tip = tip_of(*data);
      backend().tray_set(icon.tray_id, icon.plan);
      return TRUE;
    }
    case NIM_DELETE:
      if (it == t.icons.end()) return FALSE;
      backend().tray_remove(it->second.tray_id);
      t.icons.erase(it);
      return TRUE;
  }
  return FALSE;
}

}  // namespace win
