// The panel's window modes apart from windows: the two layouts as data and
// the hide-panel step on the panel state.
#pragma once

#include "panel_state.h"

#include <string>

namespace marvex {

// Where the layout-dependent controls of the panel go (client coordinates).
struct PanelLayout {
  bool mini = false;
  int panel_width = 0;        // also the background picture's width
  int color_temp_left = 0;    // BitBtn2
  bool save_visible = false;  // BitBtn3; its left applies only when visible
  int save_left = 0;
  int antenna_left = 0;       // BitBtn4
  int cable_left = 0;         // BitBtn5
  int volume_left = 0;        // RxSlider1
  int volume_picture_left = 0;  // Image1
  int station_list_left = 0;  // BmpComboBox1
  int station_list_width = 0;
};
const PanelLayout& normal_layout();
const PanelLayout& mini_layout();

inline constexpr int kHiddenPanelLeft = 2000;
inline constexpr const char* kHidePanelCaption = "Hide P&anel";
inline constexpr const char* kShowPanelCaption = "Show P&anel";

// The hide-panel step: a shown panel remembers its corner and goes to left
// 2000 (its top stays); a hidden one returns to the remembered corner.
// `left` and `top` are the panel's, changed in place; returns the menu
// item's new caption.
std::string hide_panel_step(PanelState& state, int& left, int& top);

}  // namespace marvex
