// Layout table and hide-panel step of the panel's window modes.
#include "modes_logic.h"

namespace marvex {

const PanelLayout& normal_layout() {
  static const PanelLayout layout{false, 327, 142, true, 161, 180, 199, 105, 102, 141, 127};
  return layout;
}

const PanelLayout& mini_layout() {
  static const PanelLayout layout{true, 167, 47, false, 161, 66, 85, 7, 5, 46, 62};
  return layout;
}

// A toggle: left and top come in as the current position and go out as the new one.
std::string hide_panel_step(PanelState& state, int& left, int& top) {
  if (state.PanelHidden) {
    left = state.HiddenLeft;
    top = state.HiddenTop;
    state.PanelHidden = false;
    return kHidePanelCaption;
  }
  // Saved before left is overwritten, because the branch above restores from here on the next
  // call. Hiding leaves top as it is.
  state.HiddenLeft = left;
  state.HiddenTop = top;
  left = kHiddenPanelLeft;
  state.PanelHidden = true;
  return kShowPanelCaption;
}

}  // namespace marvex
