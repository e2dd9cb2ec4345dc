// The panel's remote command set: the one window message another program
// sends to the panel's main window to drive it as its keys and menu items
// do. Shared by the panel, telvana-remote and the README's description.
//
//   message  WM_TELVANA_REMOTE (0xC100, in the registered range, so it
//            crosses between programs like any plain-number message)
//   wParam   the action (RemoteAction)
//   lParam   the action's argument (0 where it takes none)
//   result   > 0 done: 1 for commands, value + 1 for queries;
//            < 0 refused, nothing changed (RemoteError);
//            0 the panel did not answer (a sender of ours gives up with 0)
#pragma once

#include <cstdint>
#include <string_view>

namespace marvex {

inline constexpr unsigned WM_TELVANA_REMOTE = 0xC100;

enum class RemoteAction : std::uint32_t {
  Ping = 1,            // answers 1
  NextStation = 2,     // numeric-keypad +
  PreviousStation = 3, // numeric-keypad -
  Station = 4,         // argument: number within the band shown, 1..100
  Volume = 5,          // argument: 0..1000, as the volume slider
  VolumeStep = 6,      // argument: change, -1000..1000, clamped to the slider
  Mute = 7,            // 'q'
  PreviousVolume = 8,  // 'a'
  MenuCycle = 9,       // on-screen menu: 'c'
  MenuClose = 10,      // Esc
  MenuMinus = 11,      // 'z'
  MenuPlus = 12,       // 'x'
  FullVideo = 13,      // Ctrl+F, toggles
  HidePanel = 14,      // Del, toggles
  OnTop = 15,          // Ctrl+T, toggles
  VideoDesktop = 16,   // Ins, toggles
  Preview = 17,        // Ctrl+V, toggles
  PreviewCell = 18,    // argument: 1..4 (Ctrl+1..Ctrl+4), 0 rotating again (Ctrl+0)
  Snapshot = 19,       // Ctrl+Ins: the picture to the clipboard
  SizePreset = 20,     // argument: 2..10, the size of F2..F10
  Quit = 21,           // the Exit button

  // Queries: the result is the value + 1.
  QueryStation = 100,  // the number within its band, 1..100
  QueryBand = 101,     // 0 antenna, 1 cable
  QueryVolume = 102,   // 0..1000
  QueryMode = 103,     // RemoteMode bits
};

enum RemoteError : std::int32_t {
  kRemoteUnknownAction = -1,
  kRemoteBadArgument = -2,
  kRemoteNotAvailable = -3,  // needs a dialog, a mode that forbids it, or is not built
  kRemoteNoVideo = -4,       // the video client is not running
};

// Bits of QueryMode's value.
enum RemoteMode : std::uint32_t {
  kModeFullVideo = 1,
  kModeVideoDesktop = 2,
  kModePreview = 4,
  kModePanelHidden = 8,
  kModeOnTop = 16,
  kModeMuted = 32,
  kModeLocked = 64,
  kModeMiniLayout = 128,
};

// The words for the errors, as telvana-remote prints them.
constexpr std::string_view remote_error_text(std::int32_t code) {
  switch (code) {
    case kRemoteUnknownAction: return "unknown action";
    case kRemoteBadArgument: return "bad argument";
    case kRemoteNotAvailable: return "not available";
    case kRemoteNoVideo: return "the video client is not running";
    default: return "refused";
  }
}

}  // namespace marvex
