// Finding a window of an X display by its name or class, and where it
// stands in the stacking order, as another client sees it.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

// The same search by the window's class (the second string of WM_CLASS).
inline Window x_window_of_class(Display* dpy, const std::string& res_class) {
  XSync(dpy, False);
  auto* previous = XSetErrorHandler(ignore_x_errors);
  Window found = None;
  std::vector<Window> todo{DefaultRootWindow(dpy)};
  while (!todo.empty() && found == None) {
    Window cur = todo.back(), root = None, parent = None, *kids = nullptr;
    todo.pop_back();
    unsigned n = 0;
    if (!XQueryTree(dpy, cur, &root, &parent, &kids, &n)) continue;
    for (unsigned i = 0; i < n && found == None; ++i) {
      XClassHint hint{};
      if (XGetClassHint(dpy, kids[i], &hint)) {
        if (hint.res_class && res_class == hint.res_class) found = kids[i];
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
      }
      todo.push_back(kids[i]);
    }
    if (kids) XFree(kids);
  }
  XSync(dpy, False);
  XSetErrorHandler(previous);
  return found;
}

// Where a window stands among the root's children, bottom first (the place
// of its window manager's frame when it has one); -1 when it is not there.
inline int x_stack_place(Display* dpy, Window w) {
  Window root = None, parent = None, *kids = nullptr;
  unsigned n = 0;
  for (;;) {
    if (!XQueryTree(dpy, w, &root, &parent, &kids, &n)) return -1;
    if (kids) XFree(kids);
    if (parent == root) break;
    w = parent;
  }
  if (!XQueryTree(dpy, root, &root, &parent, &kids, &n)) return -1;
  int place = -1;
  for (unsigned i = 0; i < n; ++i)
    if (kids[i] == w) place = static_cast<int>(i);
  if (kids) XFree(kids);
  return place;
}

}  // namespace telvana::test
