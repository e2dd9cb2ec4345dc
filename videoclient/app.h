// The video client program: its globals besides ClientState, and the
// functions of its windows, commands, dialogs and start-up.
//
// Everything runs on the program's one thread. The main window procedure
// performs every command of the window command protocol (commands.cpp);
// the ribbon passes its controls' commands on to it.
#pragma once

#include "client_state.h"

#include <win/base.h>
#include <win/dialogs.h>
#include <win/user.h>

namespace vexel {

using win::HACCEL;
using win::HCURSOR;
using win::HINSTANCE;
using win::HMENU;
using win::HWND;
using win::INT_PTR;
using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::WPARAM;

// The handles the program keeps beside ClientState.
struct ClientWindows {
  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;
  HWND ribbon = nullptr;
  HWND videoWindow = nullptr;  // the driver's "ATIVideoWindow"
  HMENU menu = nullptr;        // menu 105 while the main window has it
  HCURSOR cameraCursor = nullptr;
  HCURSOR transparentCursor = nullptr;
  HACCEL accelerators = nullptr;
  int ribbonHeight = 0;        // kRibbonHeight while the ribbon shows, else 0
};

extern ClientState g_client;
extern ClientWindows g_windows;

inline constexpr const char* kMainClass = "MARVEX";
inline constexpr const char* kRibbonClass = "MARVEX_RIBBON";
inline constexpr const char* kMainCaption = "MARVEX";
inline constexpr const char* kVideoClass = "ATIVideoWindow";

// -- Windows (windows.cpp) ---------------------------------------------------
bool registerWindowClasses();
// Creates the main window with its ribbon and video window, shows it with
// `show` and starts the picture. On failure it has shown "Warning1" or
// "Warning2" itself and returns null.
HWND createMainWindow(ClientState& state, int show);
// Gives `hwnd` a client area of width x height; centred on the desktop
// when `center` is set. Keeps the z-order and does not activate.
void setVideoSize(HWND hwnd, int width, int height, bool center);
// Marks the menu's size item that matches the video window's client size.
void syncSizeChecks();
// Takes the window's position and video size into ClientState (unless minimised).
void rememberWindowGeometry();
// Writes Top, Left, Width and Height to the settings file.
void writeGeometry();
LRESULT mainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ribbonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// -- Commands (commands.cpp) -------------------------------------------------
// Performs the command in the low word of wParam; ids the table does not
// hold go to the default window procedure.
LRESULT onCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);
// Handed to XDVATUNESCAN: marks each channel with a station and shows it.
win::DWORD scanCallback(win::DWORD channel, win::DWORD unused, win::DWORD found);
// The configuration dialog and what follows from its result.
void runConfiguration(HWND mainWindow);

// -- Dialogs (dialogs.cpp) ---------------------------------------------------
// The error dialogs and the About dialog: centred, topmost, ended by any button.
INT_PTR errorDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR configurationDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR pictureDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Shows one of the four error dialogs, modal and without an owner.
void showErrorDialog(const char* name);

// -- Start-up (startup.cpp) --------------------------------------------------
// The start-up steps up to the open main window. Returns false when the
// program must end (after its message box or error dialog); the driver is
// released then.
bool startVexel(int argc, char** argv, int show);
// The message loop, until WM_QUIT.
void runMessageLoop();
// Closes down after the loop: silence, geometry, driver released.
void finishVexel();
// The whole program; returns its exit code.
int runVexel(int argc, char** argv, int show);

}  // namespace vexel
