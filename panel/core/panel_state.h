// The panel's program-wide state: one set of variables, owned by the
// program's single thread, with the values they start with. The comment on
// each says which part of the panel changes it.
#pragma once

#include "station_table.h"

#include <win/base.h>

#include <array>
#include <cstdint>
#include <string>

namespace marvex {

struct PanelState {
  win::HWND VideoWindow = nullptr;  // as last found by every lookup
  int CurrentSlot = 0;              // 1..200 once start-up has read CurChannel; station switch
  bool CableBand = false;           // band the station list shows; Antenna and Cable buttons
  StationTable Stations;            // loaded at start-up
  std::uint8_t ColorTempCold = 0;   // current station: 0 warm, other values cold
  std::string TeletextPath;         // key TTX; never changed
  int VolumeMemory = 0;             // volume after start-up; mute and previous-volume keys
  int TvWidth = 320;                // video picture size the frame is placed around
  int TvHeight = 240;
  int SavedTvWidth = 0;             // size kept while full video or the video desktop is on
  int SavedTvHeight = 0;
  bool MiniLayout = false;          // narrow panel layout
  bool OnTop = false;
  bool Locked = true;               // the video follows the dragged panel
  bool PanelHidden = false;         // panel moved off the screen to HiddenLeft's right
  int HiddenLeft = 0;
  int HiddenTop = 0;
  bool FullVideoOn = false;
  int SpecialMode = 0;              // 0: video desktop on; other values: off, frame shown
  std::string SavedWallpaper;       // restored after the video desktop
  std::uint8_t Design = 0;          // 0 ATI, 1 Ocean, 2 Silver, 3 Metal
  bool PreviewOn = false;
  int PreviewCell = 0;
  std::array<int, 4> PreviewChannels{};
  int PreviewIndex = 0;
  bool TrayMinimized = false;
  int OsmItem = 0;                  // on-screen menu item last shown, 1..5; the keys
  bool OsmActive = false;           // between a cycle key and the next Esc
  bool ClockOn = false;             // the frame's clock shown and ticking
};

// The one panel state of the program.
PanelState& panel_state();

}  // namespace marvex
