// ClientState: the video client's one global record of geometry, window
// options, tuner values and channel marks, and the handles that go with it.
//
// The record is zeroed and filled once at start-up; every window procedure,
// command handler and dialog of the program reads and changes it. Nothing
// in here touches a window: the start values and the settings keys are
// plain data so that tests can check them directly.
#pragma once

#include <win/base.h>

#include <cstdint>
#include <memory>

namespace vexel {

using win::BOOL;
using win::DWORD;
using win::LONG;
using win::WORD;

struct WindowSize {
  WORD width = 0;
  WORD height = 0;
};

// Field order and widths follow the record the program was written with;
// the comments name the start value that initClientState gives each field.
struct ClientState {
  LONG windowTop = 0;         // settings key Top, default CW_USEDEFAULT
  LONG windowLeft = 0;        // settings key Left, default CW_USEDEFAULT
  WORD videoWidth = 0;        // settings key Width, default 320
  WORD videoHeight = 0;       // settings key Height, default 240 (ribbon not included)
  WindowSize userWindowSizes[3];  // 320 x 240 each
  BOOL centerOnDesktop = 0;   // 0
  BOOL alwaysOnTop = 0;       // 0
  BOOL sizableFrame = 0;      // 1
  BOOL showMenu = 0;          // 0; the menu bar only shows together with the caption
  BOOL showCaption = 0;       // 0
  BOOL showRibbon = 0;        // 0
  BOOL transparentCursor = 0; // 0: "CAMERA" over the video, else "TRANSPARENT"
  WORD channelCount = 0;      // high word of XDVATUNECHANNELS
  WORD currentChannel = 0;    // from the command line
  // channelCount + 1 marks, index = channel number; null when allocation
  // failed, and then the channel-mark commands skip their table work.
  std::unique_ptr<DWORD[]> channelEnabled;
  WORD volume = 0;            // last volume sent to the driver
  BOOL savedMenuChoice = 0;   // the menu box's choice while the caption box is off
  LONG brightness = 0;
  LONG contrast = 0;
  LONG hue = 0;
  LONG color = 0;
  LONG colorTemperature = 0;
};

// CW_USEDEFAULT: "let the system choose" as a window position.
inline constexpr LONG kUseDefault = static_cast<LONG>(0x80000000u);

inline constexpr WORD kDefaultVideoWidth = 320;
inline constexpr WORD kDefaultVideoHeight = 240;
// Every video area the client takes (size commands, the settings file, a
// drag of the frame) lies within these bounds. The largest one still
// covers an 8K screen (7680 x 4320, either way round) with full video or
// the video desktop; anything larger would only cost memory.
inline constexpr int kMinVideoWidth = 160;
inline constexpr int kMinVideoHeight = 120;
inline constexpr int kMaxVideoWidth = 8192;
inline constexpr int kMaxVideoHeight = 8192;
inline constexpr int kRibbonHeight = 24;

// Settings file and the keys the client reads and writes.
inline constexpr const char* kSettingsFile = ".\\MARVEX.INI";
inline constexpr const char* kSectionTv = "TV";
inline constexpr const char* kSectionConfig = "Config";
inline constexpr const char* kKeyDriver32 = "Driver32";

// The geometry as read from the settings file.
struct StoredGeometry {
  LONG top = kUseDefault;
  LONG left = kUseDefault;
  LONG width = kDefaultVideoWidth;   // as read: any value
  LONG height = kDefaultVideoHeight;
};

// A video area size brought within the bounds above (a value read from
// the settings file may be anything, 0 and negative ones included).
int boundVideoWidth(long long width);
int boundVideoHeight(long long height);

// Zeroes the record, then applies the stored geometry (its size within
// the bounds) and the start values
// of every option, user size and tuner value. The channel fields and the
// mark table are set later by start-up, once the driver has answered.
void initClientState(ClientState& state, const StoredGeometry& stored);

// The four values written as Top, Left, Width and Height, in that order.
// A negative top or left edge is written as 0.
struct GeometryText {
  char top[16];
  char left[16];
  char width[16];
  char height[16];
};
GeometryText geometryText(const ClientState& state);

// rememberGeometry's arithmetic: unless the window is minimised, the outer
// top-left corner and the video window's client size replace the stored
// values. A missing video window (no client size) keeps the stored size.
void rememberGeometry(ClientState& state, bool minimised, const win::RECT& outer,
                      const win::RECT* videoClient);

}  // namespace vexel
