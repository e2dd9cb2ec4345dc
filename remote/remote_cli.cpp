// The command-line grammar of telvana-remote. Volumes are typed in percent
// (0..100, or a change such as +10) and sent in the slider's units (x10).
#include "remote_cli.h"

#include <charconv>
#include <map>

namespace telvana_remote {

namespace {

using marvex::RemoteAction;

// Actions that take no argument, by their word.
const std::map<std::string, RemoteAction, std::less<>>& plain_actions() {
  // Built on the first call and kept. A word added here needs no other parsing code, but
  // help_text() must list it by hand.
  static const std::map<std::string, RemoteAction, std::less<>> table = {
      {"ping", RemoteAction::Ping},
      {"next", RemoteAction::NextStation},
      {"previous", RemoteAction::PreviousStation},
      {"mute", RemoteAction::Mute},
      {"unmute", RemoteAction::PreviousVolume},
      {"menu", RemoteAction::MenuCycle},
      {"menu-close", RemoteAction::MenuClose},
      {"menu-minus", RemoteAction::MenuMinus},
      {"menu-plus", RemoteAction::MenuPlus},
      {"full-video", RemoteAction::FullVideo},
      {"hide-panel", RemoteAction::HidePanel},
      {"on-top", RemoteAction::OnTop},
      {"video-desktop", RemoteAction::VideoDesktop},
      {"preview", RemoteAction::Preview},
      {"quit", RemoteAction::Quit},
  };
  return table;
}

// A whole decimal integer with an optional sign, nothing else.
std::optional<long> whole_number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
  if (*first == '+') ++first;
  long value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  // Refuses a number too big for long, trailing text ("5x" stops at the x, so `end` is short of
  // `last`) and a lone "+", which leaves nothing to read.
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

// `count` includes the action word itself: 1 means no argument, 2 means one. The message quotes
// words[0], so the list must not be empty.
bool needs_words(const std::vector<std::string>& words, std::size_t count, std::string& error) {
  if (words.size() == count) return true;
  error = words.size() < count ? "'" + words[0] + "' needs an argument (see --help)"
                               : "too many arguments for '" + words[0] + "' (see --help)";
  return false;
}

}  // namespace

// The action word picks a branch, and each branch checks its own word count before it reads an
// argument. `error` is written only on failure.
std::optional<Request> parse_request(const std::vector<std::string>& words, std::string& error) {
  if (words.empty()) {
    error = "no action given (see --help)";
    return std::nullopt;
  }
  const std::string& verb = words[0];
  // The defaults are kind Action and argument 0, so a plain action has only to fill in `action`.
  Request r;
  // Help is matched before any word count, so extra words after it are ignored.
  if (verb == "--help" || verb == "-h" || verb == "help") {
    r.kind = Request::Kind::Help;
    return r;
  }
  if (auto it = plain_actions().find(verb); it != plain_actions().end()) {
    if (!needs_words(words, 1, error)) return std::nullopt;
    r.action = it->second;
    return r;
  }
  if (verb == "status") {
    if (!needs_words(words, 1, error)) return std::nullopt;
    r.kind = Request::Kind::Status;
    return r;
  }
  if (verb == "snapshot") {
    if (!needs_words(words, 2, error)) return std::nullopt;
    r.kind = Request::Kind::Snapshot;
    // The action is set as well as the kind because main sends it like any other action; the kind
    // then tells main to save the file.
    r.action = RemoteAction::Snapshot;
    r.file = words[1];
    return r;
  }
  if (verb == "station" || verb == "volume" || verb == "preview-cell" || verb == "size") {
    if (!needs_words(words, 2, error)) return std::nullopt;
    std::string text = words[1];
    // Only a text of two or three characters loses its F, so "F8" becomes "8" and "F10" becomes
    // "10", while a lone "F" stays and fails as a number.
    if (verb == "size" && (text.size() == 2 || text.size() == 3) && (text[0] == 'F' || text[0] == 'f'))
      text.erase(0, 1);  // "F8" as well as "8"
    std::optional<long> n = whole_number(text);
    // The sign must be read from the text, since whole_number returns 10 for both "10" and "+10".
    // The first sets the volume, the second raises it. For an empty text, text[0] is the
    // terminating null, so it counts as not relative.
    bool relative = verb == "volume" && (text[0] == '+' || text[0] == '-');
    // Each range test below starts with `ok`, so `n` is dereferenced only when it holds a number.
    bool ok = n.has_value();
    if (ok && verb == "station") ok = *n >= 1 && *n <= 100;
    if (ok && verb == "volume") ok = relative ? (*n >= -100 && *n <= 100) : (*n >= 0 && *n <= 100);
    if (ok && verb == "preview-cell") ok = *n >= 0 && *n <= 4;
    if (ok && verb == "size") ok = *n >= 2 && *n <= 10;
    if (!ok) {
      // Each verb admitted to this branch needs an entry, because at() throws for a missing key.
      static const std::map<std::string, std::string, std::less<>> ranges = {
          {"station", "a station number 1..100"},
          {"volume", "a volume 0..100 or a change such as +10 or -5"},
          {"preview-cell", "a preview cell 1..4, or 0 to rotate again"},
          {"size", "a size key F2..F10"}};
      // Quotes the argument as typed, not the stripped `text`, so a refused "F11" is shown with
      // its F.
      error = "'" + words[1] + "' is not " + ranges.at(verb);
      return std::nullopt;
    }
    if (verb == "station") r.action = RemoteAction::Station;
    if (verb == "volume") r.action = relative ? RemoteAction::VolumeStep : RemoteAction::Volume;
    if (verb == "preview-cell") r.action = RemoteAction::PreviewCell;
    if (verb == "size") r.action = RemoteAction::SizePreset;
    // Percent becomes slider units after the range check: 45 gives 450 and -5 gives -50. The
    // checked ranges keep the result within -1000..1000, so narrowing from long loses nothing.
    r.argument = static_cast<std::int32_t>(verb == "volume" ? *n * 10 : *n);
    return r;
  }
  error = "unknown action '" + verb + "' (see --help)";
  return std::nullopt;
}

std::string format_status(const Status& s) {
  using namespace marvex;
  // Several mode bits may be set at once but one word is printed, so the order of the tests
  // decides: video-desktop wins over full-video, and full-video over preview.
  std::string mode = "normal";
  if (s.mode & kModeVideoDesktop)
    mode = "video-desktop";
  else if (s.mode & kModeFullVideo)
    mode = "full-video";
  else if (s.mode & kModePreview)
    mode = "preview";
  auto yes_no = [](bool on) { return on ? "yes" : "no"; };
  std::string out;
  out += "station " + std::to_string(s.station) + "\n";
  out += std::string("band ") + (s.band ? "cable" : "antenna") + "\n";
  // Printed in slider units, not percent: the level that "volume 45" asks for reads 450 here. A
  // script must divide by ten before passing it back.
  out += "volume " + std::to_string(s.volume) + "\n";
  out += std::string("muted ") + yes_no(s.mode & kModeMuted) + "\n";
  out += "mode " + mode + "\n";
  out += std::string("panel ") + ((s.mode & kModePanelHidden) ? "hidden" : "shown") + "\n";
  out += std::string("on-top ") + yes_no(s.mode & kModeOnTop) + "\n";
  out += std::string("locked ") + yes_no(s.mode & kModeLocked) + "\n";
  return out;
}

// The ranges and words in this text are typed by hand and not drawn from parse_request, so a
// changed limit or action has to be edited in both places.
const char* help_text() {
  return R"(Usage: telvana-remote ACTION [ARGUMENT]

Drives the running Telvana panel (Marvex) on this X display, as its keys
and menu do.

Stations and sound:
  next, previous        the next or previous station of the list
  station N             station N (1..100) of the band shown
  volume N              the volume in percent (0..100)
  volume +N, volume -N  the volume up or down by N percent
  mute, unmute          mute; back to the volume before muting
On-screen menu:
  menu                  show the next item (Volume, Brightness, ...)
  menu-minus, menu-plus adjust the item shown
  menu-close            hide the menu
Window modes (each switches on or off):
  full-video, hide-panel, on-top, video-desktop, preview
  preview-cell N        the live picture in preview cell N (1..4); 0 rotates
  size F2..F10          a TV window size preset, as the key
Other:
  snapshot FILE         the picture to the clipboard and into FILE (PNG)
  status                station, band, volume and modes, one "key value" a line
  ping                  checks that a panel answers
  quit                  closes the panel (and the video client)

Exit status: 0 done; 1 refused by the panel (the reason on standard error);
2 bad command line; 3 no panel runs or it did not answer.
)";
}

}  // namespace telvana_remote
