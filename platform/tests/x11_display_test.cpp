// The X11 display through the backend interface, on a private Xvfb with
// and without a window manager: the hints another client reads, the
// stacking order of every top-level window, presenting damaged
// rectangles with and without MIT-SHM, and input.
#include <gtest/gtest.h>

#include "x11_support.h"
#include "backend/x11/x11_backend.h"
#include "tests/support/xvfb.h"

#include <X11/Xatom.h>

#include <fstream>

using namespace platform;
using platform::x11::X11Backend;
using std::chrono::milliseconds;

namespace {

WindowSpec plan(const char* caption, RECT r, bool decorated = false) {
  WindowSpec s;
  s.rect = r;
  s.caption = caption;
  s.class_name = "TestClass";
  s.decoration.caption = decorated;
  s.decoration.sizable = decorated;
  // All the title buttons: a window openbox frames (one lacking a button
  // that openbox would add anyway is framed by the platform).
  s.decoration.minimize_box = s.decoration.maximize_box = decorated;
  return s;
}

std::string prop_string(Display* dpy, Window w, const char* name, Atom type) {
  auto b = x11::read_bytes(dpy, w, XInternAtom(dpy, name, False), type, 4096);
  return b ? std::string(b->begin(), b->end()) : std::string("<none>");
}

}  // namespace

struct Display_ : ::testing::Test {
  // Not SetUp(), because each test passes its own options: window manager, shared memory or
  // neither.
  void start(telvana::test::XvfbOptions o = {}) {
    x = std::make_unique<telvana::test::Xvfb>(o);
    ASSERT_TRUE(x->ok()) << x->error();
    std::string error;
    backend = X11Backend::open(x->display().c_str(), error);
    ASSERT_TRUE(backend) << error;
    backend->set_events(&events);
    observer = XOpenDisplay(x->display().c_str());
    ASSERT_TRUE(observer);
  }
  void TearDown() override {
    if (observer) XCloseDisplay(observer);
    // Must happen before the members are destroyed: events is declared after backend and would go
    // first, while the backend still points to it.
    backend.reset();
  }
  // Returns without waiting for the server; a test that looks at the screen or sends input calls
  // settle() first.
  NativeId shown(const WindowSpec& s) {
    NativeId id = backend->create_window(s);
    backend->show(id, ShowState::Normal, false);
    return id;
  }
  // Lets the server and window manager settle.
  void settle(milliseconds ms = milliseconds(150)) { x11test::pump_for(*backend, ms); }

  // Declared first and so destroyed last: the server outlasts its clients.
  std::unique_ptr<telvana::test::Xvfb> x;
  std::unique_ptr<X11Backend> backend;
  x11test::RecordingEvents events;
  Display* observer = nullptr;
};

