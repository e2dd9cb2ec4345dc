// The notification-area icon with a real tray (trayer): it docks, shows
// its picture, reports clicks, moves into a tray that starts later, and
// without any tray there is no icon and no error.
#include <gtest/gtest.h>

#include "x11_support.h"
#include "backend/x11/x11_backend.h"
#include "tests/support/xvfb.h"

#include <X11/Xatom.h>

using namespace platform;
using platform::x11::X11Backend;
using std::chrono::milliseconds;

namespace {

// Tests the tray icon from both ends: a backend under test on one X connection and an independent
// observer on a second one, both on an X server started for the test. start() brings up the
// server, with or without a tray, then the backend with its two event recorders, then the
// observer. The backend acts on the tray and reports input while it is pumped, so the tests
// alternate a change or simulated input with pump_until or pump_for. They then check window
// parents, screen pixels and the recorded events.
struct TrayRecorder : TrayEvents {
  std::vector<std::pair<std::uint32_t, MouseInput>> events;
  void tray_mouse(std::uint32_t id, const MouseInput& in) override { events.push_back({id, in}); }
};

// Opaque red with 16 of its 256 pixels fully transparent. On the screen the red reads as 0xE00000,
// the value the test counts, and the diagonal shows whether transparency was kept.
TrayIconSpec red_icon(const std::string& tip) {
  TrayIconSpec icon;
  icon.width = icon.height = 16;
  icon.argb.assign(256, 0xFFE00000);
  for (int i = 0; i < 16; ++i) icon.argb[static_cast<std::size_t>(i) * 16 + i] = 0x00000000;  // a transparent diagonal
  icon.tip = tip;
  return icon;
}

// Returns None when the query fails. XQueryTree allocates the child list although just the parent
// is wanted, so it has to be freed here.
Window parent_of(Display* dpy, Window w) {
  Window root = None, parent = None, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, w, &root, &parent, &kids, &n)) return None;
  if (kids) XFree(kids);
  return parent;
}

}  // namespace

struct Tray_ : ::testing::Test {
  void start(bool tray) {
    x = std::make_unique<telvana::test::Xvfb>(telvana::test::XvfbOptions{.tray = tray});
    ASSERT_TRUE(x->ok()) << x->error();
    std::string error;
    backend = X11Backend::open(x->display().c_str(), error);
    ASSERT_TRUE(backend) << error;
    backend->set_events(&events);
    backend->set_tray_events(&tray_events);
    observer = XOpenDisplay(x->display().c_str());
  }
  // The backend goes first, while the recorders it points to and the server it talks to still
  // exist. The server itself ends later, with the fixture's members.
  void TearDown() override {
    backend.reset();
    if (observer) XCloseDisplay(observer);
  }
  // Having a window is not enough: a docked icon has been reparented into the tray, so its parent
  // is no longer the root.
  bool docked(std::uint32_t id) {
    Window icon = backend->tray_icon_window(id);
    return icon != None && parent_of(observer, icon) != DefaultRootWindow(observer);
  }

  std::unique_ptr<telvana::test::Xvfb> x;
  std::unique_ptr<X11Backend> backend;
  x11test::RecordingEvents events;
  TrayRecorder tray_events;
  Display* observer = nullptr;
};

