// The headless display's backend class, shared by its test helpers.
#pragma once

#include "backend/backend.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace platform {

class HeadlessBackend : public Backend {
public:
  // One window as the display knows it. The pixels keep the size of the last present, which can
  // differ from rect after set_geometry() until the next present.
  struct Native {
    RECT rect;
    ShowState state = ShowState::Hidden;
    bool topmost = false;
    Surface pixels;         // as last presented
    int cursor = 0;         // IDC_ number last set
  };

  HeadlessBackend(int width, int height);

  Screen screen() override;
  std::int64_t now_ms() override { return m_now; }
  void pump(std::int64_t deadline_ms) override;
  NativeId create_window(const WindowSpec& plan) override;
  // Goes through the private restack() with remove_only set, so the id leaves m_stack too.
  // screenshot() looks up each stacked id with at(), which throws for an id without an entry.
  void destroy_window(NativeId window) override { m_windows.erase(window); restack(window, 0, false, true); }
  void set_geometry(NativeId window, const RECT& rect) override;
  void present(NativeId window, const Surface& surface, std::span<const RECT> damage) override;
  void show(NativeId window, ShowState state, bool activate) override;
  void restack(NativeId window, NativeId above, bool topmost) override { restack(window, above, topmost, false); }
  void set_cursor(NativeId window, const CursorImage& cursor) override;
  void warp_pointer(POINT screen) override;

  // Test side.
  void inject(std::function<void(Events&)> event) { m_queue.push_back(std::move(event)); }
  void set_now(std::int64_t now) { m_now = now; }
  const std::map<NativeId, Native>& windows() const { return m_windows; }
  const std::vector<NativeId>& stacking() const { return m_stack; }  // top first
  const Surface* wallpaper(bool& tiled) const {
    tiled = m_wallpaper_tiled;
    return m_wallpaper_set ? &m_wallpaper : nullptr;
  }
  bool overlay_on_desktop_flag() const { return m_overlay_on_desktop; }
  void set_foreign_background(const Surface& picture) {
    m_wallpaper = picture;
    m_wallpaper_set = true;
    m_wallpaper_tiled = false;
    m_wallpaper_ours = false;
  }

private:
  // Takes the window out of the stack and, unless remove_only is set, puts it back at its new
  // place. An id missing from m_windows is not put back.
  void restack(NativeId window, NativeId above, bool topmost, bool remove_only);

  int m_width, m_height;
  std::int64_t m_now = 0;
  // Ids start at 1 because restack() reads 0 as "no window above".
  NativeId m_next = 1;
  std::map<NativeId, Native> m_windows;
  std::vector<NativeId> m_stack;
  std::deque<std::function<void(Events&)>> m_queue;
};

// The current display when it is the headless one; stops the test otherwise.
HeadlessBackend& headless_backend();

}  // namespace platform
