// The program's one panel state.
#include "panel_state.h"

namespace marvex {

PanelState& panel_state() {
  static PanelState state;
  return state;
}

}  // namespace marvex
