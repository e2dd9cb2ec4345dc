// telvana-remote: drives the running Telvana panel from a script, a
// remote-control daemon (LIRC's irexec) or a terminal. See --help and the
// manual page telvana-remote(1).
#include "remote_cli.h"
#include "remote_link.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace telvana_remote;
using marvex::RemoteAction;

// These exit statuses are also listed in help_text() for scripts to rely on, so the two must
// change together.
constexpr int kRefused = 1;
constexpr int kUsage = 2;
constexpr int kNoPanel = 3;

int fail(int code, const std::string& line) {
  std::fprintf(stderr, "telvana-remote: %s\n", line.c_str());
  return code;
}

// A query's decoded value, or nothing when the panel did not answer it.
bool query(win::HWND panel, RemoteAction action, int& value) {
  win::LRESULT r = send_action(panel, action, 0);
  // The panel answers a query with value + 1, which keeps a value of 0 apart from no answer: an
  // answer of 1 means 0, and 451 means volume 450. On 0 or a negative answer `value` is left
  // alone.
  if (r <= 0) return false;
  value = static_cast<int>(r - 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  std::string error;
  std::optional<Request> request = parse_request(words, error);
  // Parsing comes before the display and panel checks, so help and bad command lines get their own
  // exit status even where no panel could run.
  if (!request) return fail(kUsage, error);
  if (request->kind == Request::Kind::Help) {
    std::fputs(help_text(), stdout);
    return 0;
  }
  if (!std::getenv("DISPLAY")) return fail(kNoPanel, "no X display (DISPLAY is not set), so no panel to drive");

  win::HWND panel = find_panel();
  if (!panel) return fail(kNoPanel, "no Telvana panel is running on this display");

  if (request->kind == Request::Kind::Status) {
    Status s;
    int mode = 0;
    // The output is written only after all four queries succeed, so a script never reads half a
    // status.
    if (!query(panel, RemoteAction::QueryStation, s.station) || !query(panel, RemoteAction::QueryBand, s.band) ||
        !query(panel, RemoteAction::QueryVolume, s.volume) || !query(panel, RemoteAction::QueryMode, mode))
      return fail(kNoPanel, "the panel did not answer");
    s.mode = static_cast<std::uint32_t>(mode);
    std::fputs(format_status(s).c_str(), stdout);
    return 0;
  }

  // A snapshot takes this path too: the panel is sent the action first, and only after a positive
  // answer is the clipboard's picture saved to the file.
  win::LRESULT r = send_action(panel, request->action, request->argument);
  if (r == 0) return fail(kNoPanel, "the panel did not answer");
  if (r < 0) return fail(kRefused, words[0] + ": " + std::string(marvex::remote_error_text(static_cast<std::int32_t>(r))));
  if (request->kind == Request::Kind::Snapshot && !save_clipboard_picture(request->file, error))
    return fail(kRefused, "snapshot: " + error);
  return 0;
}
