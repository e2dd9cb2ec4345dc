// Our windows against a window manager and other clients: the window
// functions a style asks the manager for, a window moved wholly off the
// screen stays off it (and comes back exactly), and open popups stay above
// windows other clients raise.
#include <gtest/gtest.h>

#include "x11_support.h"
#include "backend/x11/x11_backend.h"
#include "tests/support/xvfb.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

using namespace platform;
using platform::x11::X11Backend;
using std::chrono::milliseconds;

namespace {

constexpr std::uint32_t kOurs = 0x20C040;    // what our windows present
constexpr std::uint32_t kTheirs = 0xC02020;  // another client's window

struct OnScreen : ::testing::Test {
  void start(bool window_manager) {
    x = std::make_unique<telvana::test::Xvfb>(telvana::test::XvfbOptions{.width = 640, .height = 480,
                                                                           .window_manager = window_manager});
    ASSERT_TRUE(x->ok()) << x->error();
    std::string error;
    backend = X11Backend::open(x->display().c_str(), error);
    ASSERT_TRUE(backend) << error;
    backend->set_events(&events);
    // Every exposed window is painted again, as the core would.
    events.on_expose = [this](NativeId id, const RECT&) {
      auto it = surfaces.find(id);
      if (it == surfaces.end()) return;
      RECT all{0, 0, it->second.width, it->second.height};
      backend->present(id, it->second, {&all, 1});
    };
    other = XOpenDisplay(x->display().c_str());
    ASSERT_TRUE(other);
  }
  void TearDown() override {
    if (other) XCloseDisplay(other);
    backend.reset();
  }
  NativeId shown(const char* caption, RECT r, bool decorated, WindowKind kind = WindowKind::Normal) {
    WindowSpec s;
    s.rect = r;
    s.caption = caption;
    s.class_name = "Placement";
    s.decoration.caption = decorated;
    s.decoration.system_menu = decorated;
    s.decoration.border = decorated;
    s.kind = kind;
    s.topmost = kind == WindowKind::Popup;
    NativeId id = backend->create_window(s);
    surfaces[id] = x11test::solid_surface(r.right - r.left, r.bottom - r.top, kOurs);
    backend->show(id, ShowState::Normal, false);
    if (kind == WindowKind::Popup) backend->restack(id, 0, true);
    return id;
  }
  void settle(milliseconds ms = milliseconds(400)) { x11test::pump_for(*backend, ms); }
  // How many pixels of `colour` the screen shows in r (the whole screen by default).
  int count(std::uint32_t colour, RECT r = {0, 0, 640, 480}) {
    auto px = x11test::grab_screen(other, r.left, r.top, r.right - r.left, r.bottom - r.top);
    return static_cast<int>(std::count(px.begin(), px.end(), colour));
  }
  // Where the server has the window's corner, in root coordinates.
  POINT server_corner(NativeId id) {
    int rx = 0, ry = 0;
    Window child = None;
    XTranslateCoordinates(other, static_cast<Window>(id), DefaultRootWindow(other), 0, 0, &rx, &ry, &child);
    return {rx, ry};
  }
  // Another client's plain window, mapped and raised over r.
  Window theirs(RECT r, bool override_redirect) {
    XSetWindowAttributes wa{};
    wa.background_pixel = kTheirs;
    wa.override_redirect = override_redirect ? True : False;
    Window w = XCreateWindow(other, DefaultRootWindow(other), r.left, r.top, static_cast<unsigned>(r.right - r.left),
                             static_cast<unsigned>(r.bottom - r.top), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWBackPixel | CWOverrideRedirect, &wa);
    XSizeHints* size = XAllocSizeHints();
    size->flags = USPosition | PWinGravity;
    size->x = r.left;
    size->y = r.top;
    size->win_gravity = StaticGravity;
    XSetWMNormalHints(other, w, size);
    XFree(size);
    XStoreName(other, w, "theirs");
    XMapRaised(other, w);
    XFlush(other);
    return w;
  }