TEST_F(Display_, AnotherClientReadsTheHintsOfOurWindows) {
  // With a window manager, which frames the captioned windows (without one
  // the platform frames every window and asks for no decorations).
  start({.window_manager = true});
  WindowSpec owner_spec = plan("Owner", {10, 10, 110, 110}, true);
  NativeId owner = backend->create_window(owner_spec);
  WindowSpec dlg = plan("Televize – ČT1", {20, 20, 220, 120}, true);
  dlg.kind = WindowKind::Dialog;
  dlg.owner = owner;
  dlg.topmost = true;
  NativeId dialog = backend->create_window(dlg);
  NativeId plain = backend->create_window(plan("MARVEX", {0, 0, 50, 50}, false));
  // Makes the server process the property requests before observer reads them over its own
  // connection.
  XSync(backend->connection().dpy(), False);

  Window d = static_cast<Window>(dialog);
  EXPECT_EQ(prop_string(observer, d, "_NET_WM_NAME", XInternAtom(observer, "UTF8_STRING", False)), "Televize – ČT1");
  // The legacy name is Latin-1: the dash and the Č are not in it.
  EXPECT_EQ(prop_string(observer, d, "WM_NAME", XA_STRING), "Televize ? ?T1");
  EXPECT_EQ(x11::read_class(observer, d), "TestClass");
  // TELVANA_WINDOW is the platform's own mark. Both properties hold the creating process's id,
  // which is the test's own since the backend runs in it.
  auto pid = x11::read_card32_one(observer, d, XInternAtom(observer, "_NET_WM_PID", False), XA_CARDINAL);
  auto mark = x11::read_card32_one(observer, d, XInternAtom(observer, "TELVANA_WINDOW", False), XA_CARDINAL);
  ASSERT_TRUE(pid && mark);
  EXPECT_EQ(*pid, static_cast<std::uint32_t>(getpid()));
  EXPECT_EQ(*mark, static_cast<std::uint32_t>(getpid()));
  // One byte is held back because gethostname() need not terminate a name it cut; the zero from
  // the initialiser stays at the end.
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(prop_string(observer, d, "WM_CLIENT_MACHINE", XA_STRING), host);
  // A native id is the X window id itself. The call returns an optional, and an empty one equals
  // no value, so a missing property fails as well.
  EXPECT_EQ(x11::read_card32_one(observer, d, XA_WM_TRANSIENT_FOR, XA_WINDOW), static_cast<std::uint32_t>(owner));
  // The dialog has been created but not shown, so the topmost wish must already be in the property
  // when a window manager first sees the window.
  auto state = x11::read_card32(observer, d, XInternAtom(observer, "_NET_WM_STATE", False), XA_ATOM, 8);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->at(0), XInternAtom(observer, "_NET_WM_STATE_ABOVE", False));

  Atom motif = XInternAtom(observer, "_MOTIF_WM_HINTS", False);
  // The five values are flags, functions, decorations, input mode and status; index 2 is the
  // decorations.
  auto decorated = x11::read_card32(observer, d, motif, motif, 5);
  auto bare = x11::read_card32(observer, static_cast<Window>(plain), motif, motif, 5);
  ASSERT_TRUE(decorated && bare);
  EXPECT_NE(decorated->at(2), 0u);          // title and border asked for
  // The flag 2 says that the decorations value counts. Without it the zero would be ignored and
  // the window would get a frame.
  EXPECT_EQ(*bare, (std::vector<std::uint32_t>{2, 0, 0, 0, 0}));  // no decoration at all

  Atom* protocols = nullptr;
  int n = 0;
  // Xlib allocates the array; it is copied into a vector so that it can be freed at once.
  ASSERT_TRUE(XGetWMProtocols(observer, d, &protocols, &n));
  std::vector<Atom> got(protocols, protocols + n);
  XFree(protocols);
  EXPECT_NE(std::find(got.begin(), got.end(), XInternAtom(observer, "WM_DELETE_WINDOW", False)), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), XInternAtom(observer, "_NET_WM_PING", False)), got.end());
}

// Stacking order from the top, hidden windows included, other clients'
// windows included; with and without a reparenting window manager.
class Enumeration : public Display_, public ::testing::WithParamInterface<bool> {};

