// The main window, the ribbon and the driver's video window: classes,
// creation, the size rule's window side and the window procedures.
#include "app.h"

#include "driver.h"
#include "ids.h"
#include "logic.h"
#include "resources.h"

#include <win/dialogs.h>
#include <win/gdi.h>
#include <win/menus.h>
#include <win/profile.h>
#include <win/user.h>

#include <algorithm>
#include <cstdio>

namespace vexel {

using namespace win;

// Shared by the window procedures, which get no state pointer of their own: CreateWindowEx is
// called with a null parameter. The geometry in here outlives the window, so it can be written
// after the window is gone.
ClientState g_client;
// A null handle means that the window or menu does not exist at the moment. Messages arrive during
// creation too, so code that uses these handles has to allow for null.
ClientWindows g_windows;

namespace {

enum class Control { Frame, Radio, Text, CentredText, Button };

// One row of the ribbon's layout, in pixels of its client area. `group` sets WS_GROUP, which
// starts a new set of radio buttons: without it on the first size button, clicking a size would
// clear the chosen mode.
struct RibbonControl {
  Control kind;
  bool group;
  int x, y, width, height;
  WORD id;
  UINT textEntry;  // string-table entry, when `text` is null
  const char* text;
};

// The ribbon's controls, in creation order.
constexpr RibbonControl kRibbonControls[] = {
    {Control::Frame, false, 0, 0, 55, 24, kStaticId, 0, ""},
    {Control::Radio, true, 3, 4, 16, 16, CMD_MODE_BUTTON_1, 0, ""},
    {Control::Radio, false, 19, 4, 16, 16, CMD_MODE_BUTTON_2, 0, ""},
    {Control::Radio, false, 35, 4, 16, 16, CMD_MODE_BUTTON_3, 0, ""},
    {Control::Frame, false, 55, 0, 105, 24, kStaticId, 0, ""},
    {Control::Text, false, 58, 2, 48, 19, kStaticId, kStringCredit, nullptr},
    {Control::Radio, true, 92, 4, 16, 16, CMD_SIZE_160X120, 0, ""},
    {Control::Radio, false, 108, 4, 16, 16, CMD_SIZE_240X180, 0, ""},
    {Control::Radio, false, 124, 4, 16, 16, CMD_SIZE_320X240, 0, ""},
    {Control::Radio, false, 140, 4, 16, 16, CMD_SIZE_640X480, 0, ""},
    {Control::Frame, false, 160, 0, 40, 24, kStaticId, 0, ""},
    {Control::Button, false, 164, 2, 16, 19, CMD_CONFIGURE, kStringConfigureButton, nullptr},
    {Control::Button, false, 182, 2, 16, 19, CMD_SNAPSHOT_BUTTON, kStringSnapshotButton, nullptr},
    {Control::Frame, false, 200, 0, 40, 24, kStaticId, 0, ""},
    {Control::CentredText, false, 202, 2, 36, 19, IDC_CHANNEL_DISPLAY, 0, "2"},
};

// Runs inside the ribbon's WM_CREATE, so the controls exist by the time CreateWindowEx returns the
// ribbon to createMainWindow.
void createRibbonControls(HWND ribbon) {
  for (const RibbonControl& c : kRibbonControls) {
    const char* className = "STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE | (c.group ? WS_GROUP : 0);
    switch (c.kind) {
      case Control::Frame: style |= SS_BLACKFRAME; break;
      case Control::Text: style |= SS_LEFT; break;
      case Control::CentredText: style |= SS_CENTER; break;
      case Control::Radio: className = "BUTTON"; style |= BS_AUTORADIOBUTTON; break;
      case Control::Button: className = "BUTTON"; style |= BS_PUSHBUTTON; break;
    }
    // String-table texts are read into the 50-character buffer they had.
    char text[50] = {};
    // An empty string counts as a text; only a null pointer leads to the string table. The cleared
    // buffer leaves the label empty if the entry is missing.
    if (c.text)
      std::snprintf(text, sizeof text, "%s", c.text);
    else
      LoadString(g_windows.instance, static_cast<UINT>(c.textEntry), text, sizeof text);
    // For a child window the menu argument carries the control id, which later comes back in the
    // low word of WM_COMMAND.
    CreateWindowEx(0, className, text, style, c.x, c.y, c.width, c.height, ribbon,
                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.id)), g_windows.instance, nullptr);
  }
}

