// The headless display: windows are rectangles with a copy of their last
// presented pixels, input is a queue the tests fill, time is a number the
// tests move. Everything else happens above the backend boundary.
#include "backend/headless/headless_backend.h"

#include "overlay/overlay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

// Windows live in a map by id, while a separate list of ids, front first, holds the stacking
// order; the calls that change a window ignore an id the map lacks. Input waits as closures that
// take the event sink, and pump() runs them, so the sink must be set before queued input is
// pumped.
HeadlessBackend::HeadlessBackend(int width, int height)
    : m_width(std::max(1, width)), m_height(std::max(1, height)) {
  overlay_use_display(nullptr);
}

Screen HeadlessBackend::screen() {
  RECT r{0, 0, m_width, m_height};
  return Screen{r, r};
}

// A watch that ran already counts as the delivered event, so queued input and the clock stay
// untouched until the next call. The clock never runs backwards: at 500, a deadline of 300 leaves
// it at 500.
void HeadlessBackend::pump(std::int64_t deadline_ms) {
  // Watched descriptors are real: they are looked at, never waited for.
  if (wait_for_descriptors({}, std::chrono::nanoseconds(0))) return;
  if (m_queue.empty()) {
    if (deadline_ms == kForever) {
      std::fprintf(stderr,
                   "headless display: the program waits for input, but none is queued and no "
                   "timer is set, so it would wait forever\n");
      std::abort();
    }
    // Nothing happens until the next timer: the virtual clock jumps there.
    m_now = std::max(m_now, deadline_ms);
    return;
  }
  // The queue is emptied before any handler runs, so input queued by a handler waits for a later
  // or nested pump instead of disturbing this loop.
  auto events = std::move(m_queue);
  m_queue.clear();
  for (auto& e : events) e(*m_events);
}

NativeId HeadlessBackend::create_window(const WindowSpec& plan) {
  NativeId id = m_next++;
  Native& n = m_windows[id];
  n.rect = plan.rect;
  n.topmost = plan.topmost;
  m_stack.insert(m_stack.begin(), id);
  return id;
}

void HeadlessBackend::set_geometry(NativeId window, const RECT& rect) {
  auto it = m_windows.find(window);
  if (it != m_windows.end()) it->second.rect = rect;
}

void HeadlessBackend::present(NativeId window, const Surface& surface, std::span<const RECT> damage) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  Surface& dst = it->second.pixels;
  // A first present or a size change copies the whole surface whatever the damage, since the
  // partial copy below needs equal dimensions.
  if (dst.width != surface.width || dst.height != surface.height) {
    dst = surface;
    return;
  }
  for (const RECT& r : damage) {
    int x0 = std::max(0, static_cast<int>(r.left)), x1 = std::min(surface.width, static_cast<int>(r.right));
    int y0 = std::max(0, static_cast<int>(r.top)), y1 = std::min(surface.height, static_cast<int>(r.bottom));
    for (int y = y0; y < y1; ++y) std::copy(surface.row(y) + x0, surface.row(y) + x1, dst.row(y) + x0);
  }
}

void HeadlessBackend::show(NativeId window, ShowState state, bool) {
  auto it = m_windows.find(window);
  if (it != m_windows.end()) it->second.state = state;
}

void HeadlessBackend::restack(NativeId window, NativeId above, bool topmost, bool remove_only) {
  auto it = std::find(m_stack.begin(), m_stack.end(), window);
  if (it != m_stack.end()) m_stack.erase(it);
  if (remove_only) return;
  auto w = m_windows.find(window);
  if (w == m_windows.end()) return;
  w->second.topmost = topmost;
  // The search follows the erase, which could invalidate earlier iterators. Insertion goes before
  // the position, hence the step past `above`: with A, B, C, putting C below A gives A, C, B. An
  // `above` not in the list puts the window at the bottom.
  auto at = above == 0 ? m_stack.begin() : std::find(m_stack.begin(), m_stack.end(), above);
  if (at != m_stack.end() && above != 0) ++at;
  m_stack.insert(at, window);
}

void HeadlessBackend::set_cursor(NativeId window, const CursorImage& cursor) {
  auto it = m_windows.find(window);
  if (it != m_windows.end()) it->second.cursor = cursor.standard;
}

void HeadlessBackend::warp_pointer(POINT screen) {
  inject([screen](Events& e) { e.mouse(0, MouseInput{MouseAction::Move, MouseButton::None, screen, 0}); });
}

std::unique_ptr<Backend> make_headless_backend(int width, int height) {
  return std::make_unique<HeadlessBackend>(width, height);
}

HeadlessBackend& headless_backend() {
  // has_backend() is asked first because backend() would otherwise choose a display or end the
  // program.
  auto* hb = has_backend() ? dynamic_cast<HeadlessBackend*>(&backend()) : nullptr;
  if (hb == nullptr) {
    std::fprintf(stderr, "headless display: not in use; call platform::use_headless_display first\n");
    std::abort();
  }
  return *hb;
}

}  // namespace platform
