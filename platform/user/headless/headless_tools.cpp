// The headless display's test side: moving the virtual clock, injecting
// input, composing and writing screenshots.
#include "user/headless/headless.h"

#include "backend/headless/headless_backend.h"
#include "gdi/png.h"
#include "overlay/overlay.h"
#include "user/core/core.h"

#include <win/gdi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Copies `src` onto `dst` with its top-left corner at (x, y), clipped.
void blit(Surface& dst, const Surface& src, int x, int y) {
  // Columns x0 to x1 of the source are the ones that land inside `dst`. With x = -10, a 100-wide
  // source and a 50-wide target, x0 is 10 and x1 is 60, so source columns 10 to 59 fill target
  // columns 0 to 49. When x0 reaches x1 nothing overlaps and no row is copied.
  int x0 = std::max(0, -x), x1 = std::min(src.width, dst.width - x);
  for (int sy = std::max(0, -y); sy < src.height && sy + y < dst.height; ++sy)
    if (x0 < x1) std::copy(src.row(sy) + x0, src.row(sy) + x1, dst.row(sy + y) + x + x0);
}

// The one place a presented window is composed for the screen: its pixels
// with the video overlay shown through the key colour.
Surface composed(const HeadlessBackend::Native& n) {
  // A copy, so the overlay is mixed into the result and the window's stored pixels keep their key
  // colour for the next shot.
  Surface out = n.pixels;
  if (out.width > 0 && out.height > 0) {
    static OverlayReader reader;
    RECT screen{n.rect.left, n.rect.top, n.rect.left + out.width, n.rect.top + out.height};
    reader.composite(out.pixels.data(), out.width, out.height, out.width, screen);
  }
  return out;
}

void mouse(MouseAction action, MouseButton button, int x, int y, int wheel_delta = 0) {
  MouseInput in{action, button, POINT{x, y}, wheel_delta};
  // `in` is captured by value because the queued event can run after this function has returned.
  headless_backend().inject([in](Events& e) { e.mouse(0, in); });
}

void key(bool down, win::UINT vk, std::string text, bool known) {
  KeyInput in{down, vk, std::move(text), known};
  headless_backend().inject([in](Events& e) { e.key(0, in); });
}

}  // namespace

namespace headless {

std::int64_t now() { return headless_backend().now_ms(); }

void advance(std::int64_t ms) {
  HeadlessBackend& hb = headless_backend();
  // A negative `ms` counts as 0, so the clock never moves back.
  std::int64_t target = hb.now_ms() + std::max<std::int64_t>(ms, 0);
  for (;;) {
    if (!dispatch_pending()) return;  // WM_QUIT stays for the program's loop
    // The next due time is asked for again after each dispatch, so timers set by handlers take
    // part. From 100, advance(50) with timers due at 120 and 140 stops at 120, then 140, then ends
    // at 150.
    std::int64_t due = next_timer_due();
    if (due > target) break;
    hb.set_now(std::max(hb.now_ms(), due));
  }
  // A handler running its own waiting loop may already have moved the clock past the target, hence
  // the max.
  hb.set_now(std::max(hb.now_ms(), target));
  dispatch_pending();
}

void mouse_move(int x, int y) { mouse(MouseAction::Move, MouseButton::None, x, y); }
void mouse_down(int x, int y, MouseButton b) { mouse(MouseAction::Down, b, x, y); }
void mouse_up(int x, int y, MouseButton b) { mouse(MouseAction::Up, b, x, y); }
void click(int x, int y, MouseButton b) {
  mouse_down(x, y, b);
  mouse_up(x, y, b);
}
void wheel(int x, int y, int delta) { mouse(MouseAction::Wheel, MouseButton::None, x, y, delta); }
void key_down(win::UINT vk) { key(true, vk, {}, false); }
void key_up(win::UINT vk) { key(false, vk, {}, false); }
void key_press(win::UINT vk) {
  key_down(vk);
  key_up(vk);
}
void type_text(std::string_view utf8) {
  key(true, win::VK_PACKET, std::string(utf8), true);
  key(false, win::VK_PACKET, {}, true);
}

Surface screenshot() {
  // Presents still pending must reach the windows' pixels before these are read.
  flush_presents();
  HeadlessBackend& hb = headless_backend();
  Screen s = hb.screen();
  Surface out;
  out.width = s.primary.right - s.primary.left;
  out.height = s.primary.bottom - s.primary.top;
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height),
                    colorref_to_pixel(win::GetSysColor(win::COLOR_BACKGROUND)));
  bool tiled = false;
  // The size check also keeps the tiling loops below from stepping by zero forever.
  if (const Surface* wall = hb.wallpaper(tiled); wall && wall->width > 0 && wall->height > 0) {
    if (tiled) {
      for (int y = 0; y < out.height; y += wall->height)
        for (int x = 0; x < out.width; x += wall->width) blit(out, *wall, x, y);
    } else {
      // A picture larger than the screen gets a negative offset and `blit` crops it evenly: 1000
      // wide on 800 starts at -100 and shows columns 100 to 899.
      blit(out, *wall, (out.width - wall->width) / 2, (out.height - wall->height) / 2);
    }
    if (hb.overlay_on_desktop_flag()) {
      static OverlayReader reader;
      reader.composite(out.pixels.data(), out.width, out.height, out.width, s.primary);
    }
  }
  const auto& stack = hb.stacking();
  // The stacking list runs from top to bottom, so it is walked in reverse for upper windows to
  // paint over lower ones.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const auto& n = hb.windows().at(*it);
    if (n.state == ShowState::Hidden || n.state == ShowState::Minimized) continue;
    blit(out, composed(n), n.rect.left, n.rect.top);
  }
  return out;
}

void set_foreign_background(const Surface& picture) { headless_backend().set_foreign_background(picture); }

Surface window_shot(win::HWND hwnd) {
  flush_presents();
  HeadlessBackend& hb = headless_backend();
  auto it = hb.windows().find(native_window(hwnd));
  // `write_window_shot` recognises an unknown window by this surface's zero width.
  if (it == hb.windows().end()) return Surface{};
  return composed(it->second);
}

bool write_screenshot(const std::string& path, std::string* error) {
  return write_png(path, screenshot(), error);
}

bool write_window_shot(win::HWND hwnd, const std::string& path, std::string* error) {
  Surface s = window_shot(hwnd);
  if (s.width == 0) {
    if (error) *error = "no such top-level window";
    return false;
  }
  return write_png(path, s, error);
}

int cursor_over(win::HWND hwnd) {
  HeadlessBackend& hb = headless_backend();
  auto it = hb.windows().find(native_window(hwnd));
  return it == hb.windows().end() ? 0 : it->second.cursor;
}

}  // namespace headless
}  // namespace platform
