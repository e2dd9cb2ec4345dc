// Choosing the display: the headless one when a test asks for it, the X11
// one when $DISPLAY names a server, else a clear stop; and the display calls
// of <win/overlay.h>.
#include "backend/backend.h"

#include <win/overlay.h>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

// The X11 display lives in the same library; the weak reference lets the
// library build and run headless in a tree without it.
namespace x11 {
[[gnu::weak]] std::unique_ptr<Backend> make_x11_backend(std::string& error);
}

namespace {

std::unique_ptr<Backend>& current() {
  static std::unique_ptr<Backend> backend;
  return backend;
}

DisplayClient& client() {
  static DisplayClient installed;
  return installed;
}

[[noreturn]] void stop(const char* what, const char* detail) {
  std::fprintf(stderr, "telvana: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
  std::exit(1);
}

}  // namespace

void Backend::watch_descriptor(int fd, std::function<void()> ready) {
  if (ready)
    m_watches[fd] = std::make_shared<Watch>(Watch{std::move(ready)});
  else
    m_watches.erase(fd);
}

bool Backend::wait_for_descriptors(std::span<pollfd> own, std::chrono::nanoseconds timeout) {
  std::vector<pollfd> fds(own.begin(), own.end());
  std::vector<std::shared_ptr<Watch>> watches;
  for (auto& [fd, watch] : m_watches) {
    if (watch->running) continue;
    fds.push_back({fd, POLLIN, 0});
    watches.push_back(watch);
  }
  if (fds.empty()) return false;
  timespec limit{};
  if (timeout.count() >= 0)
    limit = {static_cast<time_t>(timeout.count() / 1000000000), static_cast<long>(timeout.count() % 1000000000)};
  int n = ppoll(fds.data(), fds.size(), timeout.count() >= 0 ? &limit : nullptr, nullptr);
  for (std::size_t i = 0; i < own.size(); ++i) own[i].revents = n > 0 ? fds[i].revents : 0;
  if (n <= 0) return false;
  bool ran = false;
  for (std::size_t i = 0; i < watches.size(); ++i) {
    if ((fds[own.size() + i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    // The watch may end itself (or another) from inside: hold it meanwhile.
    std::shared_ptr<Watch> watch = watches[i];
    watch->running = true;
    watch->ready();
    watch->running = false;
    ran = true;
  }
  return ran;
}

void set_display_client(const DisplayClient& c) { client() = c; }

void use_backend(std::unique_ptr<Backend> backend) {
  if (current() && client().reset) client().reset();
  current() = std::move(backend);
  if (current() && client().events) current()->set_events(&client().events());
}

void use_headless_display(int width, int height) {
  use_backend(make_headless_backend(width, height));
}

bool has_backend() { return current() != nullptr; }

Backend& backend() {
  if (!current()) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
      stop("no display", "set DISPLAY to an X server to run this program");
    if (&x11::make_x11_backend == nullptr) stop("this build has no X11 display", nullptr);
    std::string error;
    std::unique_ptr<Backend> chosen = x11::make_x11_backend(error);
    if (!chosen) stop("cannot open the X display", error.empty() ? display : error.c_str());
    use_backend(std::move(chosen));
  }
  return *current();
}

}  // namespace platform

namespace win {

void ShowOverlayOnDesktop(BOOL on) {
  if (platform::has_backend()) platform::backend().overlay_on_desktop(on != FALSE);
}

std::int64_t GetDisplayTime() { return platform::has_backend() ? platform::backend().now_ms() : 0; }

}  // namespace win
