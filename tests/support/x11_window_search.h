// Finding a window of an X display by its name, as another client sees it.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace telvana::test {

inline int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// Any window of the display with this WM_NAME (with `viewable`, only one
// that is mapped and shown), searched through the whole tree (a window
// manager's frames included); None when there is none. Windows that go
// while it looks are passed over.
inline Window x_window_named(Display* dpy, const std::string& title, bool viewable = false) {
  XSync(dpy, False);
  auto* previous = XSetErrorHandler(ignore_x_errors);
  struct Restore {
    Display* dpy;
    XErrorHandler handler;
    ~Restore() {
      XSync(dpy, False);
      XSetErrorHandler(handler);
    }
  } restore{dpy, previous};
  std::vector<Window> todo{DefaultRootWindow(dpy)};
  while (!todo.empty()) {
    Window cur = todo.back(), root = None, parent = None, *kids = nullptr;
    todo.pop_back();
    unsigned n = 0;
    if (!XQueryTree(dpy, cur, &root, &parent, &kids, &n)) continue;
    for (unsigned i = 0; i < n; ++i) {
      char* name = nullptr;
      bool match = XFetchName(dpy, kids[i], &name) && name && title == name;
      if (name) XFree(name);
      XWindowAttributes a;
      if (match && viewable) match = XGetWindowAttributes(dpy, kids[i], &a) && a.map_state == IsViewable;
      if (match) {
        Window w = kids[i];
        XFree(kids);
        return w;
      }
      todo.push_back(kids[i]);
    }
    if (kids) XFree(kids);
  }
  return None;
}

}  // namespace telvana::test
