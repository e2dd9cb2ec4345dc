// What we know of every top-level window on the display, kept current by
// events instead of asked for again: the panel looks its video window up
// by caption before nearly every command, and each lookup walks every
// window's title. Without the cache one lookup costs a dozen round trips
// per window; with it, one round trip and a tree query.
//
// Correctness: the first look at a window selects PropertyChange and
// StructureNotify on it (roots' children: SubstructureNotify on the root),
// and every later change arrives as an event that drops the stale part.
// Before answering, events the server has sent are taken into account
// (one XSync, then a scan of the queue that removes nothing).
#pragma once

#include "backend/backend.h"
#include "backend/x11/connection.h"
#include "backend/x11/windows.h"

#include <chrono>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::x11 {

class WindowCache {
 public:
  // `mine` tells windows of this connection, whose event masks are ours
  // to set elsewhere and must never be replaced here.
  WindowCache(Connection& c, std::function<bool(Window)> mine);
  ~WindowCache();

  // As list_toplevels(): shown client windows from the top, then hidden ones.
  std::vector<Window> list();
  // Caption, class, process, mark, visibility, state, outer rectangle and
  // owner of a client window; false when it is gone.
  bool describe(Window w, NativeWindowInfo& info);
  // Every event the pump sees passes here first (nothing is consumed).
  void note(const XEvent& ev);

 private:
  struct Entry {
    bool watched = false;
    std::optional<std::string> title, cls;
    std::optional<ForeignInfo> info;
    std::optional<std::uint32_t> wm_state;        // 0 when absent
    std::optional<std::vector<std::uint32_t>> net_state;
    std::optional<bool> viewable;
    std::optional<Rect> outer;
    std::optional<Window> owner;
    std::optional<bool> parked;                   // shown, kept off the screen unmapped
  };
  // What a child of the root stands for: a client (itself or the client in
  // its frame), or nothing to list.
  struct Top {
    Window client = None;
    bool hidden = false;
  };
  void catch_up();
  Entry& entry(Window w);
  std::optional<Top> classify(Window top);
  void forget(Window w);

  Connection& m_c;
  std::function<bool(Window)> m_mine;
  std::unordered_map<Window, Entry> m_entries;
  std::unordered_map<Window, Top> m_tops;
  std::unordered_map<Window, Window> m_client_top;  // client -> the root child holding it
  std::chrono::steady_clock::time_point m_synced{};
};

}  // namespace platform::x11