  std::unique_ptr<telvana::test::Xvfb> x;
  std::unique_ptr<X11Backend> backend;
  x11test::RecordingEvents events;
  std::map<NativeId, Surface> surfaces;
  Display* other = nullptr;
};

struct Placement : OnScreen, ::testing::WithParamInterface<bool> {
  void SetUp() override { start(GetParam()); }
};

// Without a manager the platform draws every frame and asks for none.
struct UnderOpenbox : OnScreen {
  void SetUp() override { start(true); }
};

// A message box or dialog asks the manager for moving and closing only; the
// minimise and maximise functions and buttons, and resizing, only when its
// style has them. (openbox shows all its buttons whatever a client asks and
// keeps minimising; it takes away maximising and resizing.)
TEST_F(UnderOpenbox, TheManagerIsOfferedOnlyTheFunctionsTheStyleHas) {
  constexpr std::uint32_t resize = 2, move = 4, minimize = 8, maximize = 16, close = 32;
  constexpr std::uint32_t decor_resize = 4, decor_minimize = 32, decor_maximize = 64;
  struct Case {
    const char* name;
    bool minimize_box, maximize_box, sizable;
    std::uint32_t functions;
  };
  const Case cases[] = {
      {"message box", false, false, false, move | close},
      {"minimise box", true, false, false, move | close | minimize},
      {"sizable with both boxes", true, true, true, move | close | minimize | maximize | resize},
  };
  Atom motif = XInternAtom(other, "_MOTIF_WM_HINTS", False);
  Atom allowed = XInternAtom(other, "_NET_WM_ALLOWED_ACTIONS", False);
  Atom maximize_action = XInternAtom(other, "_NET_WM_ACTION_MAXIMIZE_HORZ", False);
  Atom resize_action = XInternAtom(other, "_NET_WM_ACTION_RESIZE", False);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSpec s;
    s.rect = {100, 100, 300, 200};
    s.caption = c.name;
    s.class_name = "Placement";
    s.decoration = {.caption = true, .system_menu = true, .minimize_box = c.minimize_box,
                    .maximize_box = c.maximize_box, .sizable = c.sizable, .border = true};
    s.kind = WindowKind::Dialog;
    NativeId id = backend->create_window(s);
    backend->show(id, ShowState::Normal, false);
    settle();
    auto hints = x11::read_card32(other, static_cast<Window>(id), motif, motif, 5);
    ASSERT_TRUE(hints && hints->size() == 5);
    EXPECT_EQ(hints->at(1), c.functions);
    EXPECT_EQ((hints->at(2) & decor_minimize) != 0, c.minimize_box);
    EXPECT_EQ((hints->at(2) & decor_maximize) != 0, c.maximize_box);
    EXPECT_EQ((hints->at(2) & decor_resize) != 0, c.sizable);
    auto actions = x11::read_card32(other, static_cast<Window>(id), allowed, XA_ATOM, 64);
    ASSERT_TRUE(actions) << "the manager lists no allowed actions";
    auto has = [&](Atom a) { return std::find(actions->begin(), actions->end(), a) != actions->end(); };
    EXPECT_EQ(has(maximize_action), c.maximize_box);
    EXPECT_EQ(has(resize_action), c.sizable);
    backend->destroy_window(id);
  }
}