TEST_F(Tray_, TheIconDocksShowsItsPictureAndReportsClicks) {
  start(true);
  backend->tray_set(7, red_icon("Telvana (ČT1)"));
  ASSERT_TRUE(x11test::pump_until(*backend, [&] { return docked(7); })) << "the icon never docked";
  // Docking proves the reparenting, not the painting, so the icon gets time to reach its final
  // place and draw itself before it is measured.
  x11test::pump_for(*backend, milliseconds(200));
  Window icon = backend->tray_icon_window(7);
  int ix = 0, iy = 0;
  Window child;
  XWindowAttributes wa{};
  XGetWindowAttributes(observer, icon, &wa);
  // The position in wa is relative to the tray's window. Translating the icon's own 0,0 to the
  // root gives the screen position that both the grab and the pointer need.
  XTranslateCoordinates(observer, icon, DefaultRootWindow(observer), 0, 0, &ix, &iy, &child);
  ASSERT_GT(wa.width, 0);
  auto px = x11test::grab_screen(observer, ix, iy, wa.width, wa.height);
  x11test::save_png(std::string(TELVANA_TEST_DIR) + "/x11_tray_icon.png", px, wa.width, wa.height);
  // For a 16 by 16 icon shown unscaled, 240 of 256 pixels are red: above the lower bound of 85 and
  // below the 256 that a painted diagonal would give.
  int red = static_cast<int>(std::count(px.begin(), px.end(), 0xE00000u));
  EXPECT_GT(red, wa.width * wa.height / 3) << "the picture is not in the tray";
  EXPECT_LT(red, wa.width * wa.height) << "the transparent pixels were painted";

  int cx = ix + wa.width / 2 + 2, cy = iy + wa.height / 2 - 3;  // off the transparent diagonal
  pid_t p = x->spawn({"/usr/bin/xdotool", "mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
  x->wait_child(p, milliseconds(3000));
  // Up ends the click, so once it has arrived the Down before it should be recorded too.
  ASSERT_TRUE(x11test::pump_until(*backend, [&] {
    return std::any_of(tray_events.events.begin(), tray_events.events.end(),
                       [](auto& e) { return e.second.action == MouseAction::Up; });
  }));
  std::vector<MouseAction> clicks;
  for (auto& [id, in] : tray_events.events) {
    EXPECT_EQ(id, 7u);
    // The number of moves depends on how the pointer travelled, so they are left out of the
    // sequence, but their id has been checked above.
    if (in.action == MouseAction::Move) continue;
    clicks.push_back(in.action);
    EXPECT_EQ(in.button, MouseButton::Right);
    EXPECT_EQ(in.screen.x, cx);
    EXPECT_EQ(in.screen.y, cy);
  }
  EXPECT_EQ(clicks, (std::vector<MouseAction>{MouseAction::Down, MouseAction::Up}));

  // Hovering shows the hint above the icon (the tray is at the bottom).
  p = x->spawn({"/usr/bin/xdotool", "mousemove", "10", "10", "sleep", "0.1", "mousemove", std::to_string(cx),
                std::to_string(cy)});
  // The pointer went to 10,10 first so that it enters the icon anew.
  x->wait_child(p, milliseconds(3000));
  Atom type = XInternAtom(observer, "_NET_WM_WINDOW_TYPE", False);
  Atom tooltip = XInternAtom(observer, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
  XWindowAttributes tip{};
  ASSERT_TRUE(x11test::pump_until(*backend, [&] {
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    XQueryTree(observer, DefaultRootWindow(observer), &root, &parent, &kids, &n);
    bool found = false;
    for (unsigned i = 0; i < n && !found; ++i) {
      // The type is tested before the attributes are read, and the loop stops at the first match,
      // so `tip` keeps the tooltip's geometry. As a child of the root, its x and y are already
      // screen coordinates.
      auto t = x11::read_card32_one(observer, kids[i], type, XA_ATOM);
      if (t && *t == tooltip && XGetWindowAttributes(observer, kids[i], &tip) && tip.map_state == IsViewable) found = true;
    }
    if (kids) XFree(kids);
    return found;
  })) << "no tooltip";
  x11test::pump_for(*backend, milliseconds(100));
  auto tip_px = x11test::grab_screen(observer, tip.x, tip.y, tip.width, tip.height);
  x11test::save_png(std::string(TELVANA_TEST_DIR) + "/x11_tray_tooltip.png", tip_px, tip.width, tip.height);
  // Pale paper with dark writing on it.
  EXPECT_GT(std::count(tip_px.begin(), tip_px.end(), 0xFFFFE1u), tip.width * tip.height / 2);
  EXPECT_GT(std::count(tip_px.begin(), tip_px.end(), 0x000000u), 10);
  // The row at y plus height is the first one below the hint, so touching the icon's top edge is
  // allowed but overlapping it is not.
  EXPECT_LE(tip.y + tip.height, iy);
  EXPECT_GT(tip.width, 20);

  backend->tray_remove(7);
  x11test::pump_for(*backend, milliseconds(50));
  EXPECT_EQ(backend->tray_icon_window(7), None);
}

TEST_F(Tray_, WithoutATrayThereIsNoIconUntilOneStarts) {
  start(false);
  backend->tray_set(1, red_icon("hint"));
  x11test::pump_for(*backend, milliseconds(100));
  EXPECT_EQ(backend->tray_icon_window(1), None);
  backend->tray_set(1, red_icon("new hint"));  // updating an undocked icon is fine too

  ASSERT_TRUE(x->start_tray());
  // No further tray_set is made: the backend has to notice the new tray while being pumped and
  // dock the icon it was given earlier.
  ASSERT_TRUE(x11test::pump_until(*backend, [&] { return docked(1); })) << "no dock into the tray that started";
  // The tray goes away and comes back: the icon follows.
  x->stop_tray();
  // Waiting for the old icon window to vanish first keeps the last check from being met by the
  // earlier docking.
  ASSERT_TRUE(x11test::pump_until(*backend, [&] { return backend->tray_icon_window(1) == None; }));
  ASSERT_TRUE(x->start_tray());
  EXPECT_TRUE(x11test::pump_until(*backend, [&] { return docked(1); }));
}