// Windows are shown in the order A, B, C, then another program's window, and A is raised at the
// end. One window is created and never shown. Expected from the top: A, foreign, C, B, hidden.
TEST_P(Enumeration, ListsEveryClientWindowTopFirst) {
  start({.window_manager = GetParam()});
  NativeId a = shown(plan("A", {10, 10, 110, 110}, true));
  NativeId b = shown(plan("B", {30, 30, 130, 130}, true));
  NativeId hidden = backend->create_window(plan("hidden", {0, 0, 50, 50}));
  NativeId c = shown(plan("C", {50, 50, 150, 150}, false));
  // A separate process maps its window in its own time, so the test waits until its title turns up
  // in the list.
  pid_t xm = x->spawn({"/usr/bin/xmessage", "-title", "foreign", "hello"});
  settle(milliseconds(300));
  ASSERT_TRUE(x11test::pump_until(*backend, [&] {
    for (NativeId id : backend->list_windows()) {
      NativeWindowInfo info;
      if (backend->describe_window(id, info) && info.caption == "foreign") return true;
    }
    return false;
  }));
  backend->restack(a, 0, false);
  settle();

  std::vector<std::string> order;
  for (NativeId id : backend->list_windows()) {
    NativeWindowInfo info;
    // Another client's window can vanish between the listing and this call; such a window is
    // skipped.
    if (!backend->describe_window(id, info)) continue;
    // A server with a window manager may hold further windows, so only the five known titles are
    // compared.
    if (info.caption == "A" || info.caption == "B" || info.caption == "C" || info.caption == "hidden" ||
        info.caption == "foreign")
      order.push_back(info.caption);
  }
  // A was raised last; the foreign window came after C; the hidden window
  // follows every shown one.
  ASSERT_EQ(order.size(), 5u) << ::testing::PrintToString(order);
  EXPECT_EQ(order[0], "A");
  // Gives a title's index in the list, where a smaller one is nearer the top. Relative order is
  // enough for the middle three.
  auto pos = [&](const std::string& s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
  EXPECT_LT(pos("foreign"), pos("C"));
  EXPECT_LT(pos("C"), pos("B"));
  EXPECT_EQ(order.back(), "hidden");

  // A window shown and hidden again stays in the list, with the hidden.
  backend->show(b, ShowState::Hidden, false);
  settle();
  auto listed = backend->list_windows();
  EXPECT_NE(std::find(listed.begin(), listed.end(), b), listed.end());
  NativeWindowInfo bi;
  ASSERT_TRUE(backend->describe_window(b, bi));
  EXPECT_FALSE(bi.visible);

  NativeWindowInfo info;
  // The telvana field tells the platform's windows from others: true for this one even though it
  // was never shown, false for xmessage's below.
  ASSERT_TRUE(backend->describe_window(hidden, info));
  EXPECT_TRUE(info.telvana);
  EXPECT_FALSE(info.visible);
  EXPECT_EQ(info.pid, getpid());
  for (NativeId id : backend->list_windows()) {
    NativeWindowInfo i;
    if (backend->describe_window(id, i) && i.caption == "foreign") {
      EXPECT_FALSE(i.telvana);
      EXPECT_TRUE(i.visible);
    }
  }
  (void)c;
  x->kill_child(xm);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, Enumeration, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "openbox" : "bare"; });

