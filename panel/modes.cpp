// Window modes of the panel: drag, hide, on top, lock, full video, tray.
#include "modes.h"

#include "commands.h"
#include "find_window.h"
#include "frame_form.h"
#include "frame_geometry.h"
#include "frame_links.h"
#include "modes_logic.h"
#include "panel_state.h"
#include "placement.h"
#include "placement_ops.h"
#include "preview_logic.h"
#include "video_desktop.h"

#include <forms/application.h>
#include <forms/form.h>
#include <win/user.h>

#include <cassert>

namespace marvex {

using namespace forms;

namespace {

TCustomForm* panel_form() {
  TCustomForm* panel = panel_links().panel;
  assert(panel && "the panel form exists before its modes run");
  return panel;
}

// Only the stacking order changes: the two flags make SetWindowPos ignore the zeros passed as
// position and size.
void set_topmost(win::HWND hwnd, bool on) {
  win::SetWindowPos(hwnd, on ? win::HWND_TOPMOST : win::HWND_NOTOPMOST, 0, 0, 0, 0,
                    win::SWP_NOMOVE | win::SWP_NOSIZE);
}

// The menu is passed as the item's owner. A null shortcut leaves the item without a key, as
// "About" and "Choose TV-Design" are.
TMenuItem* add_item(TPopupMenu* menu, const char* caption, const char* shortcut) {
  auto* item = new TMenuItem(menu);
  item->SetCaption(caption);
  if (shortcut) item->SetShortCut(TextToShortCut(shortcut));
  menu->Items()->Add(item);
  return item;
}

// The items full video disables while it is on.
std::array<TMenuItem*, 6> full_video_locked_items() {
  PanelLinks& l = panel_links();
  // Entries can still be null when panel_links() is only partly filled, so callers test each one.
  // Full Video itself is not listed, because it has to stay clickable to switch the mode off.
  return {l.TVOnTop1, l.LockedPanel1, l.PreviewMode1, l.SpecialMode1, l.HidePanel, l.Design1};
}

}  // namespace

void build_panel_menu(TPopupMenu* menu) {
  PanelLinks& l = panel_links();
  l.menu = menu;
  l.HidePanel = add_item(menu, kHidePanelCaption, "Del");
  l.TVOnTop1 = add_item(menu, "On &Top", "Ctrl+T");
  l.LockedPanel1 = add_item(menu, panel_state().Locked ? kUnlockCaption : kLockCaption, "Ctrl+P");
  l.FullVideo = add_item(menu, "&Full Video", "Ctrl+F");
  l.SpecialMode1 = add_item(menu, "Video &Desktop", "Ins");
  l.PreviewMode1 = add_item(menu, "Pre&view Mode", "Ctrl+V");
  l.Design1 = add_item(menu, "Choose &TV-Design", nullptr);
  l.About1 = add_item(menu, "&About...", nullptr);
  // Comes last because the binding skips links that are still null.
  bind_mode_handlers();
}

void bind_mode_handlers() {
  PanelLinks& l = panel_links();
  if (l.HidePanel) l.HidePanel->OnClick = HidePanelClick;
  if (l.TVOnTop1) l.TVOnTop1->OnClick = TVOnTop1Click;
  if (l.LockedPanel1) l.LockedPanel1->OnClick = LockedPanel1Click;
  if (l.FullVideo) l.FullVideo->OnClick = FullVideoClick;
  if (l.SpecialMode1) l.SpecialMode1->OnClick = SpecialMode1Click;
}

void panel_hit_test(TMessage& message) {
  if (message.Result == win::HTCLIENT) message.Result = win::HTCAPTION;
  PanelState& s = panel_state();
  if (!s.Locked || s.FullVideoOn) return;
  if (!s.VideoWindow) {
    report_video_not_found();
    return;
  }
  TCustomForm* panel = panel_form();
  if (s.SpecialMode == 0) {
    send_video_command(s.VideoWindow, CMD_MOVE_ABOVE, pack_pair(panel->Left(), panel->Top()));
  } else if (!s.PreviewOn) {
    SET_TVWIN();
  } else {
    place_frame_above_panel();
    TTimer* rotation = panel_links().preview_timer;
    win::POINT p = preview_cell_point(Form7->Left(), Form7->Top(), s.PreviewCell, rotation && rotation->Enabled());
    send_video_command(s.VideoWindow, CMD_MOVE, pack_pair(p.x, p.y));
  }
  panel->Show();
}

void hide_panel_step() {
  TCustomForm* panel = panel_form();
  int left = panel->Left(), top = panel->Top();
  std::string caption = marvex::hide_panel_step(panel_state(), left, top);
  if (!panel_state().PanelHidden) {
    // Shown again: on the screen, wherever it was when it was hidden.
    const win::POINT shown = panel_shown_place(left, top, panel->Width(), panel->Height(), desktop_area());
    left = shown.x;
    top = shown.y;
  }
  panel->SetBounds(left, top, panel->Width(), panel->Height());
  if (TMenuItem* item = panel_links().HidePanel) item->SetCaption(caption);
}

bool show_full_video_picture() {
  PanelState& s = panel_state();
  s.SavedTvWidth = s.TvWidth;
  s.SavedTvHeight = s.TvHeight;
  FullVideoGeometry g = full_video_geometry(Screen->Width(), Screen->Height());
  s.TvWidth = g.tv_width;
  s.TvHeight = g.tv_height;
  look_up_video_window();
  if (!s.VideoWindow) {
    report_video_not_found();
    return false;
  }
  SET_TVWIN();
  Form7->SetBounds(kFullVideoFrameLeft, kFullVideoFrameTop, Form7->Width(), Form7->Height());
  send_video_command(s.VideoWindow, CMD_MOVE, kFullVideoCorner);
  send_video_command(s.VideoWindow, CMD_RESIZE, g.resize_value);
  return true;
}

void HidePanelClick(TObject*) { hide_panel_step(); }

void TVOnTop1Click(TObject*) {
  PanelState& s = panel_state();
  TMenuItem* item = panel_links().TVOnTop1;
  if (s.OnTop) {
    if (s.SpecialMode == 0) set_topmost(s.VideoWindow, false);
    if (item) item->SetChecked(false);
    set_topmost(panel_form()->Handle(), false);
    // Switching on made the application window topmost, and every window
    // it owns with it (the frame too): switching off undoes all of that.
    set_topmost(Application->Handle(), false);
  } else {
    if (s.SpecialMode == 0) set_topmost(s.VideoWindow, true);
    if (item) item->SetChecked(true);
    set_topmost(Application->Handle(), true);
  }
  s.OnTop = !s.OnTop;
}

void LockedPanel1Click(TObject*) {
  PanelState& s = panel_state();
  // The caption names what the next click will do, so a locked panel shows "Unlock". Nothing moves
  // here; the new state takes effect at the next hit test.
  s.Locked = !s.Locked;
  if (TMenuItem* item = panel_links().LockedPanel1) item->SetCaption(s.Locked ? kUnlockCaption : kLockCaption);
}

void FullVideoClick(TObject*) {
  PanelState& s = panel_state();
  TMenuItem* full = panel_links().FullVideo;
  if (!s.FullVideoOn) {
    for (TMenuItem* item : full_video_locked_items())
      if (item) item->SetEnabled(false);
    if (full) full->SetChecked(true);
    // A panel hidden already stays hidden (the step would bring it back
    // during full video, and switching off would hide it again, leaving
    // panel, frame and picture off the screen).
    if (show_full_video_picture() && !s.PanelHidden) hide_panel_step();
    s.FullVideoOn = true;
  } else {
    for (TMenuItem* item : full_video_locked_items())
      if (item) item->SetEnabled(true);
    if (full) full->SetChecked(false);
    // The panel comes back whether full video or the user hid it: frame and
    // picture are placed above it next.
    if (s.PanelHidden) hide_panel_step();
    s.TvWidth = s.SavedTvWidth;
    s.TvHeight = s.SavedTvHeight;
    SET_TVSIZE(s.TvWidth, s.TvHeight);
    SET_TVWIN();
    // During preview the picture goes back to the preview's size and to
    // the fixed cell's point, or parked while the rotation runs.
    if (s.PreviewOn && s.VideoWindow) {
      TTimer* rotation = panel_links().preview_timer;
      win::POINT p = preview_cell_point(Form7->Left(), Form7->Top(), s.PreviewCell, rotation && rotation->Enabled());
      send_video_command(s.VideoWindow, CMD_RESIZE, kPreviewVideoSize);
      send_video_command(s.VideoWindow, CMD_MOVE, pack_pair(p.x, p.y));
    }
    s.FullVideoOn = false;
  }
}

// Every mouse button and position is treated alike; TrayMinimized alone decides between hiding and
// restoring.
void RxTrayIcon1Click(TObject*, TMouseButton, TShiftState, int, int) {
  PanelState& s = panel_state();
  if (!s.TrayMinimized) {
    Application->Minimize();
    win::ShowWindow(Application->Handle(), win::SW_HIDE);
  } else {
    Application->Restore();
    win::ShowWindow(Application->Handle(), win::SW_SHOW);
    // The video is raised before the application, so the panel's side comes forward last.
    win::BringWindowToTop(s.VideoWindow);
    Application->BringToFront();
  }
  s.TrayMinimized = !s.TrayMinimized;
}

}  // namespace marvex
