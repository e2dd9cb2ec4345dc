// Choosing the display: the headless one when a test asks for it, the X11
// one when $DISPLAY names a server, else a clear stop.
#include "backend/backend.h"

#include "user/core.h"

#include <cstdio>
#include <cstdlib>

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

[[noreturn]] void stop(const char* what, const char* detail) {
  std::fprintf(stderr, "telvana: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
  std::exit(1);
}

}  // namespace

void use_backend(std::unique_ptr<Backend> backend) {
  if (current()) reset_window_system();
  current() = std::move(backend);
  if (current()) current()->set_events(&core_events());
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