TEST_F(Display_, TheWindowManagersFrameGoesAroundTheClientArea) {
  start({.window_manager = true});
  RECT want{100, 120, 300, 270};
  NativeId framed = shown(plan("framed", want, true));
  NativeId bare = shown(plan("bare", {400, 120, 500, 220}, false));
  ASSERT_TRUE(x11test::pump_until(*backend, [&] {
    for (auto& [w, in] : events.frames)
      if (w == framed && in.top > 0) return true;
    return false;
  })) << "no frame extents reported";
  settle(milliseconds(300));
  // The client area stays where it was placed; the outer rectangle grows
  // by the frame, and a window without a caption has none.
  NativeWindowInfo fi, bi;
  ASSERT_TRUE(backend->describe_window(framed, fi));
  ASSERT_TRUE(backend->describe_window(bare, bi));
  auto client = x11::client_rect(backend->connection(), static_cast<Window>(framed));
  ASSERT_TRUE(client);
  EXPECT_EQ(client->x, want.left);
  EXPECT_EQ(client->y, want.top);
  EXPECT_LT(fi.rect.top, want.top);
  EXPECT_LE(fi.rect.left, want.left);
  EXPECT_EQ(bi.rect.left, 400);
  EXPECT_EQ(bi.rect.top, 120);
  EXPECT_EQ(bi.rect.right - bi.rect.left, 100);
  Frame f = backend->frame_for({.caption = true, .minimize_box = true, .maximize_box = true, .sizable = true},
                               WindowKind::Normal, {4, 23, 4, 4});
  EXPECT_FALSE(f.platform_draws);
  EXPECT_GT(f.insets.top, 0);
  // Openbox adds minimise and maximise buttons a style lacks: such windows
  // (dialogs, message boxes) are framed by the platform, which offers only
  // the style's buttons.
  struct Case {
    Decoration d;
    bool platform_draws;
  };
  const Case cases[] = {
      {{.caption = true, .system_menu = true}, true},                                // dialog
      {{.caption = true, .system_menu = true, .sizable = true}, true},               // sizable dialog
      {{.caption = true, .minimize_box = true}, false},                              // no maximise, not sizable
      {{.caption = true, .minimize_box = true, .sizable = true}, true},              // sizable without maximise
      {{.caption = true, .minimize_box = true, .maximize_box = true, .sizable = true}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(backend->frame_for(c.d, WindowKind::Dialog, {3, 22, 3, 3}).platform_draws, c.platform_draws)
        << c.d.minimize_box << c.d.maximize_box << c.d.sizable;
}

// Presenting only the damaged part, through shared memory and without it.
class Presenting : public Display_, public ::testing::WithParamInterface<bool> {};

TEST_P(Presenting, OnlyTheDamagedRectangleChangesOnScreen) {
  start({.shm = GetParam()});
  // Confirms that the server option really selected the path; otherwise both variants could test
  // the same one.
  EXPECT_EQ(backend->presents_with_shm(), GetParam());
  // 200 x 150, the size of the surfaces below. Without a caption its client area starts at 40,30,
  // where the grab starts.
  NativeId id = shown(plan("canvas", {40, 30, 240, 180}));
  settle();
  Surface s = x11test::solid_surface(200, 150, 0x2040A0);
  // A checkerboard of 10-pixel squares: at 15,5 the sum is 1 + 0, odd, so grey; at 15,15 it is 2,
  // so blue. A pixel copied from the wrong place is likely to show.
  for (int y = 0; y < 150; ++y)
    for (int x2 = 0; x2 < 200; ++x2)
      if ((x2 / 10 + y / 10) % 2) s.pixels[static_cast<std::size_t>(y) * 200 + x2] = 0xE0E0E0;
  RECT all{0, 0, 200, 150};
  backend->present(id, s, {&all, 1});
  Surface changed = x11test::solid_surface(200, 150, 0xFF8000);
  // Right and bottom are exclusive. The second rectangle reaches the surface's far corner, where
  // an error of one would show at the edge.
  RECT damage[] = {{20, 10, 60, 40}, {150, 100, 200, 150}};
  // The whole surface is orange, but only the two rectangles may reach the screen.
  backend->present(id, changed, damage);
  // Both presents must be handled by the server before the other connection grabs the picture.
  XSync(backend->connection().dpy(), False);
  settle(milliseconds(50));
  auto px = x11test::grab_screen(observer, 40, 30, 200, 150);
  x11test::save_png(std::string(TELVANA_TEST_DIR) + "/x11_present_" + (GetParam() ? "shm" : "plain") + ".png", px, 200, 150);
  int wrong = 0;
  for (int y = 0; y < 150; ++y)
    for (int x2 = 0; x2 < 200; ++x2) {
      // The second rectangle ends at 200,150, the loop's own limits, so it needs no upper bounds
      // here.
      bool damaged = (x2 >= 20 && x2 < 60 && y >= 10 && y < 40) || (x2 >= 150 && y >= 100);
      std::uint32_t want = damaged ? changed.pixels[0] : s.pixels[static_cast<std::size_t>(y) * 200 + x2];
      wrong += px[static_cast<std::size_t>(y) * 200 + x2] != want;
    }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPlain, Presenting, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "shm" : "plain"; });

TEST_F(Display_, PointerInputArrivesInScreenCoordinatesAndFollowsAGrab) {
  start();
  NativeId id = shown(plan("target", {100, 100, 300, 200}));
  settle();
  // Input comes from a separate program, so it passes through the server as a user's would. The
  // call waits for it to exit, which keeps successive inputs in order.
  auto xdotool = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/xdotool");
    pid_t p = x->spawn(args);
    x->wait_child(p, milliseconds(3000));
  };
  // The window starts at 100,100, so window coordinates would give 50,20; the two systems cannot
  // be confused.
  xdotool({"mousemove", "150", "120", "click", "1"});
  ASSERT_TRUE(x11test::pump_until(*backend, [&] {
    return std::any_of(events.mice.begin(), events.mice.end(),
                       [](auto& m) { return m.input.action == MouseAction::Up; });
  }));
  std::vector<MouseAction> actions;
  for (auto& m : events.mice) {
    EXPECT_EQ(m.window, id);
    // The number of moves reported on the way is left open; the button events are exact.
    if (m.input.action != MouseAction::Move) {
      actions.push_back(m.input.action);
      EXPECT_EQ(m.input.button, MouseButton::Left);
      EXPECT_EQ(m.input.screen.x, 150);
      EXPECT_EQ(m.input.screen.y, 120);
    }
  }
  EXPECT_EQ(actions, (std::vector<MouseAction>{MouseAction::Down, MouseAction::Up}));

  // While grabbed (the move loop), motion far outside still comes to us.
  events.mice.clear();
  xdotool({"mousedown", "1"});
  // The press has to arrive before the grab starts, so that what follows is seen with the pointer
  // grabbed.
  ASSERT_TRUE(x11test::pump_until(*backend, [&] { return !events.mice.empty(); }));
  backend->grab_pointer(id, true);
  // Far outside the window, which ends at 300,200: without the grab this motion would belong to
  // the root.
  xdotool({"mousemove", "700", "600"});
  ASSERT_TRUE(x11test::pump_until(*backend, [&] {
    return std::any_of(events.mice.begin(), events.mice.end(), [](auto& m) {
      return m.input.action == MouseAction::Move && m.input.screen.x == 700 && m.input.screen.y == 600;
    });
  }));
  EXPECT_EQ(events.mice.back().window, id);
  backend->grab_pointer(id, false);
  xdotool({"mouseup", "1"});
}

