// Window messages between processes on a private X display: order and
// results over many synchronous sends, sends performed while waiting,
// other events kept for later, and every way a target can fail us (killed,
// a dead process behind a live window, silent, not ours at all).
#include <gtest/gtest.h>

#include "x11_support.h"
#include "backend/x11/messages.h"
#include "tests/support/xvfb.h"

#include <X11/Xatom.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace platform::x11;
using std::chrono::milliseconds;
using clock_type = std::chrono::steady_clock;

namespace {

constexpr std::uint32_t msg_echo = 0x8001;      // answers lparam * 3 + 1; -1 when out of order
constexpr std::uint32_t msg_call_back = 0x8002; // sends msg_double to window wparam, answers that + 1000
constexpr std::uint32_t msg_double = 0x8003;    // answered by the test process: lparam * 2
constexpr std::uint32_t msg_post_three = 0x8004;// posts 0x8010..0x8012 to window wparam, answers 5
constexpr std::uint32_t msg_hang = 0x8005;      // never answers
constexpr std::uint32_t msg_count = 0x8006;     // answers how many messages it performed before
constexpr std::uint32_t wm_close = 0x0010;

// A display host with one window of ours and a procedure.
class Host : public MessageHost {
 public:
  explicit Host(Connection& c) : m_c(c) {}
  std::function<std::int32_t(std::uint32_t, std::uint32_t, std::int32_t)> proc;
  Window window = None;
  bool is_local(Window w) override { return w == window; }
  std::optional<std::int32_t> perform_sent(Window target, std::uint32_t m, std::uint32_t wp,
                                           std::int32_t lp) override {
    if (target != window || !proc) return std::nullopt;
    return proc(m, wp, lp);
  }

 private:
  Connection& m_c;
};

int echo_child(const std::string& arg) {
  auto c = Connection::open();
  if (!c) return 2;
  Host host(*c);
  MessageLink link(*c, host);
  WindowHints hints;
  hints.title = "echo-" + arg;
  host.window = create_toplevel(*c, 0, 0, 50, 50, hints);
  std::int32_t expected = 0;
  int performed = 0;
  bool quit = false;
  host.proc = [&](std::uint32_t m, std::uint32_t wp, std::int32_t lp) -> std::int32_t {
    int before = performed++;
    switch (m) {
      case msg_echo:
        if (lp != expected++) return -1;
        return lp * 3 + 1;
      case msg_call_back:
        return link.send(static_cast<Window>(wp), msg_double, 0, lp) + 1000;
      case msg_post_three:
        for (std::uint32_t k = 0; k < 3; ++k) link.post(static_cast<Window>(wp), 0x8010 + k, k, 0);
        return 5;
      case msg_hang:
        for (;;) pause();
      case msg_count:
        return before;
      case wm_close:
        quit = true;
        return 0;
    }
    return 0;
  };
  XFlush(c->dpy());
  while (!quit) {
    XEvent ev;
    XNextEvent(c->dpy(), &ev);
    link.dispatch(ev);
  }
  return 0;
}

// A window that claims to be ours for the process in `arg`, and never
// reads an event.
int impostor_child(const std::string& arg) {
  auto c = Connection::open();
  if (!c) return 2;
  WindowHints hints;
  hints.title = "impostor-" + arg;
  Window w = create_toplevel(*c, 0, 0, 50, 50, hints);
  std::uint32_t pid = static_cast<std::uint32_t>(std::stoul(arg));
  write_card32(c->dpy(), w, c->atoms().TELVANA_WINDOW, XA_CARDINAL, {&pid, 1});
  XSync(c->dpy(), False);
  for (;;) pause();
}

}  // namespace

X11_TEST_CHILDREN({{"echo", echo_child}, {"impostor", impostor_child}})

class X11Messages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_x = new telvana::test::Xvfb(); }
  static void TearDownTestSuite() {
    delete s_x;
    s_x = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(s_x->ok()) << s_x->error();
    m_c = Connection::open(s_x->display().c_str());
    ASSERT_TRUE(m_c);
    m_host = std::make_unique<Host>(*m_c);
    m_link = std::make_unique<MessageLink>(*m_c, *m_host);
    WindowHints hints;
    hints.title = "test-host";
    m_host->window = create_toplevel(*m_c, 0, 0, 50, 50, hints);
    XFlush(m_c->dpy());
  }

  // Starts an echo child and returns its window.
  Window start_echo(const std::string& tag, pid_t* pid = nullptr) {
    pid_t p = s_x->spawn({x11test::self_exe()}, x11test::child_env("echo", tag));
    if (pid) *pid = p;
    return x11test::find_by_title(*m_c, "echo-" + tag);
  }

  // Hands queued events to the link, as a display's pump would.
  void pump() {
    while (XPending(m_c->dpy())) {
      XEvent ev;
      XNextEvent(m_c->dpy(), &ev);
      m_link->dispatch(ev);
    }
  }

  static telvana::test::Xvfb* s_x;
  std::unique_ptr<Connection> m_c;
  std::unique_ptr<Host> m_host;
  std::unique_ptr<MessageLink> m_link;
};
telvana::test::Xvfb* X11Messages::s_x = nullptr;

