// The program's icon on the X11 display's windows: every kind of top-level
// window carries _NET_WM_ICON, the icon theme's images at 16, 32, 48 and 64
// pixels (the build's icons/hicolor beside bin/; a test program has no
// icon of its own, so it shows the suite's), as another client reads them.
#include <gtest/gtest.h>

#include "x11_support.h"
#include "backend/x11/x11_backend.h"
#include "tests/support/xvfb.h"

#include <X11/Xatom.h>

using namespace platform;
using platform::x11::X11Backend;

namespace {

WindowSpec plan(const char* caption, WindowKind kind) {
  WindowSpec s;
  s.rect = {10, 10, 110, 90};
  s.caption = caption;
  s.class_name = "TestClass";
  s.kind = kind;
  s.decoration.caption = kind != WindowKind::Popup;
  return s;
}

}  // namespace

TEST(X11WindowIcon, EveryTopLevelWindowCarriesTheIconAtFourSizes) {
  for (bool wm : {false, true}) {
    SCOPED_TRACE(wm ? "with a window manager" : "without a window manager");
    telvana::test::Xvfb x({.window_manager = wm});
    ASSERT_TRUE(x.ok()) << x.error();
    std::string error;
    auto backend = X11Backend::open(x.display().c_str(), error);
    ASSERT_TRUE(backend) << error;
    x11test::RecordingEvents events;
    backend->set_events(&events);
    std::vector<NativeId> windows;
    for (WindowKind kind : {WindowKind::Normal, WindowKind::Dialog, WindowKind::Utility, WindowKind::Popup})
      windows.push_back(backend->create_window(plan("Icon", kind)));
    XSync(backend->connection().dpy(), False);

    Display* observer = XOpenDisplay(x.display().c_str());
    ASSERT_NE(observer, nullptr);
    Atom net_wm_icon = XInternAtom(observer, "_NET_WM_ICON", False);
    std::optional<std::vector<std::uint32_t>> first;
    for (NativeId w : windows) {
      auto icon = x11::read_card32(observer, static_cast<Window>(w), net_wm_icon, XA_CARDINAL, 1 << 16);
      ASSERT_TRUE(icon.has_value()) << "window " << w << " has no _NET_WM_ICON";
      if (!first) first = icon;
      EXPECT_EQ(*icon, *first) << "the windows carry different icons";
    }
    // Width, height, then the pixels, for each size in turn.
    const std::vector<std::uint32_t>& items = *first;
    std::size_t at = 0;
    for (std::uint32_t size : {16u, 32u, 48u, 64u}) {
      SCOPED_TRACE(size);
      ASSERT_LE(at + 2, items.size());
      ASSERT_EQ(items[at], size);
      ASSERT_EQ(items[at + 1], size);
      const std::uint32_t* px = &items[at + 2];
      ASSERT_LE(at + 2 + size * size, items.size());
      EXPECT_EQ(px[(size - 1) * size] >> 24, 0u) << "the bottom-left corner is not transparent";
      std::uint32_t centre = px[(size / 2) * size + size / 2];
      EXPECT_EQ(centre >> 24, 255u) << "the middle is not opaque";
      EXPECT_NE(centre & 0xFFFFFF, 0u) << "the middle is black: no colours";
      at += 2 + static_cast<std::size_t>(size) * size;
    }
    EXPECT_EQ(at, items.size());
    XCloseDisplay(observer);
    for (NativeId w : windows) backend->destroy_window(w);
  }
}