TEST_F(Display_, CloseRequestsAndPingsFromTheWindowManagerSide) {
  start();
  NativeId id = shown(plan("closable", {0, 0, 100, 100}));
  settle();
  Atom protocols = XInternAtom(observer, "WM_PROTOCOLS", False);
  // Builds the message as a window manager would: the protocol in l[0], the time in l[1] and, for
  // a ping, the window in l[2].
  auto send = [&](Atom what) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = static_cast<Window>(id);
    ev.xclient.message_type = protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(what);
    ev.xclient.data.l[1] = CurrentTime;
    ev.xclient.data.l[2] = static_cast<long>(id);
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is the backend.
    XSendEvent(observer, static_cast<Window>(id), False, NoEventMask, &ev);
    // pump_until() works on the backend's connection, so the message would otherwise wait in
    // observer's buffer.
    XFlush(observer);
  };
  // A ping is answered by sending it on to the root window. observer must have selected for this
  // before the ping goes out, or the answer would be missed.
  XSelectInput(observer, DefaultRootWindow(observer), SubstructureNotifyMask);
  // Sent before the close request: messages from one client arrive in order, so once the close is
  // reported the ping has been received too.
  send(XInternAtom(observer, "_NET_WM_PING", False));
  send(XInternAtom(observer, "WM_DELETE_WINDOW", False));
  ASSERT_TRUE(x11test::pump_until(*backend, [&] { return !events.closes.empty(); }));
  EXPECT_EQ(events.closes, std::vector<NativeId>{id});
  // The ping came back to the root, naming our window in l[2].
  bool pong = false;
  auto deadline = std::chrono::steady_clock::now() + milliseconds(2000);
  while (!pong && std::chrono::steady_clock::now() < deadline) {
    // XPending() does not block, so the deadline holds even if no answer comes. Other root events
    // are read and dropped, and |= keeps an answer already found.
    while (XPending(observer)) {
      XEvent ev;
      XNextEvent(observer, &ev);
      pong |= ev.type == ClientMessage && ev.xclient.message_type == protocols &&
              ev.xclient.window == DefaultRootWindow(observer) && static_cast<NativeId>(ev.xclient.data.l[2]) == id;
    }
    std::this_thread::sleep_for(milliseconds(5));
  }
  EXPECT_TRUE(pong);
}

// Titles another client wrote are outside input: whatever bytes they hold
// come out as valid UTF-8 without NULs, and the legacy Latin-1 title keeps
// what Latin-1 can say.
TEST(TitleText, ForeignBytesBecomeValidTextBothWays) {
  using platform::x11::repair_utf8;
  using platform::x11::utf8_to_latin1;
  // The Latin-1 column is made from the raw input: a valid character that Latin-1 lacks becomes
  // one question mark however many bytes it has, while broken input gives one for each bad byte.
  // "cut" with two bytes of a three-byte character therefore ends in two.
  struct Case {
    std::string in, utf8, latin1;
  } cases[] = {
      {"Telvana", "Telvana", "Telvana"},
      {"Kan\xC3\xA1l \xC4\x8C" "T", "Kan\xC3\xA1l \xC4\x8C" "T", "Kan\xE1l ?T"},
      {std::string("a\0b", 3), "a\xEF\xBF\xBD" "b", "a?b"},
      {"\xC0\xAF.", "\xEF\xBF\xBD\xEF\xBF\xBD.", "??."},
      {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD", "cut ??"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(repair_utf8(c.in), c.utf8);
    EXPECT_EQ(utf8_to_latin1(c.in), c.latin1);
  }
}
