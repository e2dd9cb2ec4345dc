// A private X display for tests: starts Xvfb on a free display number (the
// server picks it and reports it through -displayfd), waits until it
// answers, optionally starts a window manager (openbox) and a system tray
// (trayer), and at teardown ends everything it started, children included.
//
// Header-only so that every test folder can use it (include it after
// GoogleTest: Xlib's macros such as None clash with GoogleTest's names):
//
//   #include "tests/support/xvfb.h"
//   telvana::test::Xvfb x({.window_manager = true});
//   ASSERT_TRUE(x.ok()) << x.error();
//   pid_t p = x.spawn({"/usr/bin/xmessage", "hello"});   // DISPLAY is set
//
// The constructor also points DISPLAY of the test process at the new server,
// so code under test that opens the default display finds it; the
// destructor restores the old value.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace telvana::test {

struct XvfbOptions {
  int width = 1024;
  int height = 768;
  int depth = 24;
  bool window_manager = false;  // openbox, waits for _NET_SUPPORTING_WM_CHECK
  bool tray = false;            // trayer, waits for _NET_SYSTEM_TRAY_S0
  bool shm = true;              // false: the server offers no MIT-SHM
};

class Xvfb {
 public:
  using Options = XvfbOptions;

  explicit Xvfb(Options o = {}) : m_options(o) {
    const char* old = std::getenv("DISPLAY");
    if (old) m_old_display = old;
    if (!start_server()) return;
    setenv("DISPLAY", m_display.c_str(), 1);
    if (o.window_manager && !start_window_manager()) return;
    if (o.tray && !start_tray()) return;
    m_ok = true;
  }

  ~Xvfb() {
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) stop(*it);
    stop_tray();
    stop_window_manager();
    stop(m_server);
    if (m_old_display)
      setenv("DISPLAY", m_old_display->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }

  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool ok() const { return m_ok; }
  const std::string& error() const { return m_error; }
  const std::string& display() const { return m_display; }
  int width() const { return m_options.width; }
  int height() const { return m_options.height; }
  pid_t server_pid() const { return m_server; }