TEST_F(X11Messages, TenThousandSynchronousSendsAnswerInOrder) {
  Window echo = start_echo("order");
  ASSERT_NE(echo, None);
  auto t0 = clock_type::now();
  int wrong = 0;
  for (std::int32_t i = 0; i < 10000; ++i)
    if (m_link->send(echo, msg_echo, 0, i) != i * 3 + 1) ++wrong;
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(clock_type::now() - t0).count();
  EXPECT_EQ(wrong, 0);
  std::printf("10000 round trips in %lld us\n", static_cast<long long>(us));
  m_link->send(echo, wm_close, 0, 0);
}

TEST_F(X11Messages, SendsFromTheTargetArePerformedWhileWaiting) {
  Window echo = start_echo("nested");
  ASSERT_NE(echo, None);
  m_host->proc = [](std::uint32_t m, std::uint32_t, std::int32_t lp) { return m == msg_double ? lp * 2 : -7; };
  EXPECT_EQ(m_link->send(echo, msg_call_back, static_cast<std::uint32_t>(m_host->window), 21), 1042);
  EXPECT_EQ(m_link->send(echo, msg_call_back, static_cast<std::uint32_t>(m_host->window), -5), 990);
  m_link->send(echo, wm_close, 0, 0);
}

TEST_F(X11Messages, EventsArrivingDuringAWaitStayQueuedInOrder) {
  Window echo = start_echo("queue");
  ASSERT_NE(echo, None);
  EXPECT_EQ(m_link->send(echo, msg_post_three, static_cast<std::uint32_t>(m_host->window), 0), 5);
  // The posts arrived before the reply, yet none was delivered during the
  // wait: they come now, in order.
  EXPECT_FALSE(m_link->take_post());
  XSync(m_c->dpy(), False);
  pump();
  for (std::uint32_t k = 0; k < 3; ++k) {
    auto p = m_link->take_post();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->message, 0x8010 + k);
    EXPECT_EQ(p->wparam, k);
    EXPECT_EQ(p->window, m_host->window);
  }
  EXPECT_FALSE(m_link->take_post());
  m_link->send(echo, wm_close, 0, 0);
}

TEST_F(X11Messages, MessagesCarryingPointersAreNotPerformed) {
  Window echo = start_echo("pointers");
  ASSERT_NE(echo, None);
  struct Case {
    std::uint32_t message;
    bool performed;
  } cases[] = {
      {0x000C, false},  // WM_SETTEXT: lParam is a string pointer
      {0x0024, false},  // WM_GETMINMAXINFO
      {0x0400, false},  // WM_USER range: private to a window class
      {0x0111, true},   // WM_COMMAND
      {0x8123, true},   // WM_APP range
      {0xC001, true},   // registered message
  };
  for (const Case& k : cases) {
    std::int32_t before = m_link->send(echo, msg_count, 0, 0);
    // Sent raw, as another program could, so that our own send-side check
    // does not hide the receiver's.
    WireMessage m;
    m.window = echo;
    m.message = k.message;
    m.lparam = 0x1234;
    m.reply = m_c->message_window();
    m.serial = 1;
    XEvent ev = encode(m, m_c->atoms());
    XSendEvent(m_c->dpy(), echo, False, NoEventMask, &ev);
    std::int32_t after = m_link->send(echo, msg_count, 0, 0);
    EXPECT_EQ(after - before, k.performed ? 2 : 1) << std::hex << k.message;
  }
  m_link->send(echo, wm_close, 0, 0);
}

TEST_F(X11Messages, SenderReturnsSoonAfterItsTargetIsKilled) {
  pid_t pid = -1;
  Window echo = start_echo("killed", &pid);
  ASSERT_NE(echo, None);
  std::atomic<long long> killed_at{0};
  std::thread killer([&] {
    std::this_thread::sleep_for(milliseconds(200));
    killed_at = clock_type::now().time_since_epoch().count();
    kill(pid, SIGKILL);
  });
  std::int32_t r = m_link->send(echo, msg_hang, 0, 0);
  auto returned = clock_type::now().time_since_epoch().count();
  killer.join();
  s_x->kill_child(pid);
  EXPECT_EQ(r, 0);
  EXPECT_LT(std::chrono::nanoseconds(returned - killed_at.load()), milliseconds(1000));
  // The target is gone for good: the next send answers 0 at once.
  auto t0 = clock_type::now();
  EXPECT_EQ(m_link->send(echo, msg_echo, 0, 0), 0);
  EXPECT_LT(clock_type::now() - t0, milliseconds(200));
}

