// The video client's dialog procedures: the error and About dialogs, the
// configuration dialog and the picture dialog.
//
// Each procedure answers WM_INITDIALOG and WM_COMMAND and reports every
// other message as not handled. The decisions (which boxes mean what, the
// picture limits) are logic.cpp's; these procedures move them between the
// controls, ClientState and the driver.
#include "app.h"

#include "driver.h"
#include "ids.h"
#include "logic.h"

#include <win/dialogs.h>
#include <win/user.h>

namespace vexel {

using namespace win;

namespace {

// Centres the dialog on the desktop and makes it topmost, keeping its size.
void centerDialog(HWND dialog) {
  // The dialog stays where it is, and is not made topmost, when its rectangle cannot be read.
  RECT r;
  if (!GetWindowRect(dialog, &r)) return;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
  SetWindowPos(dialog, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE);
}

// Reads back the pointer that the init handlers store in DWLP_USER. It is null until one of them
// has run, and the command handlers dereference it without a check.
ClientState* dialogState(HWND dialog) {
  return reinterpret_cast<ClientState*>(GetWindowLongPtr(dialog, DWLP_USER));
}

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

// Takes a snapshot of the controls, including whether the menu box is enabled. The dialog keeps no
// copy of the boxes between messages, so the controls themselves hold the user's pending choices.
ConfigBoxes readBoxes(HWND dialog) {
  ConfigBoxes boxes;
  boxes.onTop = checked(dialog, IDC_ON_TOP);
  boxes.center = checked(dialog, IDC_CENTER);
  boxes.sizable = checked(dialog, IDC_SIZABLE);
  boxes.menu = checked(dialog, IDC_MENU);
  boxes.menuEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_MENU)) != 0;
  boxes.transparentCursor = checked(dialog, IDC_TRANSPARENT_CURSOR);
  boxes.caption = checked(dialog, IDC_CAPTION);
  boxes.ribbon = checked(dialog, IDC_RIBBON);
  return boxes;
}

// Sets the tick and the enabled state together, since the caption box governs both; used at
// start-up and after each caption click.
void showMenuBox(HWND dialog, const ConfigBoxes& boxes) {
  check(dialog, IDC_MENU, boxes.menu);
  EnableWindow(GetDlgItem(dialog, IDC_MENU), boxes.menuEnabled ? TRUE : FALSE);
}

// Records the channel, tunes device 0 and then has the ribbon show it. The channel is written to
// g_client while onPictureCommand steps from the state passed to the dialog, so both must be the
// same object for repeated clicks to advance.
void tuneFromDialog(WORD channel) {
  g_client.currentChannel = channel;
  XDVATUNESETCHANNEL(0, channel);
  SendMessage(g_windows.ribbon, RM_SHOW_CHANNEL, channel, 0);
}

}  // namespace

// Any WM_COMMAND closes the dialog, whatever control sent it, and the control's id becomes the
// dialog result.
INT_PTR errorDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      centerDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
  }
  return FALSE;
}

// Runs modally with no owner window, so it returns only once the dialog has ended. The dialog
// result is dropped.
void showErrorDialog(const char* name) { DialogBoxParam(g_windows.instance, name, nullptr, errorDialogProc, 0); }

