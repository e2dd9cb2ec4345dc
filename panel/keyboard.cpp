// The panel's and the frame's keys and the on-screen menu.
//
// Index: 1. matching keys  2. key-down commands  3. the on-screen menu
// 4. typed characters  5. the two forms' handlers
#include "keyboard.h"

#include "clipboard_form.h"
#include "commands.h"
#include "external_tools.h"
#include "frame_form.h"
#include "keys_logic.h"
#include "other_forms.h"
#include "panel_form.h"
#include "panel_state.h"
#include "placement_ops.h"
#include "preview.h"
#include "quick_channel_form.h"

#include <forms/application.h>
#include <win/user.h>

#include <array>
#include <optional>
#include <string>

namespace marvex {

using namespace forms;

namespace {

// Which of the two windows took the key: they share most commands.
enum class KeyWindow { Panel, Frame };

}  // namespace

// == 1. Matching keys ==================================================================
bool ctrl_char_key(win::WORD key, TShiftState shift, char ch) {
  return shift == TShiftState{ssCtrl} && key == static_cast<win::WORD>(win::VkKeyScan(ch));
}

// == 2. Key-down commands ================================================================
void step_station(int step) {
  TBmpComboBox* list = Form1->BmpComboBox1;
  int index = list->ItemIndex();
  if (step > 0 ? index >= list->Items()->Count() - 1 : index <= 0) return;
  list->SetItemIndex(index + step);
  Form1->BmpComboBox1Change(list);
}

namespace {

// The video client copies its picture to the clipboard; the viewer shows
// it, and the window the key came from comes forward again.
void snapshot(KeyWindow from) {
  if (Form1->look_up_video())
    Form1->send(CMD_SNAPSHOT, 0);
  else
    Form1->not_found();
  Form9->Show();
  if (from == KeyWindow::Panel)
    Form1->Show();
  else
    Form7->Show();
}

void apply_size_preset(const SizePreset& preset) {
  if (preset.mini)
    Form1->MiniTV();
  else
    Form1->NormalTV();
  SET_TVSIZE(preset.width, preset.height);
  PanelState& st = panel_state();
  st.TvWidth = preset.width;
  st.TvHeight = preset.height;
  SET_TVWIN();
}

// The panel to the bottom centre of the whole desktop; the video follows,
// and the frame too while the video desktop is off.
void panel_to_bottom_centre() {
  PanelState& st = panel_state();
  const int left = Screen->DesktopLeft(), top = Screen->DesktopTop();
  win::RECT desktop{left, top, left + Screen->DesktopWidth(), top + Screen->DesktopHeight()};
  win::POINT p = panel_bottom_centre(desktop, st.MiniLayout);
  Form1->SetBounds(p.x, p.y, Form1->Width(), Form1->Height());
  if (Form1->look_up_video())
    Form1->send(CMD_MOVE_ABOVE, pack_pair(p.x, p.y));
  else
    Form1->not_found();
  if (st.SpecialMode != 0) SET_TVWIN();
}

void command_key(KeyWindow from, win::WORD key, TShiftState shift) {
  // The preview's cell keys (Ctrl+1 .. Ctrl+4, Ctrl+0) come first; a key
  // the preview's handler takes goes no further.
  if (preview_key_down(key, shift)) return;

  const PanelState& st = panel_state();
  switch (key) {
    case win::VK_ADD:
      if (!st.PreviewOn) step_station(+1);
      return;
    case win::VK_SUBTRACT:
      if (!st.PreviewOn) step_station(-1);
      return;
    case win::VK_INSERT:
      if (shift == TShiftState{ssCtrl}) snapshot(from);
      return;
    case win::VK_F1:
      Form2->Show();
      return;
  }
  if (from != KeyWindow::Panel) return;
  if (std::optional<SizePreset> preset = size_preset(key)) {
    if (!st.PreviewOn) apply_size_preset(*preset);
    return;
  }
  if (ctrl_char_key(key, shift, 'c')) panel_to_bottom_centre();
}

// == 3. The on-screen menu ================================================================
// Caption Label1 and level bar Image10 of the frame; items 1..4 show their
// slider's level, item 5 the clock's state.
TRxSlider* item_slider(int item) {
  const std::array<TRxSlider*, 4> sliders{Form1->RxSlider1, Form1->RxSlider2, Form1->RxSlider3, Form1->RxSlider4};
  return sliders[static_cast<std::size_t>(osm_item(item).slider)];
}

void show_level(int item) {
  Form7->Image10->SetWidth(level_bar_width(item, item_slider(item)->Value()));
}

void show_clock_state() {
  const bool on = panel_state().ClockOn;
  Form7->Image10->SetVisible(false);
  Form7->Label2->SetVisible(on);
  Form7->Label1->SetCaption(osm_time_caption(on));
  Form7->Timer1->SetEnabled(on);
}

void show_item(int item) {
  if (item == kOsmTime) {
    show_clock_state();
    return;
  }
  Form7->Label1->SetCaption(osm_item(item).caption);
  Form7->Image10->SetVisible(true);
  show_level(item);
}

// 'c': opens the menu on the next item, or moves on to it.
void osm_cycle() {
  PanelState& st = panel_state();
  st.OsmActive = true;
  st.OsmItem = osm_next_item(st.OsmItem);
  Form7->Label1->SetVisible(true);
  show_item(st.OsmItem);
}

// Esc: closes the menu; the next 'c' shows the same item again.
void osm_close() {
  PanelState& st = panel_state();
  Form7->Image10->SetVisible(false);
  Form7->Label1->SetVisible(false);
  if (st.OsmActive) --st.OsmItem;
  st.OsmActive = false;
}

// 'z' (up false) and 'x' (up true) on the open menu: one step of the
// shown item's slider, whose change handler sends the new value; on the
// Time item they switch the clock.
void osm_adjust(bool up) {
  PanelState& st = panel_state();
  if (!st.OsmActive) return;
  if (st.OsmItem == kOsmTime) {
    st.ClockOn = !st.ClockOn;
    show_clock_state();
    return;
  }
  TRxSlider* slider = item_slider(st.OsmItem);
  const int value = slider->Value(), step = osm_item(st.OsmItem).step;
  if (up ? value < slider->MaxValue() : value > slider->MinValue()) {
    slider->SetValue(up ? value + step : value - step);
    if (st.OsmItem == kOsmVolume) st.VolumeMemory = slider->Value();
  }
  show_level(st.OsmItem);
}

// == 4. Typed characters ===================================================================
// 'q': the volume to 0, remembering it unless it is 0 already.
void mute() {
  PanelState& st = panel_state();
  if (Form1->RxSlider1->Value() > 0) st.VolumeMemory = Form1->RxSlider1->Value();
  Form1->RxSlider1->SetValue(0);
  Form7->Image9->SetVisible(true);
}

// 'a': the remembered volume back.
void previous_volume() {
  Form1->RxSlider1->SetValue(panel_state().VolumeMemory);
  Form7->Image9->SetVisible(false);
}

// Every typed character sends the volume again.
void send_volume() {
  const int volume = Form1->RxSlider1->Value();
  if (Form1->look_up_video())
    Form1->send(CMD_SET_VOLUME, volume);
  else
    Form1->not_found();
  Form1->RxSlider1->SetHint("Volume: " + std::to_string(volume / 10) + "%");
}

// 'w': the video window to the top of the stacking order, then the panel
// program to the foreground.
void video_to_top() {
  if (win::HWND video = panel_state().VideoWindow)
    win::SetWindowPos(video, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
  Application->BringToFront();
}

// ',' and '.': the quick channel dialog over the frame (or above the panel
// while the frame is hidden), filled with the station's number in its band.
void quick_channel(KeyWindow from) {
  PanelState& st = panel_state();
  // A panel that cannot take the focus (minimised to the tray) keeps it
  // where it is rather than failing the key.
  if (Form1->RxSlider1->CanFocus()) Form1->RxSlider1->SetFocus();
  int x, y;
  if (from == KeyWindow::Frame) {
    x = Form7->Left() + 10;
    y = Form7->Top() + 5;
  } else if (Form7->Visible()) {
    x = Form7->Left() + 10;
    y = Form7->Top() + 10;
  } else {
    x = Form1->Left() + 10;
    y = Form1->Top() - 40;
  }
  Form3->SetBounds(x, y, Form3->Width(), Form3->Height());
  Form3->Edit1->SetText(std::to_string(st.CableBand ? st.CurrentSlot - 100 : st.CurrentSlot));
  Form3->ShowModal();
  Form1->RxTrayIcon1->SetHint("Telvana (" + st.Stations.slot(st.CurrentSlot).name + ")");
}

void typed_char(KeyWindow from, TKeyChar& key) {
  // In preview mode every character goes on to the focused control.
  if (panel_state().PreviewOn) return;
  const bool panel = from == KeyWindow::Panel;
  switch (key) {
    case U'c': osm_cycle(); break;
    case 27: osm_close(); break;
    case U'z': osm_adjust(false); break;
    case U'x': osm_adjust(true); break;
    case U'q': mute(); break;
    case U'a': previous_volume(); break;
  }
  send_volume();
  switch (key) {
    case U'w':
      if (panel) video_to_top();
      break;
    case U',':
    case U'.': quick_channel(from); break;
    case U'p': Form4->ShowModal(); break;
    case U's':
      if (panel) Form5->ShowModal();
      break;
    case U't':
      if (panel) open_with_shell(Form1->Handle(), panel_state().TeletextPath);
      break;
  }
  // No typed character reaches the panel's controls.
  key = 0;
}

}  // namespace

// == 5. The two forms' handlers =============================================================
void TForm1::FormKeyDown(TObject*, win::WORD& Key, TShiftState Shift) { command_key(KeyWindow::Panel, Key, Shift); }
void TForm1::FormKeyPress(TObject*, TKeyChar& Key) { typed_char(KeyWindow::Panel, Key); }
void TForm7::FormKeyDown(TObject*, win::WORD& Key, TShiftState Shift) { command_key(KeyWindow::Frame, Key, Shift); }
void TForm7::FormKeyPress(TObject*, TKeyChar& Key) { typed_char(KeyWindow::Frame, Key); }

void bind_frame_keys(TForm7* frame) {
  frame->OnKeyDown = Method(frame, &TForm7::FormKeyDown);
  frame->OnKeyPress = Method(frame, &TForm7::FormKeyPress);
}

}  // namespace marvex
