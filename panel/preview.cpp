// Preview mode over the panel, the frame and the clipboard: switching,
// the rotation tick, fixing a cell and resuming, and the preview keys.
#include "preview.h"

#include "commands.h"
#include "find_window.h"
#include "frame_form.h"
#include "frame_geometry.h"
#include "frame_links.h"
#include "keyboard.h"
#include "modes.h"
#include "panel_form.h"
#include "panel_state.h"
#include "placement_ops.h"
#include "preview_logic.h"

#include <forms/clipboard.h>
#include <win/user.h>

#include <array>
#include <cassert>

namespace marvex {

using namespace forms;

namespace {

TTimer* rotation_timer() { return panel_links().preview_timer; }

std::array<TImage*, 4> thumbnails() {
  assert(Form7 && "the frame exists before preview mode runs");
  return {Form7->Image11, Form7->Image12, Form7->Image13, Form7->Image14};
}

// Shows every thumbnail but the one of `hidden_cell` (0: all of them).
void show_thumbnails(int hidden_cell) {
  std::array<TImage*, 4> cells = thumbnails();
  for (int i = 0; i < 4; ++i) cells[static_cast<std::size_t>(i)]->SetVisible(i + 1 != hidden_cell);
}

void hide_thumbnails() {
  for (TImage* cell : thumbnails()) cell->SetVisible(false);
}

void send(win::WORD command, win::LONG value) { send_video_command(panel_state().VideoWindow, command, value); }

// The point below the middle of the frame's bottom edge, for a panel as
// wide as ours.
win::LONG below_frame() {
  return preview_move_above(Form7->Left(), Form7->Top(), Form7->Width(), Form7->Height(), Form1->Width());
}

void set_enabled(TMenuItem* item, bool on) {
  if (item) item->SetEnabled(on);
}

void switch_on() {
  PanelState& s = panel_state();
  PanelLinks& l = panel_links();
  set_enabled(l.LockedPanel1, false);
  set_enabled(l.SpecialMode1, false);
  Form1->NormalTV();
  SET_TVSIZE(kPreviewTvWidth, kPreviewTvHeight);
  if (s.PanelHidden) hide_panel_step();
  SET_TVWIN();
  send(CMD_MOVE_ABOVE, below_frame());
  send(CMD_SET_VOLUME, 0);
  show_thumbnails(0);
  s.PreviewCell = 1;
  s.PreviewIndex = 0;
  rotation_timer()->SetEnabled(true);
  if (l.PreviewMode1) l.PreviewMode1->SetChecked(true);
}

void switch_off() {
  PanelState& s = panel_state();
  PanelLinks& l = panel_links();
  set_enabled(l.LockedPanel1, true);
  set_enabled(l.SpecialMode1, true);
  hide_thumbnails();
  s.PreviewCell = 1;
  rotation_timer()->SetEnabled(false);
  Form1->NormalTV();
  SET_TVSIZE(kPreviewTvWidth, kPreviewTvHeight);
  send(CMD_MOVE_ABOVE, below_frame());
  send(CMD_SET_VOLUME, Form1->RxSlider1->Value());
  // The rotation left the tuner on whichever station it showed last: the
  // picture goes back to the current station, whose sound now plays.
  send(CMD_SET_CHANNEL, channel_of(s.CurrentSlot));
  if (l.PreviewMode1) l.PreviewMode1->SetChecked(false);
}

}  // namespace

void PreviewMode1Click(TObject*) {
  PanelState& s = panel_state();
  if (s.SpecialMode == 0) return;
  fill_preview_channels(s.Stations, s.CableBand, s.PreviewChannels);
  s.PreviewOn = !s.PreviewOn;
  if (!s.VideoWindow) {
    ShowMessage(kVideoNotFound);
    return;
  }
  if (s.PreviewOn)
    switch_on();
  else
    switch_off();
}

void Timer1Timer(TObject*) {
  PanelState& s = panel_state();
  send(CMD_RESIZE, kPreviewVideoSize);
  send(CMD_MOVE, kPreviewParking);
  send(CMD_SET_CHANNEL, s.PreviewChannels[static_cast<std::size_t>(s.PreviewIndex)]);
  send(CMD_SNAPSHOT, 0);
  // Without a bitmap (the video client is gone, another program took the
  // clipboard in between) the cell keeps its last picture: an error box
  // twice a second would help nobody, and the next round tries again.
  TBitmap snapshot;
  if (Clipboard()->get_bitmap(snapshot))
    thumbnails()[static_cast<std::size_t>(s.PreviewIndex)]->Picture()->Assign(&snapshot);
  s.PreviewIndex = next_preview_index(s.PreviewIndex);
}

void fix_preview_cell(int cell) {
  assert(cell >= 1 && cell <= 4 && "preview cell outside 1..4");
  PanelState& s = panel_state();
  s.VideoWindow = find_video_window();
  if (!s.VideoWindow) {
    ShowMessage(kVideoNotFound);
    return;
  }
  s.PreviewCell = cell;
  rotation_timer()->SetEnabled(false);
  show_thumbnails(cell);
  win::POINT p = preview_cell_point(Form7->Left(), Form7->Top(), cell, false);
  send(CMD_RESIZE, kPreviewVideoSize);
  send(CMD_MOVE, pack_pair(p.x, p.y));
  send(CMD_SET_CHANNEL, s.PreviewChannels[static_cast<std::size_t>(cell - 1)]);
  // The station switch brings the station's settings and its sound back.
  // A band with fewer stations than cells has no station for this one:
  // the list keeps its choice and the sound stays off.
  TBmpComboBox* list = Form1->BmpComboBox1;
  if (cell - 1 < list->Items()->Count()) {
    list->SetItemIndex(cell - 1);
    Form1->BmpComboBox1Change(list);
  }
}

void resume_preview() {
  PanelState& s = panel_state();
  s.VideoWindow = find_video_window();
  if (!s.VideoWindow) {
    ShowMessage(kVideoNotFound);
    return;
  }
  send(CMD_SET_VOLUME, 0);
  show_thumbnails(0);
  s.PreviewCell = 1;
  rotation_timer()->SetEnabled(true);
}

bool preview_key_down(win::WORD key, TShiftState shift) {
  if (!panel_state().PreviewOn) return false;
  for (int digit = 0; digit <= 4; ++digit) {
    if (!ctrl_char_key(key, shift, static_cast<char>('0' + digit))) continue;
    if (digit == 0)
      resume_preview();
    else
      fix_preview_cell(digit);
    return true;
  }
  return false;
}

void bind_preview_handlers() {
  PanelLinks& l = panel_links();
  if (l.PreviewMode1) l.PreviewMode1->OnClick = PreviewMode1Click;
  if (l.preview_timer) l.preview_timer->OnTimer = Timer1Timer;
}

}  // namespace marvex