namespace {

// Fills the controls from the ClientState whose address arrives as the dialog's init parameter.
void onConfigurationInit(HWND dialog, LPARAM state) {
  // The pointer comes only with WM_INITDIALOG, so it is stored first; configBoxesFor below already
  // reads it back through dialogState.
  SetWindowLongPtr(dialog, DWLP_USER, state);
  centerDialog(dialog);
  const ConfigBoxes boxes = configBoxesFor(*dialogState(dialog));
  check(dialog, IDC_ON_TOP, boxes.onTop);
  check(dialog, IDC_CENTER, boxes.center);
  check(dialog, IDC_SIZABLE, boxes.sizable);
  check(dialog, IDC_TRANSPARENT_CURSOR, boxes.transparentCursor);
  check(dialog, IDC_CAPTION, boxes.caption);
  check(dialog, IDC_RIBBON, boxes.ribbon);
  showMenuBox(dialog, boxes);
  // A press and release of Alt shows the keyboard cues at once.
  PostMessage(dialog, WM_SYSKEYDOWN, VK_MENU, 10);
  // These are posted, not sent, so they are handled from the message queue after initialisation
  // has returned.
  PostMessage(dialog, WM_SYSKEYUP, VK_MENU, 0);
  SendMessage(g_windows.videoWindow, VM_CONFIG_MODE, 0, 0);
}

// True when the command was the dialog's.
bool onConfigurationCommand(HWND dialog, WORD id) {
  switch (id) {
    case IDC_CAPTION: {
      // The caption box already shows its new tick here, and captionToggled works from that new
      // value.
      ConfigBoxes boxes = readBoxes(dialog);
      captionToggled(*dialogState(dialog), boxes);
      showMenuBox(dialog, boxes);
      return true;
    }
    // The boxes are read while the controls still exist. The result is 1 when the new settings
    // need a new window and 0 when they do not, which keeps both apart from Cancel's 2.
    case kOkId: EndDialog(dialog, applyConfiguration(*dialogState(dialog), readBoxes(dialog))); return true;
    case kCancelId: EndDialog(dialog, 2); return true;
  }
  return false;
}

void onPictureInit(HWND dialog, LPARAM state) {
  SetWindowLongPtr(dialog, DWLP_USER, state);
  // The current choice is asked of the driver, not taken from ClientState. A value without a case,
  // such as the preset 99 left by a driver that did not answer, ticks no button.
  switch (XDVAGETPROPERTY(0, PROP_MODE)) {
    case 0: check(dialog, IDC_MODE_0, true); break;
    case 1: check(dialog, IDC_MODE_1, true); break;
    case 2: check(dialog, IDC_MODE_2, true); break;
  }
  switch (XDVAGETPROPERTY(0, PROP_COLORTEMP)) {
    case 0: check(dialog, IDC_TEMP_WARM, true); break;
    case 1: check(dialog, IDC_TEMP_COLD, true); break;
  }
}

// True when the command was the dialog's.
bool onPictureCommand(HWND dialog, WORD id) {
  ClientState& state = *dialogState(dialog);
  // Reset and step buttons are matched by id range before the switch. Their ranges end at 10042,
  // below the first id handled in the switch, 10050.
  if (const PictureRow* row = pictureRowFor(id)) {
    LONG& field = state.*(row->field);
    // The limited value is stored in the state first, and that same value goes to the driver, so
    // the next step starts from what was last sent.
    field = pictureValue(*row, id, field);
    XDVASETPROPERTY(0, row->property, field);
    return true;
  }
  switch (id) {
    // Colour temperature and mode go straight to the driver and are not kept in ClientState.
    case IDC_TEMP_WARM: XDVASETPROPERTY(0, PROP_COLORTEMP, 0); return true;
    case IDC_TEMP_COLD: XDVASETPROPERTY(0, PROP_COLORTEMP, 1); return true;
    case IDC_MODE_1: XDVASETPROPERTY(0, PROP_MODE, 1); return true;
    case IDC_MODE_0: XDVASETPROPERTY(0, PROP_MODE, 0); return true;
    case IDC_MODE_2: XDVASETPROPERTY(0, PROP_MODE, 2); return true;
    case IDC_NEXT_CHANNEL: tuneFromDialog(channelUp(state.currentChannel, state.channelCount)); return true;
    case IDC_PREV_CHANNEL: tuneFromDialog(channelDown(state.currentChannel, state.channelCount)); return true;
    // Picture changes take effect as each button is pressed, so OK has nothing left to apply, and
    // Cancel differs only in its result.
    case kOkId: EndDialog(dialog, 0); return true;
    case kCancelId: EndDialog(dialog, 2); return true;
  }
  return false;
}

}  // namespace

INT_PTR configurationDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: onConfigurationInit(dialog, lParam); return TRUE;
    case WM_COMMAND: return onConfigurationCommand(dialog, LOWORD(wParam)) ? TRUE : FALSE;
  }
  return FALSE;
}

INT_PTR pictureDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: onPictureInit(dialog, lParam); return TRUE;
    case WM_COMMAND: return onPictureCommand(dialog, LOWORD(wParam)) ? TRUE : FALSE;
  }
  return FALSE;
}

}  // namespace vexel
