// SET_TVWIN and SET_TVSIZE over the panel and frame forms.
#include "placement_ops.h"

#include "commands.h"
#include "find_window.h"
#include "frame_form.h"
#include "frame_links.h"
#include "panel_state.h"
#include "placement.h"

#include <forms/application.h>
#include <win/user.h>

#include <cassert>

namespace marvex {

// The command fills wParam with a zero high word, the form of a menu command, and the value
// travels in lParam.
win::LRESULT send_video_command(win::HWND video, win::WORD command, win::LONG value) {
  return win::SendMessage(video, win::WM_COMMAND, command, value);
}

win::RECT desktop_area() {
  using forms::Screen;
  // Left and top can be negative when a monitor lies left of or above the primary one: left -1280
  // with width 3200 gives right 1920, one past the last pixel.
  return {Screen->DesktopLeft(), Screen->DesktopTop(), Screen->DesktopLeft() + Screen->DesktopWidth(),
          Screen->DesktopTop() + Screen->DesktopHeight()};
}

void place_frame_above_panel() {
  forms::TCustomForm* panel = panel_links().panel;
  assert(panel && Form7 && "the panel and the frame exist before they are placed");
  PanelState& s = panel_state();
  FrameRect r = frame_around_video(panel->Left(), panel->Top(), panel->Width(), s.TvWidth, s.TvHeight);
  Form7->SetBounds(r.left, r.top, r.width, r.height);
  Form7->stretch_edges();
}

void SET_TVWIN() {
  forms::TCustomForm* panel = panel_links().panel;
  assert(panel && "the panel exists before it is placed");
  send_video_command(panel_state().VideoWindow, CMD_MOVE_ABOVE, video_above_panel(panel->Left(), panel->Top()));
  place_frame_above_panel();
}

void SET_TVSIZE(int width, int height) {
  PanelState& s = panel_state();
  // `s` is a reference, so the test below sees the handle as this lookup leaves it.
  look_up_video_window();
  if (s.VideoWindow) {
    send_video_command(s.VideoWindow, CMD_RESIZE, pack_pair(width, height));
    if (s.Locked && !s.PanelHidden) {
      forms::TCustomForm* panel = panel_links().panel;
      // The corner goes unshifted: a panel at (300, 500) sends (300, 500), where SET_TVWIN sends
      // (299, 493).
      send_video_command(s.VideoWindow, CMD_MOVE_ABOVE, pack_pair(panel->Left(), panel->Top()));
    }
  } else {
    report_video_not_found();
  }
  // The frame is not touched here; it takes the new size at the next place_frame_above_panel.
  s.TvWidth = width;
  s.TvHeight = height;
}

}  // namespace marvex