// BM_SETCHECK neither sends a click nor clears the other buttons of a group, so callers can sync
// the display without starting a command but must uncheck the rest themselves.
void setButtonCheck(HWND parent, int id, bool checked) {
  SendDlgItemMessage(parent, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Index of the fixed size that equals the video window's client size, or -1.
int matchingFixedSize() {
  // Only an exact match counts: 321 x 240 gives -1. Callers add the index to CMD_SIZE_160X120, so
  // kFixedSizes and the size command ids must stay in the same order.
  RECT client;
  if (!g_windows.videoWindow || !GetClientRect(g_windows.videoWindow, &client)) return -1;
  for (int i = 0; i < 4; ++i)
    if (client.right - client.left == kFixedSizes[i].width && client.bottom - client.top == kFixedSizes[i].height)
      return i;
  return -1;
}

// Places the video below the ribbon, or at the top when ribbonHeight is 0. A client area lower
// than the ribbon gives the video height 0 instead of a negative one. The ribbon keeps
// kRibbonHeight even while hidden; only its width follows.
void layoutChildren(int clientWidth, int clientHeight) {
  const int ribbon = g_windows.ribbonHeight;
  if (g_windows.videoWindow)
    SetWindowPos(g_windows.videoWindow, nullptr, 0, ribbon, clientWidth, std::max(0, clientHeight - ribbon),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  if (g_windows.ribbon)
    SetWindowPos(g_windows.ribbon, nullptr, 0, 0, clientWidth, kRibbonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Needs g_windows.instance to be set. The video window's class is not registered here: it comes
// from the driver, which must therefore be loaded before createMainWindow.
bool registerWindowClasses() {
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = mainWindowProc;
  wc.hInstance = g_windows.instance;
  wc.hIcon = LoadIcon(g_windows.instance, kApplicationIcon);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kMainClass;
  if (!RegisterClass(&wc)) return false;
  // The same structure is used again, so the ribbon's class shares style, icon and cursor with the
  // main one.
  wc.lpfnWndProc = ribbonProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kRibbonClass;
  return RegisterClass(&wc) != 0;
}

// Builds the window with its children, sizes it, shows it and starts the video. On failure it
// shows the error dialog itself and returns null, with the menu gone and the child handles
// cleared. The caller has to store the result, as g_windows.mainWindow is not set here.
HWND createMainWindow(ClientState& state, int show) {
  // Cleared first because CreateWindowEx already sends messages to mainWindowProc, which would
  // otherwise use handles left from an earlier window.
  g_windows.videoWindow = nullptr;
  g_windows.ribbon = nullptr;
  g_windows.menu = state.showCaption && state.showMenu ? LoadMenu(g_windows.instance, MAKEINTRESOURCE(IDM_WINDOW_MENU)) : nullptr;

  const int frame = GetSystemMetrics(state.sizableFrame ? SM_CXFRAME : SM_CXBORDER);
  // Must be set before the window is created: the size limits and the layout read it while
  // handling creation messages.
  g_windows.ribbonHeight = state.showRibbon ? kRibbonHeight : 0;

  DWORD style = WS_POPUPWINDOW;
  if (state.sizableFrame) style |= WS_THICKFRAME;
  if (state.showCaption) style |= WS_CAPTION | WS_SYSMENU;
  // This size is only a first approximation, as caption and menu bar are not counted. setVideoSize
  // corrects it below from the real client area.
  HWND main = CreateWindowEx(0, kMainClass, kMainCaption, style, state.windowLeft, state.windowTop,
                             state.videoWidth + frame, state.videoHeight + g_windows.ribbonHeight, nullptr,
                             g_windows.menu, g_windows.instance, nullptr);
  if (!main) {
    // No window took over the menu, so it is destroyed here. Once creation succeeds, the menu goes
    // with the main window.
    if (g_windows.menu) DestroyMenu(g_windows.menu);
    g_windows.menu = nullptr;
    showErrorDialog(kDialogWarning1);
    return nullptr;
  }

  RECT client;
  GetClientRect(main, &client);
  // Created even when hidden, so that the RM_ messages and the controls keep a target.
  g_windows.ribbon = CreateWindowEx(0, kRibbonClass, "", WS_CHILD | (g_windows.ribbonHeight ? WS_VISIBLE : 0), 0, 0,
                                    client.right, kRibbonHeight, main,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kRibbonId)), g_windows.instance,
                                    nullptr);
  g_windows.videoWindow = CreateWindowEx(0, kVideoClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                         0, g_windows.ribbonHeight, client.right,
                                         std::max<LONG>(0, client.bottom - g_windows.ribbonHeight), main, nullptr,
                                         g_windows.instance, nullptr);

  // The main window's client area holds ribbon and video, hence the sum of both heights. Done
  // after the children exist, so that the resulting WM_SIZE lays them out.
  setVideoSize(main, state.videoWidth, state.videoHeight + g_windows.ribbonHeight, state.centerOnDesktop != 0);

  if (g_windows.videoWindow)
    SetWindowPos(g_windows.videoWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(main, state.alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  ShowWindow(main, show);
  UpdateWindow(main);

  // With no video window the message reaches nobody and answers 0 as well.
  if (SendMessage(g_windows.videoWindow, VM_START, 0, 0) == 0) {
    // The handles are cleared only after DestroyWindow, because its WM_DESTROY still sends VM_STOP
    // to the video window. Children and menu are destroyed along with the main window.
    DestroyWindow(main);
    g_windows.videoWindow = nullptr;
    g_windows.ribbon = nullptr;
    g_windows.menu = nullptr;
    showErrorDialog(kDialogWarning2);
    return nullptr;
  }

  const LONG mode = XDVAGETPROPERTY(0, PROP_MODE);
  // The property counts down from the last button: mode 0 checks CMD_MODE_BUTTON_3 and mode 1
  // checks CMD_MODE_BUTTON_2.
  SendMessage(g_windows.ribbon, RM_CHECK_MODE, static_cast<WPARAM>(CMD_MODE_BUTTON_3 - mode), 0);
  SendMessage(g_windows.ribbon, RM_SHOW_CHANNEL, state.currentChannel, 0);
  syncSizeChecks();
  return main;
}

// Resizes a window so that its client area becomes width x height; the difference between the
// outer and client rectangles supplies the frame. It serves the main window and the ribbon, and
// does nothing for a null handle.
void setVideoSize(HWND hwnd, int width, int height, bool center) {
  RECT outer, client;
  if (!hwnd || !GetWindowRect(hwnd, &outer) || !GetClientRect(hwnd, &client)) return;
  const RECT r = videoSizeRect(outer, client, width, height, center, GetSystemMetrics(SM_CXSCREEN),
                               GetSystemMetrics(SM_CYSCREEN));
  // A child's position is kept in its parent's coordinates.
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  // r is built from screen coordinates, but SetWindowPos reads a child's position relative to its
  // parent, so without this flag the ribbon would be shifted.
  if (!center) flags |= SWP_NOMOVE;
  SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
}

// Updates the menu's marks only; the ribbon's buttons follow RM_SYNC_SIZE. When no fixed size
// matches, all four entries end up unchecked.
void syncSizeChecks() {
  if (!g_windows.menu || !g_windows.videoWindow) return;
  const int match = matchingFixedSize();
  for (int i = 0; i < 4; ++i) {
    const UINT id = CMD_SIZE_160X120 + i;
    CheckMenuItem(g_windows.menu, id, MF_BYCOMMAND | MF_UNCHECKED);
    if (i == match) CheckMenuItem(g_windows.menu, id, MF_BYCOMMAND | MF_CHECKED);
  }
}

// Copies the geometry into g_client and so must run while the window still exists. The minimised
// state is passed on so that an icon's position does not replace the remembered one.
void rememberWindowGeometry() {
  RECT outer;
  if (!g_windows.mainWindow || !GetWindowRect(g_windows.mainWindow, &outer)) return;
  RECT video;
  const bool haveVideo = g_windows.videoWindow && GetClientRect(g_windows.videoWindow, &video);
  rememberGeometry(g_client, IsIconic(g_windows.mainWindow) != 0, outer, haveVideo ? &video : nullptr);
}

// Reads g_client, not the window, so it also works after the window was destroyed, provided
// rememberWindowGeometry ran before.
void writeGeometry() {
  const GeometryText text = geometryText(g_client);
  WritePrivateProfileString(kSectionTv, "Top", text.top, kSettingsFile);
  WritePrivateProfileString(kSectionTv, "Left", text.left, kSettingsFile);
  WritePrivateProfileString(kSectionTv, "Width", text.width, kSettingsFile);
  WritePrivateProfileString(kSectionTv, "Height", text.height, kSettingsFile);
}

// -- The main window's messages ---------------------------------------------

namespace {

// The layout comes first because both size checks measure the video window, which would otherwise
// still have its old size.
void onMainSize(LPARAM lParam) {
  layoutChildren(LOWORD(lParam), HIWORD(lParam));
  SendMessage(g_windows.ribbon, RM_SYNC_SIZE, 0, 0);
  // The test for null is needed: InvalidateRect with a null window repaints every window on the
  // desktop.
  if (g_windows.ribbon) InvalidateRect(g_windows.ribbon, nullptr, TRUE);
  syncSizeChecks();
}

// The limits apply to the video area, with frame and ribbon added, so dragging stops at 160 x 120
// of video with or without the ribbon. If the rectangles can't be read, the system's values stay.
void onGetMinMaxInfo(HWND hwnd, MINMAXINFO* info) {
  RECT outer, client;
  if (!GetWindowRect(hwnd, &outer) || !GetClientRect(hwnd, &client)) return;
  info->ptMinTrackSize = minimumTrackSize(outer, client, g_windows.ribbonHeight);
  // The system's own limit (about the screen) holds when it is the smaller.
  const POINT most = maximumTrackSize(outer, client, g_windows.ribbonHeight);
  info->ptMaxTrackSize.x = std::min(info->ptMaxTrackSize.x, most.x);
  info->ptMaxTrackSize.y = std::min(info->ptMaxTrackSize.y, most.y);
}

// True when the cursor over the video window was set here.
bool onSetCursor(WPARAM wParam) {
  // wParam names the window under the cursor, as a child passes WM_SETCURSOR to its parent first.
  // For other windows the default handling picks the class cursor.
  if (!g_windows.videoWindow || reinterpret_cast<HWND>(wParam) != g_windows.videoWindow) return false;
  SetCursor(g_client.transparentCursor ? g_windows.transparentCursor : g_windows.cameraCursor);
  return true;
}

// The order counts: the video stops and the geometry is read while the windows exist, then they
// are destroyed, and the quit message ends the message loop.
void onMainClose(HWND hwnd) {
  SendMessage(g_windows.videoWindow, VM_STOP, 0, 0);
  rememberWindowGeometry();
  DestroyWindow(hwnd);
  PostQuitMessage(0);
}

}  // namespace

// Cases that break, such as WM_SIZE and WM_MOVE, also get the default handling; those that return
// are finished here.
LRESULT mainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: return onCommand(hwnd, wParam, lParam);
    case WM_SIZE: onMainSize(lParam); break;
    // A child gets no WM_MOVE when only its parent moves, since its position within the parent is
    // unchanged, so the video window is told here.
    case WM_MOVE: SendMessage(g_windows.videoWindow, WM_MOVE, wParam, lParam); break;
    case WM_GETMINMAXINFO: onGetMinMaxInfo(hwnd, reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_SETCURSOR:
      if (onSetCursor(wParam)) return TRUE;
      break;
    case WM_LBUTTONDOWN: SendMessage(g_windows.videoWindow, VM_SNAPSHOT, 0, 0); return 0;
    case WM_RBUTTONDOWN: SendMessage(hwnd, WM_COMMAND, CMD_CONFIGURE, 0); return 0;
    case WM_CLOSE: onMainClose(hwnd); return 0;
    // Also covers a window destroyed without WM_CLOSE, as after a failed VM_START. It posts no
    // quit message; only onMainClose does.
    case WM_DESTROY: SendMessage(g_windows.videoWindow, VM_STOP, 0, 0); return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// -- The ribbon's messages ---------------------------------------------------

namespace {

// The ribbon was sized: the main window follows its height. A guard keeps
// the resize that this causes from coming back here.
void onRibbonSize(HWND hwnd) {
  static bool s_sizing = false;
  if (s_sizing) return;
  s_sizing = true;
  // The window resized below is the ribbon itself: its client width becomes the main window's
  // outer width and its height stays. The part beyond the main window's client area is clipped.
  RECT outer, own;
  if (GetWindowRect(GetParent(hwnd), &outer) && GetClientRect(hwnd, &own))
    setVideoSize(hwnd, outer.right - outer.left, own.bottom - own.top, false);
  s_sizing = false;
}

// `mode` is a button's command id, not the driver's property value; createMainWindow does that
// conversion.
void onCheckMode(HWND hwnd, WPARAM mode) {
  for (WORD id : {CMD_MODE_BUTTON_1, CMD_MODE_BUTTON_2, CMD_MODE_BUTTON_3}) setButtonCheck(hwnd, id, false);
  setButtonCheck(hwnd, static_cast<int>(mode), true);
}

// With match at -1 all four buttons are cleared. The menu only gains a mark here; old ones are
// removed by syncSizeChecks, which onMainSize calls next.
void onSyncSize(HWND hwnd) {
  const int match = matchingFixedSize();
  for (int i = 0; i < 4; ++i) setButtonCheck(hwnd, CMD_SIZE_160X120 + i, i == match);
  if (match >= 0 && g_windows.menu) CheckMenuItem(g_windows.menu, CMD_SIZE_160X120 + match, MF_BYCOMMAND | MF_CHECKED);
}

// Only the low 16 bits are shown, unsigned, so a start with channel -3 displays 65533.
void onShowChannel(HWND hwnd, WPARAM channel) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(LOWORD(channel)));
  SetDlgItemText(hwnd, IDC_CHANNEL_DISPLAY, text);
}

}  // namespace

// Clicks on the controls go up to the main window with lParam 0, because WM_COMMAND carries the
// control's handle there and onCommand would receive it as the command's value.
LRESULT ribbonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: createRibbonControls(hwnd); return 0;
    case WM_SIZE: onRibbonSize(hwnd); break;
    // The ribbon's controls carry command ids whose value is unused.
    case WM_COMMAND: SendMessage(GetParent(hwnd), WM_COMMAND, wParam, 0); return 0;
    case RM_CHECK_MODE: onCheckMode(hwnd, wParam); return 0;
    case RM_SYNC_SIZE: onSyncSize(hwnd); return 0;
    case RM_SHOW_CHANNEL: onShowChannel(hwnd, wParam); return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace vexel