  // Starts a program on this display (argv[0] is the path) with extra
  // environment entries "NAME=value"; the fixture ends it at teardown.
  pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env = {}) {
    pid_t pid = launch(argv, extra_env, -1);
    if (pid > 0) m_children.push_back(pid);
    return pid;
  }

  // Waits for a child started by spawn() to end; returns its exit status as
  // waitpid reports it, or nullopt after the timeout.
  std::optional<int> wait_child(pid_t pid, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      int status = 0;
      pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid) {
        forget(pid);
        return status;
      }
      if (r < 0) {
        forget(pid);
        return std::nullopt;
      }
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // Ends a child at once (SIGKILL) and reaps it.
  void kill_child(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    forget(pid);
  }

  // Stops and restarts the tray (tests of a tray that comes and goes).
  void stop_tray() { stop(m_tray); }
  bool start_tray() {
    m_tray = launch({"/usr/bin/trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel",
                     "--width", "120", "--heighttype", "pixel", "--height", "32", "--SetDockType", "true",
                     "--transparent", "false"},
                    {}, -1);
    if (m_tray <= 0) return fail("cannot start trayer");
    std::string sel = "_NET_SYSTEM_TRAY_S0";
    return wait_for([&](Display* d) {
      Atom a = XInternAtom(d, sel.c_str(), False);
      return XGetSelectionOwner(d, a) != None;
    }) || fail("trayer did not take the tray selection");
  }

  void stop_window_manager() { stop(m_wm); }
  // False once the window manager started here has ended (crashed); its
  // exit status is then in `status` when given.
  bool window_manager_running(int* status = nullptr) {
    if (m_wm <= 0) return false;
    int st = 0;
    pid_t r = waitpid(m_wm, &st, WNOHANG);
    if (r == 0) return true;
    if (status) *status = st;
    m_wm = -1;
    return false;
  }
  bool start_window_manager() {
    m_wm = launch({"/usr/bin/openbox", "--sm-disable"}, {}, -1);
    if (m_wm <= 0) return fail("cannot start openbox");
    return (wait_for([](Display* d) {
      // Ready when the check window names itself and the feature list is
      // there: openbox writes them one after the other.
      Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
      Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
      auto window_of = [&](Window w, Atom prop, Atom type) -> Window {
        Atom t = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = None;
        if (XGetWindowProperty(d, w, prop, 0, 1, False, type, &t, &format, &n, &after, &data) == Success &&
            t == type && format == 32 && n == 1)
          found = static_cast<Window>(*reinterpret_cast<long*>(data));
        if (data) XFree(data);
        return found;
      };
      Window w = window_of(DefaultRootWindow(d), check, XA_WINDOW);
      return w != None && window_of(w, check, XA_WINDOW) == w &&
             window_of(DefaultRootWindow(d), supported, XA_ATOM) != None;
    }) && wait_until_managing()) || fail("openbox did not announce itself");
  }

  // A window manager announces itself before it manages anything, and
  // openbox drops map requests that come in that gap: map a probe window
  // until it carries WM_STATE.
  bool wait_until_managing() {
    Display* d = XOpenDisplay(m_display.c_str());
    if (!d) return false;
    Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(d, probe);
    XSync(d, False);
    Atom wm_state = XInternAtom(d, "WM_STATE", False);
    bool managed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto remap = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!managed && std::chrono::steady_clock::now() < deadline) {
      if (std::chrono::steady_clock::now() >= remap) {
        XUnmapWindow(d, probe);
        XMapWindow(d, probe);
        XSync(d, False);
        remap = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
      }
      Atom t = None;
      int format = 0;
      unsigned long n = 0, after = 0;
      unsigned char* data = nullptr;
      managed = XGetWindowProperty(d, probe, wm_state, 0, 2, False, AnyPropertyType, &t, &format, &n, &after, &data) ==
                    Success && t != None;
      if (data) XFree(data);
      if (!managed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XDestroyWindow(d, probe);
    XCloseDisplay(d);
    return managed;
  }

  // Polls `ready` on a fresh connection until it returns true (5 s at most).
  bool wait_for(const std::function<bool(Display*)>& ready,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    Display* d = XOpenDisplay(m_display.c_str());
    if (!d) return false;
    bool r = false;
    while (!(r = ready(d)) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    XCloseDisplay(d);
    return r;
  }

 private:
  bool fail(const std::string& what) {
    if (m_error.empty()) m_error = what;
    return false;
  }

  bool start_server() {
    int fds[2];
    if (pipe(fds) != 0) return fail("pipe failed");
    std::string geometry = std::to_string(m_options.width) + "x" + std::to_string(m_options.height) + "x" +
                           std::to_string(m_options.depth);
    std::vector<std::string> argv = {"/usr/bin/Xvfb", "-displayfd", "3", "-nolisten", "tcp",
                                     "-screen", "0", geometry, "-noreset"};
    if (!m_options.shm) {
      argv.push_back("-extension");
      argv.push_back("MIT-SHM");
    }
    m_server = launch(argv, {}, fds[1]);
    close(fds[1]);
    if (m_server <= 0) {
      close(fds[0]);
      return fail("cannot start Xvfb");
    }
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[32];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<std::size_t>(n));
      if (number.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) return fail("Xvfb did not report its display number");
    m_display = ":" + number;
    if (!wait_for([](Display*) { return true; })) return fail("Xvfb does not answer on " + m_display);
    return true;
  }

  // fd_for_3 >= 0 is passed to the child as descriptor 3.
  pid_t launch(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env, int fd_for_3) {
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) {
      if (std::strncmp(*e, "DISPLAY=", 8) == 0) continue;
      env_strings.emplace_back(*e);
    }
    if (!m_display.empty()) env_strings.push_back("DISPLAY=" + m_display);
    for (const auto& e : extra_env) env_strings.push_back(e);
    std::vector<char*> envp;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> av;
    for (auto& s : args) av.push_back(s.data());
    av.push_back(nullptr);

    // Helper programs chatter on stderr (trayer, openbox); tests read what
    // they need from the display, so only our own children keep stderr.
    bool quiet = av[0] && (std::strstr(av[0], "trayer") || std::strstr(av[0], "openbox") ||
                           std::strstr(av[0], "Xvfb"));
    int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
      // A test that crashes or is killed takes its server and helpers
      // along instead of leaving them running.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      if (fd_for_3 >= 0) {
        if (fd_for_3 != 3) dup2(fd_for_3, 3);
        fcntl(3, F_SETFD, 0);
      }
      if (quiet && devnull >= 0) {
        dup2(devnull, 1);
        dup2(devnull, 2);
      }
      execve(av[0], av.data(), envp.data());
      _exit(127);
    }
    if (devnull >= 0) close(devnull);
    return pid;
  }

  void forget(pid_t pid) {
    for (auto it = m_children.begin(); it != m_children.end(); ++it)
      if (*it == pid) {
        m_children.erase(it);
        return;
      }
  }

  // SIGTERM, up to 1 s grace, then SIGKILL; always reaps.
  static void stop(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
      if (waitpid(pid, &status, WNOHANG) != 0) {
        pid = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    pid = -1;
  }

  Options m_options;
  bool m_ok = false;
  std::string m_error;
  std::string m_display;
  std::optional<std::string> m_old_display;
  pid_t m_server = -1;
  pid_t m_wm = -1;
  pid_t m_tray = -1;
  std::vector<pid_t> m_children;
};

}  // namespace telvana::test
