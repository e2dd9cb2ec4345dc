// The remote command set on the panel: each action runs the handler its
// key or menu item runs, after the checks that let it answer instead of
// showing a message box or opening a dialog.
#include "remote.h"

#include "frame_links.h"
#include "modes.h"
#include "panel_form.h"
#include "panel_state.h"
#include "preview.h"

#include <algorithm>

namespace marvex {

namespace {

constexpr win::LRESULT kDone = 1;

// A query's answer: the value + 1, so that 0 stays "no answer".
win::LRESULT answer(int value) { return static_cast<win::LRESULT>(value) + 1; }

// A menu item's action: refused while the item is disabled (its shortcut
// is inert then too) or has no handler yet.
win::LRESULT click(forms::TMenuItem* item) {
  if (item == nullptr || !item->Enabled() || !item->OnClick) return kRemoteNotAvailable;
  item->Click();
  return kDone;
}

// Numeric-keypad + and -: the next or previous item of the station list.
win::LRESULT step_station(int delta) {
  if (panel_state().PreviewOn) return kRemoteNotAvailable;
  TBmpComboBox* list = Form1->BmpComboBox1;
  int index = list->ItemIndex() + delta;
  if (index < 0 || index >= list->Items()->Count()) return kDone;  // at an end: as the key, nothing
  list->SetItemIndex(index);
  Form1->BmpComboBox1Change(list);
  return kDone;
}

// The quick channel entry's switch, with the number given instead of typed.
win::LRESULT tune_station(win::LPARAM number) {
  if (panel_state().PreviewOn) return kRemoteNotAvailable;
  if (number < 1 || number > 100) return kRemoteBadArgument;
  int n = static_cast<int>(number);
  Form1->quick_channel(panel_state().CableBand ? n + 100 : n, n);
  return kDone;
}

// The volume slider set as a user sets it: its change handler sends it.
win::LRESULT set_volume(long value) {
  TRxSlider* slider = Form1->RxSlider1;
  slider->SetValue(static_cast<int>(std::clamp<long>(value, slider->MinValue(), slider->MaxValue())));
  return kDone;
}

// A typed character as the panel's key handler takes it. In preview mode
// characters go to the focused control instead, so the action is refused.
win::LRESULT type(TKeyChar ch) {
  if (panel_state().PreviewOn) return kRemoteNotAvailable;
  TKeyChar key = ch;
  Form1->FormKeyPress(Form1, key);
  return kDone;
}

// A key with modifiers as the panel's key handler takes it.
win::LRESULT press(win::WORD key, TShiftState shift) {
  Form1->FormKeyDown(Form1, key, shift);
  return kDone;
}

int mode_bits() {
  const PanelState& st = panel_state();
  int bits = 0;
  if (st.FullVideoOn) bits |= kModeFullVideo;
  if (st.SpecialMode == 0) bits |= kModeVideoDesktop;
  if (st.PreviewOn) bits |= kModePreview;
  if (st.PanelHidden) bits |= kModePanelHidden;
  if (st.OnTop) bits |= kModeOnTop;
  if (Form1->RxSlider1->Value() == 0) bits |= kModeMuted;
  if (st.Locked) bits |= kModeLocked;
  if (st.MiniLayout) bits |= kModeMiniLayout;
  return bits;
}

bool needs_video(RemoteAction action) {
  switch (action) {
    case RemoteAction::Ping:
    case RemoteAction::HidePanel:
    case RemoteAction::OnTop:
    case RemoteAction::Quit:
    case RemoteAction::QueryStation:
    case RemoteAction::QueryBand:
    case RemoteAction::QueryVolume:
    case RemoteAction::QueryMode:
      return false;
    default:
      return true;
  }
}

}  // namespace

win::LRESULT perform_remote_action(win::WPARAM wparam, win::LPARAM argument) {
  if (Form1 == nullptr) return kRemoteNotAvailable;
  auto action = static_cast<RemoteAction>(wparam);
  PanelLinks& links = panel_links();
  PanelState& st = panel_state();
  // Every action that sends a command would show '"MARVEX" Not Found!' on
  // the panel; a remote gets the answer instead.
  if (needs_video(action) && !Form1->look_up_video()) {
    switch (action) {
      case RemoteAction::NextStation: case RemoteAction::PreviousStation: case RemoteAction::Station:
      case RemoteAction::Volume: case RemoteAction::VolumeStep: case RemoteAction::Mute:
      case RemoteAction::PreviousVolume: case RemoteAction::MenuCycle: case RemoteAction::MenuClose:
      case RemoteAction::MenuMinus: case RemoteAction::MenuPlus: case RemoteAction::FullVideo:
      case RemoteAction::VideoDesktop: case RemoteAction::Preview: case RemoteAction::PreviewCell:
      case RemoteAction::Snapshot: case RemoteAction::SizePreset:
        return kRemoteNoVideo;
      default:
        return kRemoteUnknownAction;
    }
  }
  switch (action) {
    case RemoteAction::Ping: return kDone;
    case RemoteAction::NextStation: return step_station(+1);
    case RemoteAction::PreviousStation: return step_station(-1);
    case RemoteAction::Station: return tune_station(argument);
    case RemoteAction::Volume:
      if (argument < 0 || argument > 1000) return kRemoteBadArgument;
      return set_volume(argument);
    case RemoteAction::VolumeStep:
      if (argument < -1000 || argument > 1000) return kRemoteBadArgument;
      return set_volume(Form1->RxSlider1->Value() + argument);
    case RemoteAction::FullVideo: return click(links.FullVideo);
    case RemoteAction::HidePanel: return click(links.HidePanel);
    case RemoteAction::OnTop: return click(links.TVOnTop1);
    case RemoteAction::VideoDesktop: return click(links.SpecialMode1);
    case RemoteAction::Preview: return click(links.PreviewMode1);
    case RemoteAction::Quit:
      // The Exit button closes the panel; from its own queue, so that this
      // answer leaves before the windows go.
      win::PostMessage(Form1->Handle(), win::WM_CLOSE, 0, 0);
      return kDone;
    case RemoteAction::Mute: return type(U'q');
    case RemoteAction::PreviousVolume: return type(U'a');
    case RemoteAction::MenuCycle: return type(U'c');
    case RemoteAction::MenuClose: return type(27);
    case RemoteAction::MenuMinus: return type(U'z');
    case RemoteAction::MenuPlus: return type(U'x');
    case RemoteAction::Snapshot: return press(win::VK_INSERT, {ssCtrl});
    case RemoteAction::SizePreset:
      if (argument < 2 || argument > 10) return kRemoteBadArgument;
      if (st.PreviewOn) return kRemoteNotAvailable;
      return press(static_cast<win::WORD>(win::VK_F1 + argument - 1), {});
    case RemoteAction::PreviewCell:
      // Ctrl+1 .. Ctrl+4 and Ctrl+0, without the keyboard layout's say.
      if (argument < 0 || argument > 4) return kRemoteBadArgument;
      if (!st.PreviewOn) return kRemoteNotAvailable;
      if (argument == 0)
        resume_preview();
      else
        fix_preview_cell(static_cast<int>(argument));
      return kDone;
    // The current station's own band, which may not be the band shown.
    case RemoteAction::QueryStation: return answer(st.CurrentSlot > 100 ? st.CurrentSlot - 100 : st.CurrentSlot);
    case RemoteAction::QueryBand: return answer(st.CurrentSlot > 100 ? 1 : 0);
    case RemoteAction::QueryVolume: return answer(Form1->RxSlider1->Value());
    case RemoteAction::QueryMode: return answer(mode_bits());
  }
  return kRemoteUnknownAction;
}

}  // namespace marvex