// A window manager pulls a window moved wholly off the screen back until a
// strip of it shows; the display keeps it off, tells the core nothing
// else, lets other clients see it shown, and brings it back exactly.
TEST_P(Placement, AWindowMovedOffTheScreenStaysOffAndComesBack) {
  struct Case {
    const char* name;
    bool decorated;
    RECT place;
  };
  const Case cases[] = {{"captioned", true, {100, 120, 300, 220}}, {"plain", false, {320, 200, 520, 300}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NativeId id = shown(c.name, c.place, c.decorated);
    settle();
    POINT home = server_corner(id);
    ASSERT_EQ(home.x, c.place.left);
    ASSERT_EQ(home.y, c.place.top);
    ASSERT_GT(count(kOurs), 0) << "the window does not show";
    events.configures.clear();
    events.states.clear();

    int w = c.place.right - c.place.left, h = c.place.bottom - c.place.top;
    backend->set_geometry(id, RECT{2000, c.place.top, 2000 + w, c.place.top + h});
    settle(milliseconds(600));
    EXPECT_EQ(count(kOurs), 0) << "part of the window shows";
    EXPECT_EQ(server_corner(id).x, 2000);
    EXPECT_TRUE(events.configures.empty()) << "the core was told of a place it did not ask for, x "
                                           << events.configures.front().second.left;
    EXPECT_TRUE(events.states.empty());
    // Another process sees it shown, where it was put.
    {
      std::string error;
      auto peer = X11Backend::open(x->display().c_str(), error);
      ASSERT_TRUE(peer) << error;
      NativeWindowInfo info;
      ASSERT_TRUE(peer->describe_window(id, info));
      EXPECT_TRUE(info.visible);
      EXPECT_GE(info.rect.left, 2000 - 32);
    }

    backend->set_geometry(id, c.place);
    settle(milliseconds(600));
    POINT back = server_corner(id);
    EXPECT_EQ(back.x, c.place.left);
    EXPECT_EQ(back.y, c.place.top);
    EXPECT_EQ(count(kOurs, c.place), w * h) << "the window is not back whole";
    EXPECT_TRUE(events.configures.empty());
    backend->destroy_window(id);
    settle(milliseconds(200));
  }
}

// A menu stays above a window another client maps or raises over it (a
// video window raising itself while the menu is open), but does not take
// turns with another client's own popup.
TEST_P(Placement, OpenPopupsStayAboveWindowsOthersRaise) {
  const RECT menu{200, 150, 320, 300};
  NativeId popup = shown("menu", menu, false, WindowKind::Popup);
  settle();
  const int area = (menu.right - menu.left) * (menu.bottom - menu.top);
  ASSERT_EQ(count(kOurs, menu), area);

  Window w = theirs({150, 100, 450, 400}, false);
  settle();
  EXPECT_EQ(count(kOurs, menu), area) << "a newly mapped window covers the menu";
  XRaiseWindow(other, w);
  XFlush(other);
  settle();
  EXPECT_EQ(count(kOurs, menu), area) << "a raised window covers the menu";
  EXPECT_GT(count(kTheirs), 0) << "the other window is not on the screen at all";

  // Their popup over ours wins: it was opened last.
  Window tip = theirs({210, 160, 260, 200}, true);
  settle();
  EXPECT_EQ(count(kTheirs, {210, 160, 260, 200}), 50 * 40);

  // Once the menu is closed, nothing is kept above any more.
  backend->show(popup, ShowState::Hidden, false);
  XUnmapWindow(other, tip);
  XRaiseWindow(other, w);
  XFlush(other);
  settle();
  EXPECT_EQ(count(kOurs, menu), 0);
  backend->show(popup, ShowState::Normal, false);
  backend->restack(popup, 0, true);
  settle();
  EXPECT_EQ(count(kOurs, menu), area) << "the menu opened again is not on top";
}

// Closing a modal dialog hides it and restacks its owner's windows in one
// go, naming the dialog as the sibling of the frame below it. The manager
// handles the unmap only later, so at that moment the dialog is still in its
// stacking list, and openbox crashed on a restack that named it. A window
// that is not shown is never named in a restack.
TEST_F(UnderOpenbox, RestacksNamingAWindowJustHiddenLeaveTheManagerRunning) {
  NativeId frame = shown("frame", {40, 40, 240, 200}, true);
  NativeId panel = shown("panel", {60, 260, 300, 320}, true);
  settle();
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    WindowSpec s;
    s.rect = {300, 100, 500, 300};
    s.caption = "dialog";
    s.class_name = "Placement";
    s.decoration = {.caption = true, .system_menu = true, .border = true};
    s.kind = WindowKind::Dialog;
    s.owner = panel;
    NativeId dialog = backend->create_window(s);
    surfaces[dialog] = x11test::solid_surface(200, 200, kOurs);
    backend->show(dialog, ShowState::Normal, false);
    settle(milliseconds(150));
    backend->show(dialog, ShowState::Hidden, false);
    backend->activate(panel);
    backend->restack(panel, 0, false);
    backend->restack(dialog, panel, false);
    backend->restack(frame, dialog, false);
    settle(milliseconds(150));
    backend->destroy_window(dialog);
    surfaces.erase(dialog);
    int status = 0;
    ASSERT_TRUE(x->window_manager_running(&status)) << "openbox ended with status " << status;
  }
  // The owner's windows still take their places below one another.
  backend->restack(frame, panel, false);
  settle();
  EXPECT_GT(count(kOurs), 0);
}

INSTANTIATE_TEST_SUITE_P(X11, Placement, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithWindowManager" : "WithoutWindowManager"; });

}  // namespace