TEST_F(X11Messages, SenderReturnsWhenTheProcessBehindALiveWindowDies) {
  // The window stays (its connection belongs to the impostor), but the
  // process it names ends.
  pid_t sleeper = s_x->spawn({"/bin/sleep", "30"});
  pid_t impostor = s_x->spawn({x11test::self_exe()}, x11test::child_env("impostor", std::to_string(sleeper)));
  Window w = x11test::find_by_title(*m_c, "impostor-" + std::to_string(sleeper));
  ASSERT_NE(w, None);
  m_link->set_unresponsive_limit(milliseconds(20000));
  std::atomic<long long> killed_at{0};
  std::thread killer([&] {
    std::this_thread::sleep_for(milliseconds(200));
    killed_at = clock_type::now().time_since_epoch().count();
    kill(sleeper, SIGKILL);  // not reaped yet: a zombie
  });
  EXPECT_EQ(m_link->send(w, msg_echo, 0, 0), 0);
  auto returned = clock_type::now().time_since_epoch().count();
  killer.join();
  EXPECT_LT(std::chrono::nanoseconds(returned - killed_at.load()), milliseconds(1000));
  s_x->kill_child(sleeper);
  s_x->kill_child(impostor);
}

TEST_F(X11Messages, SilentTargetIsGivenUpAfterTheLimit) {
  pid_t impostor = s_x->spawn({x11test::self_exe()}, x11test::child_env("impostor", std::to_string(getpid())));
  Window w = x11test::find_by_title(*m_c, "impostor-" + std::to_string(getpid()));
  ASSERT_NE(w, None);
  m_link->set_unresponsive_limit(milliseconds(300));
  auto t0 = clock_type::now();
  EXPECT_EQ(m_link->send(w, msg_echo, 0, 0), 0);
  auto took = clock_type::now() - t0;
  EXPECT_GE(took, milliseconds(300));
  EXPECT_LT(took, milliseconds(1500));
  s_x->kill_child(impostor);
}

TEST_F(X11Messages, WindowsThatAreNotOursAnswerZeroAtOnce) {
  pid_t xmessage = s_x->spawn({"/usr/bin/xmessage", "-title", "notours", "not ours"});
  Window foreign = x11test::find_by_title(*m_c, "notours");
  ASSERT_NE(foreign, None);
  Window plain = XCreateSimpleWindow(m_c->dpy(), m_c->root(), 0, 0, 10, 10, 0, 0, 0);
  XSync(m_c->dpy(), False);
  for (Window w : {foreign, plain, Window(0x1FFFFFF0)}) {
    auto t0 = clock_type::now();
    EXPECT_EQ(m_link->send(w, msg_echo, 0, 0), 0);
    EXPECT_FALSE(m_link->post(w, msg_echo, 0, 0));
    EXPECT_LT(clock_type::now() - t0, milliseconds(100));
  }
  s_x->kill_child(xmessage);
}

// A target that failed to answer once (its process stopped) costs no more
// waits: later sends answer 0 at once and are not delivered; when it runs
// again it answers a probe, and sends reach it as before.
TEST_F(X11Messages, AHungTargetFailsAtOnceUntilItAnswersAProbe) {
  pid_t pid = -1;
  Window echo = start_echo("hung", &pid);
  ASSERT_NE(echo, None);
  ASSERT_EQ(m_link->send(echo, msg_count, 0, 0), 0);
  m_link->set_unresponsive_limit(milliseconds(400));
  kill(pid, SIGSTOP);
  auto t0 = clock_type::now();
  EXPECT_EQ(m_link->send(echo, msg_count, 0, 0), 0);
  EXPECT_GE(clock_type::now() - t0, milliseconds(400)) << "the first silence costs the limit";
  t0 = clock_type::now();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(m_link->send(echo, msg_count, 0, 0), 0);
  EXPECT_LT(clock_type::now() - t0, milliseconds(200)) << "later sends fail at once";
  kill(pid, SIGCONT);
  // Once it answered a probe, a send reaches it again: it has performed
  // only the send that was given up on, not the twenty refused ones.
  std::int32_t performed = 0;
  auto deadline = clock_type::now() + milliseconds(5000);
  while (clock_type::now() < deadline) {
    pump();
    performed = m_link->send(echo, msg_count, 0, 0);
    if (performed != 0) break;
    std::this_thread::sleep_for(milliseconds(100));
  }
  EXPECT_EQ(performed, 2);
  s_x->kill_child(pid);
}
