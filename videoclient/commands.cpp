// The window command protocol: one row per command id, with the packing of
// its value and the handler that performs it, and the channel scan's
// callback.
//
// A command changes ClientState, calls the driver and updates the windows;
// the arithmetic of each rule lives in logic.cpp. Every command answers 0,
// except a snapshot, which answers 1 when the picture reached the clipboard;
// an id without a row goes to the default window procedure.
#include "app.h"

#include "driver.h"
#include "ids.h"
#include "logic.h"
#include "resources.h"

#include <win/dialogs.h>
#include <win/user.h>

#include <algorithm>

namespace vexel {

using namespace win;

namespace {

// Turns WM_COMMAND messages into changes of the client's state, driver calls and window updates.
// onCommand looks the id up in a constant table, unpacks lParam in the way the row prescribes, and
// calls the row's handler with the row itself, so that one handler can serve several ids. The
// handlers share g_client and g_windows, and those that step a channel or volume start from the
// value remembered there. A channel scan comes back in through scanCallback, which fills the mark
// table that the enabled-channel commands use. The configuration command can go as far as
// replacing the main window, so its handler must not use the old handle afterwards.
struct CommandRow;
using CommandHandler = void (*)(HWND mainWindow, const CommandRow& row, CommandValue value);

// What the running command answers its sender; a handler sets it when it
// has something to report.
LRESULT g_answer = 0;

// Handlers receive their row by reference: arg tells apart commands that share a handler, and
// modeButton also reads id.
struct CommandRow {
  WORD id;
  const char* name;
  Packing packing;
  CommandHandler handler;
  int arg;  // the handler's own parameter (a size index, a mode, a property)
};

// -- Sizes ---------------------------------------------------------------------
// The size rule: the video area gets the size, within the client's bounds
// (a sender may ask for anything up to 65535 x 65535); the ribbon comes on top.
void applyVideoSize(HWND mainWindow, int width, int height) {
  setVideoSize(mainWindow, boundVideoWidth(width), boundVideoHeight(height) + g_windows.ribbonHeight,
               g_client.centerOnDesktop != 0);
}

// row.arg indexes kFixedSizes; the table's rows use 0 to 3. The menu's size marks are synchronised
// after the resize because they follow the video window's actual size.
void fixedSize(HWND mainWindow, const CommandRow& row, CommandValue) {
  applyVideoSize(mainWindow, kFixedSizes[row.arg].width, kFixedSizes[row.arg].height);
  syncSizeChecks();
}

// Reads the size last remembered in ClientState. The size handlers here do not store the size they
// apply, so this can undo them as long as nothing else has remembered the new one.
void restoreSize(HWND mainWindow, const CommandRow&, CommandValue) {
  applyVideoSize(mainWindow, g_client.videoWidth, g_client.videoHeight);
}

// row.arg must stay within the three entries of userWindowSizes, 0 to 2.
void userWindow(HWND mainWindow, const CommandRow& row, CommandValue) {
  const WindowSize& size = g_client.userWindowSizes[row.arg];
  applyVideoSize(mainWindow, size.width, size.height);
}

void resize(HWND mainWindow, const CommandRow&, CommandValue value) {
  applyVideoSize(mainWindow, value.a, value.b);
}

// -- Position ------------------------------------------------------------------
void moveWindowTo(HWND mainWindow, int x, int y) {
  // SWP_NOSIZE makes the two zero sizes meaningless. HWND_TOP takes effect because SWP_NOZORDER is
  // absent: the window is raised, but not activated.
  SetWindowPos(mainWindow, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void moveAbove(HWND mainWindow, const CommandRow&, CommandValue value) {
  RECT outer;
  if (!GetWindowRect(mainWindow, &outer)) return;
  // The position is worked out from the outer size, frame included, not from the video size. If
  // the rectangle cannot be read, the window stays where it is.
  const POINT p = moveAbovePosition(value.a, value.b, outer.right - outer.left, outer.bottom - outer.top);
  moveWindowTo(mainWindow, p.x, p.y);
}

void move(HWND mainWindow, const CommandRow&, CommandValue value) {
  moveWindowTo(mainWindow, value.a, value.b);
}

// -- Channels --------------------------------------------------------------------
void tuneAndShow(WORD channel) {
  // The channel is recorded first, so the next step up or down starts from it; the driver and the
  // ribbon then get the same number.
  g_client.currentChannel = channel;
  XDVATUNESETCHANNEL(0, channel);
  SendMessage(g_windows.ribbon, RM_SHOW_CHANNEL, channel, 0);
}

void channelUpCommand(HWND, const CommandRow&, CommandValue) {
  tuneAndShow(channelUp(g_client.currentChannel, g_client.channelCount));
}

void channelDownCommand(HWND, const CommandRow&, CommandValue) {
  tuneAndShow(channelDown(g_client.currentChannel, g_client.channelCount));
}

// Unlike tuneAndShow, this sends the ribbon no RM_SHOW_CHANNEL. The cast keeps the low 16 bits of
// the value.
void setChannel(HWND, const CommandRow&, CommandValue value) {
  g_client.currentChannel = static_cast<WORD>(value.a);
  XDVATUNESETCHANNEL(0, g_client.currentChannel);
}

void nextEnabledCommand(HWND, const CommandRow&, CommandValue) {
  // channelEnabled can be null after a failed allocation; it is handed on untested, here and in
  // the two handlers below.
  tuneAndShow(nextEnabled(g_client.currentChannel, g_client.channelCount, g_client.channelEnabled.get()));
}

void prevEnabledCommand(HWND, const CommandRow&, CommandValue) {
  tuneAndShow(prevEnabled(g_client.currentChannel, g_client.channelCount, g_client.channelEnabled.get()));
}

void toggleEnabledCommand(HWND, const CommandRow&, CommandValue) {
  toggleEnabled(g_client.currentChannel, g_client.channelCount, g_client.channelEnabled.get());
}

void scanChannels(HWND, const CommandRow&, CommandValue) {
  if (DWORD* marks = g_client.channelEnabled.get()) {
    // Clears indices 0 to channelCount, hence the + 1: with 125 channels that is 126 entries. It
    // must come before the scan, whose callback writes its marks into this same table.
    std::fill(marks, marks + g_client.channelCount + 1, 0u);
    XDVATUNESCAN(0, scanCallback);
  }
  // scanCallback changes the ribbon's display but not currentChannel, so this brings tuner and
  // ribbon back to the channel selected before the scan. It also runs when there is no mark table
  // and no scan took place.
  tuneAndShow(g_client.currentChannel);
}

// -- Sound and picture -------------------------------------------------------------
void setVolume(WORD volume) {
  // Volume up and down compute from this field, so every volume command goes through here to keep
  // it in step with the driver.
  g_client.volume = volume;
  XDVAAUDIOSETVOLUME(0, volume);
}

void volumeUpCommand(HWND, const CommandRow&, CommandValue) { setVolume(volumeUp(g_client.volume)); }
void volumeDownCommand(HWND, const CommandRow&, CommandValue) { setVolume(volumeDown(g_client.volume)); }
void setVolumeCommand(HWND, const CommandRow&, CommandValue value) { setVolume(static_cast<WORD>(value.a)); }

// The field each property command remembers its value in.
LONG* propertyField(int property) {
  switch (property) {
    case PROP_BRIGHTNESS: return &g_client.brightness;
    case PROP_CONTRAST: return &g_client.contrast;
    case PROP_COLOR: return &g_client.color;
    case PROP_COLORTEMP: return &g_client.colorTemperature;
  }
  // setProperty dereferences the result without a test, so a table row may use that handler only
  // with a property listed in the switch.
  return nullptr;
}

void setProperty(HWND, const CommandRow& row, CommandValue value) {
  *propertyField(row.arg) = value.a;
  XDVASETPROPERTY(0, static_cast<WORD>(row.arg), value.a);
}

// row.arg is the mode for the driver, while row.id tells the ribbon which button to check. The
// numbers run in opposite directions: button 1 sets mode 2, button 2 mode 1 and button 3 mode 0.
void modeButton(HWND, const CommandRow& row, CommandValue) {
  XDVASETPROPERTY(0, PROP_MODE, row.arg);
  SendMessage(g_windows.ribbon, RM_CHECK_MODE, row.id, 0);
}

// Sets the same mode as CMD_MODE_BUTTON_2, but without a message to the ribbon.
void setModeOne(HWND, const CommandRow&, CommandValue) { XDVASETPROPERTY(0, PROP_MODE, 1); }

// -- Video window, dialogs, end ------------------------------------------------------
// The driver's window answers 0 when the picture did not reach the
// clipboard (another program keeps it); the sender reads the clipboard next
// and must know whether what it finds there is the snapshot.
void snapshot(HWND, const CommandRow&, CommandValue) {
  g_answer = SendMessage(g_windows.videoWindow, VM_SNAPSHOT, 0, 0) != 0 ? 1 : 0;
}

void about(HWND mainWindow, const CommandRow&, CommandValue) {
  // Asked before the dialog opens, because the low word of the answer is the dialog's
  // initialisation parameter.
  const LRESULT answer = SendMessage(g_windows.videoWindow, VM_ABOUT_QUERY, 0, 0);
  DialogBoxParam(g_windows.instance, kDialogAbout, mainWindow, errorDialogProc,
                 LOWORD(static_cast<DWORD_PTR>(answer)));
}

void pictureDialog(HWND mainWindow, const CommandRow&, CommandValue) {
  DialogBoxParam(g_windows.instance, MAKEINTRESOURCE(IDD_PICTURE), mainWindow, pictureDialogProc,
                 reinterpret_cast<LPARAM>(&g_client));
}

void configure(HWND mainWindow, const CommandRow&, CommandValue) { runConfiguration(mainWindow); }

// Ends the program by way of the main window procedure's WM_CLOSE handling rather than destroying
// the window directly.
void exitCommand(HWND mainWindow, const CommandRow&, CommandValue) { SendMessage(mainWindow, WM_CLOSE, 0, 0); }

constexpr CommandRow kCommands[] = {
    {CMD_SNAPSHOT_BUTTON, "CMD_SNAPSHOT_BUTTON", Packing::None, snapshot, 0},
    {CMD_SIZE_160X120, "CMD_SIZE_160X120", Packing::None, fixedSize, 0},
    {CMD_SIZE_240X180, "CMD_SIZE_240X180", Packing::None, fixedSize, 1},
    {CMD_SIZE_320X240, "CMD_SIZE_320X240", Packing::None, fixedSize, 2},
    {CMD_SIZE_640X480, "CMD_SIZE_640X480", Packing::None, fixedSize, 3},
    {CMD_ABOUT, "CMD_ABOUT", Packing::None, about, 0},
    {CMD_MODE_BUTTON_1, "CMD_MODE_BUTTON_1", Packing::None, modeButton, 2},
    {CMD_MODE_BUTTON_2, "CMD_MODE_BUTTON_2", Packing::None, modeButton, 1},
    {CMD_MODE_BUTTON_3, "CMD_MODE_BUTTON_3", Packing::None, modeButton, 0},
    {CMD_EXIT, "CMD_EXIT", Packing::None, exitCommand, 0},
    {CMD_CONFIGURE, "CMD_CONFIGURE", Packing::None, configure, 0},
    {CMD_RESTORE_SIZE, "CMD_RESTORE_SIZE", Packing::None, restoreSize, 0},
    {CMD_CHANNEL_UP, "CMD_CHANNEL_UP", Packing::None, channelUpCommand, 0},
    {CMD_CHANNEL_DOWN, "CMD_CHANNEL_DOWN", Packing::None, channelDownCommand, 0},
    {CMD_VOLUME_UP, "CMD_VOLUME_UP", Packing::None, volumeUpCommand, 0},
    {CMD_VOLUME_DOWN, "CMD_VOLUME_DOWN", Packing::None, volumeDownCommand, 0},
    {CMD_NEXT_ENABLED, "CMD_NEXT_ENABLED", Packing::None, nextEnabledCommand, 0},
    {CMD_PREV_ENABLED, "CMD_PREV_ENABLED", Packing::None, prevEnabledCommand, 0},
    {CMD_TOGGLE_ENABLED, "CMD_TOGGLE_ENABLED", Packing::None, toggleEnabledCommand, 0},
    {CMD_SCAN_CHANNELS, "CMD_SCAN_CHANNELS", Packing::None, scanChannels, 0},
    {CMD_PICTURE_DIALOG, "CMD_PICTURE_DIALOG", Packing::None, pictureDialog, 0},
    {CMD_USER_WINDOW_1, "CMD_USER_WINDOW_1", Packing::None, userWindow, 0},
    {CMD_USER_WINDOW_2, "CMD_USER_WINDOW_2", Packing::None, userWindow, 1},
    {CMD_USER_WINDOW_3, "CMD_USER_WINDOW_3", Packing::None, userWindow, 2},
    {CMD_SET_VOLUME, "CMD_SET_VOLUME", Packing::Value16, setVolumeCommand, 0},
    {CMD_SET_CHANNEL, "CMD_SET_CHANNEL", Packing::Value16, setChannel, 0},
    {CMD_SET_BRIGHTNESS, "CMD_SET_BRIGHTNESS", Packing::Whole, setProperty, PROP_BRIGHTNESS},
    {CMD_SET_CONTRAST, "CMD_SET_CONTRAST", Packing::Whole, setProperty, PROP_CONTRAST},
    {CMD_SET_COLORTEMP, "CMD_SET_COLORTEMP", Packing::Whole, setProperty, PROP_COLORTEMP},
    {CMD_SET_COLOR, "CMD_SET_COLOR", Packing::Whole, setProperty, PROP_COLOR},
    {CMD_MOVE_ABOVE, "CMD_MOVE_ABOVE", Packing::Position, moveAbove, 0},
    {CMD_RESIZE, "CMD_RESIZE", Packing::Size, resize, 0},
    {CMD_SET_MODE_1, "CMD_SET_MODE_1", Packing::None, setModeOne, 0},
    {CMD_SNAPSHOT, "CMD_SNAPSHOT", Packing::None, snapshot, 0},
    {CMD_MOVE, "CMD_MOVE", Packing::Position, move, 0},
};

// The first matching row wins, so a second row with the same id would never be reached.
const CommandRow* findCommand(WORD id) {
  for (const CommandRow& row : kCommands)
    if (row.id == id) return &row;
  return nullptr;
}

}  // namespace

LRESULT onCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const CommandRow* row = findCommand(LOWORD(wParam));
  if (!row) return DefWindowProc(hwnd, WM_COMMAND, wParam, lParam);
  // Commands sent from inside a dialog's loop run nested: each keeps its own answer.
  const LRESULT outer = g_answer;
  g_answer = 0;
  row->handler(hwnd, *row, unpackCommandValue(row->packing, lParam));
  const LRESULT answer = g_answer;
  g_answer = outer;
  return answer;
}

DWORD scanCallback(DWORD channel, DWORD, DWORD found) {
  // The ribbon is updated only when markFound reports true; the callback returns 1 either way.
  if (markFound(static_cast<LONG>(channel), static_cast<LONG>(found), g_client.channelCount,
                g_client.channelEnabled.get()))
    SendMessage(g_windows.ribbon, RM_SHOW_CHANNEL, LOWORD(channel), 0);
  return 1;
}

void runConfiguration(HWND mainWindow) {
  // Taken before the dialog opens, so that ClientState, which the dialog receives, holds the
  // window's present position and video size.
  rememberWindowGeometry();
  SendMessage(g_windows.videoWindow, VM_CONFIG_MODE, 1, 0);
  const INT_PTR result = DialogBoxParam(g_windows.instance, kDialogConfiguration, mainWindow,
                                        configurationDialogProc, reinterpret_cast<LPARAM>(&g_client));
  if (result == 0) {
    // Must precede the resize, which adds the new ribbon height: switching the ribbon on for a
    // 240-line video makes the client area 264 high.
    g_windows.ribbonHeight = g_client.showRibbon ? kRibbonHeight : 0;
    setVideoSize(mainWindow, g_client.videoWidth, g_client.videoHeight + g_windows.ribbonHeight,
                 g_client.centerOnDesktop != 0);
    // A separate call is needed because setVideoSize keeps the z-order. The flags make the zero
    // position and size ignored.
    SetWindowPos(mainWindow, g_client.alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (g_windows.ribbon) {
      // Painted from the loop, after the main window has repainted its
      // new size: painted now, the main window would cover it again.
      ShowWindow(g_windows.ribbon, g_client.showRibbon ? SW_SHOW : SW_HIDE);
      InvalidateRect(g_windows.ribbon, nullptr, TRUE);
    }
    writeGeometry();
    SendMessage(g_windows.videoWindow, VM_CONFIG_MODE, 0, 0);
  } else if (result == 1) {
    // Sent while the old video window still exists; the main window is destroyed further down.
    SendMessage(g_windows.videoWindow, VM_CONFIG_MODE, 0, 0);
    RECT outer;
    if (GetWindowRect(mainWindow, &outer)) {
      // Only the corner is read again. The video size stays as ClientState has it after the
      // dialog, and the new window is created from that record.
      g_client.windowLeft = outer.left;
      g_client.windowTop = outer.top;
    }
    writeGeometry();
    DestroyWindow(mainWindow);
    // The parameter mainWindow names a destroyed window from here on; g_windows.mainWindow holds
    // the replacement, or null on failure.
    g_windows.mainWindow = createMainWindow(g_client, SW_SHOWNORMAL);
    if (!g_windows.mainWindow) {
      showErrorDialog(kDialogWarning1);
      PostQuitMessage(0);
    }
  }
}

}  // namespace vexel
