// The video window's procedure: a flat switch onto the VideoPlayer.
#include "video_window.h"

#include "driver_ops.h"
#include "player.h"

#include <win/gdi.h>
#include <win/overlay.h>
#include <win/user.h>

#include <map>
#include <memory>

namespace capture {

namespace {

using namespace win;

constexpr UINT_PTR kFrameTimer = 1;
constexpr COLORREF kKeyColour = RGB(255, 0, 255);

struct VideoWindow {
  VideoPlayer player{library_driver()};
  bool timer = false;
  std::int64_t next_frame = 0;  // when the next frame is due, on the timers' clock
};

// The clock the window's timers run on (milliseconds).
std::int64_t timer_clock() { return GetDisplayTime(); }

// Frames follow a fixed grid from the start (start + n x 40 ms): each tick
// sets the timer to the next point of the grid, so the lateness of one tick
// never moves the ones after it. A tick later than a whole frame drops the
// points it missed rather than rushing to catch up.
void schedule_next_frame(HWND hwnd, VideoWindow& w) {
  std::int64_t now = timer_clock();
  w.next_frame += kFrameIntervalMs;
  if (w.next_frame <= now) w.next_frame += (now - w.next_frame) / kFrameIntervalMs * kFrameIntervalMs + kFrameIntervalMs;
  w.timer = SetTimer(hwnd, kFrameTimer, static_cast<UINT>(w.next_frame - now), nullptr) != 0;
}

std::map<HWND, std::unique_ptr<VideoWindow>>& windows() {
  static auto* table = new std::map<HWND, std::unique_ptr<VideoWindow>>;
  return *table;
}

VideoWindow* find(HWND hwnd) {
  auto it = windows().find(hwnd);
  return it == windows().end() ? nullptr : it->second.get();
}

// The client area's screen position and size, as the picture must match it.
void sync_place(HWND hwnd, VideoWindow& w) {
  RECT client;
  POINT origin{0, 0};
  if (!GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &origin)) return;
  w.player.place(origin, SIZE{client.right - client.left, client.bottom - client.top}, local_time_of_day_ms());
}

void show_on_desktop(bool on) {
  ShowOverlayOnDesktop(on ? TRUE : FALSE);
}

LRESULT on_start(HWND hwnd, VideoWindow& w) {
  sync_place(hwnd, w);
  if (!w.player.start(local_time_of_day_ms())) return 0;
  if (!w.timer) {
    w.next_frame = timer_clock();
    schedule_next_frame(hwnd, w);
  }
  show_on_desktop(true);
  return 1;
}

void on_stop(HWND hwnd, VideoWindow& w) {
  if (w.timer) KillTimer(hwnd, kFrameTimer);
  w.timer = false;
  if (w.player.running()) show_on_desktop(false);
  w.player.stop();
}

void on_timer(HWND hwnd, VideoWindow& w) {
  schedule_next_frame(hwnd, w);
  // The window may have moved with an ancestor without being told.
  sync_place(hwnd, w);
  w.player.tick(local_time_of_day_ms());
}

LRESULT on_snapshot(HWND hwnd, VideoWindow& w) {
  sync_place(hwnd, w);
  Picture p = w.player.snapshot(local_time_of_day_ms());
  if (p.width <= 0 || p.height <= 0) return 0;
  // 0x00RRGGBB in memory is B, G, R, 0: the 32-bit rows CreateBitmap takes.
  HBITMAP bitmap = CreateBitmap(p.width, p.height, 1, 32, p.pixels.data());
  if (bitmap == nullptr) return 0;
  if (!OpenClipboard(hwnd)) {
    DeleteObject(bitmap);
    return 0;
  }
  EmptyClipboard();
  bool ok = SetClipboardData(CF_BITMAP, reinterpret_cast<HANDLE>(bitmap)) != nullptr;
  if (!ok) DeleteObject(bitmap);
  // Closing hands the picture to the system clipboard, which can refuse it.
  if (!CloseClipboard()) ok = false;
  return ok ? 1 : 0;
}

// The picture covers its host's client area, so the host would never see a
// click on it; the host's mouse commands (snapshot, configuration) work on
// the picture as the driver's own window passed them on.
void forward_click(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND parent = (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
  if (parent == nullptr) return;
  POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  MapWindowPoints(hwnd, parent, &pt, 1);
  SendMessage(parent, msg, wparam, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

void on_paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) {
    HBRUSH key = CreateSolidBrush(kKeyColour);
    FillRect(dc, &ps.rcPaint, key);
    DeleteObject(key);
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK video_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CREATE) {
    windows()[hwnd] = std::make_unique<VideoWindow>();
    return 0;
  }
  VideoWindow* w = find(hwnd);
  if (w == nullptr) return DefWindowProc(hwnd, msg, wparam, lparam);
  switch (msg) {
    case VM_START: return on_start(hwnd, *w);
    case VM_STOP: on_stop(hwnd, *w); return 0;
    case VM_ABOUT_QUERY: return kDriverVersion;
    case VM_CONFIG_MODE: w->player.set_paused(wparam != 0); return 0;
    case VM_SNAPSHOT: return on_snapshot(hwnd, *w);
    case WM_TIMER:
      if (wparam != kFrameTimer) break;
      on_timer(hwnd, *w);
      return 0;
    case WM_MOVE:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      sync_place(hwnd, *w);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      forward_click(hwnd, msg, wparam, lparam);
      return 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills everything
    case WM_PAINT: on_paint(hwnd); return 0;
    case WM_DESTROY:
      on_stop(hwnd, *w);
      windows().erase(hwnd);
      return 0;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace

void show_new_picture() {
  for (auto& [hwnd, w] : windows()) {
    if (!w->player.running() || w->player.paused()) continue;
    sync_place(hwnd, *w);
    w->player.tick(local_time_of_day_ms());
    if (w->timer) {
      w->next_frame = timer_clock();
      schedule_next_frame(hwnd, *w);
    }
  }
}

bool register_video_window_class() {
  WNDCLASS existing;
  if (GetClassInfo(nullptr, kVideoWindowClass, &existing)) return true;
  WNDCLASS wc;
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = video_window_proc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kVideoWindowClass;
  return RegisterClass(&wc) != 0;
}

}  // namespace capture
