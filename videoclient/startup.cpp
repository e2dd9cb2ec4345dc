// The video client's start-up, message loop and end of run.
//
// Start-up refuses to run without a non-zero channel number, binds the
// driver, tunes the channel and opens the main window; every failure on
// the way shows its message, releases the driver and writes nothing.
#include "app.h"

#include "driver.h"
#include "logic.h"
#include "resources.h"

#include <win/dialogs.h>
#include <win/menus.h>
#include <win/profile.h>
#include <win/resources.h>
#include <win/system.h>
#include <win/user.h>

#include <algorithm>
#include <new>

namespace vexel {

using namespace win;

namespace {

// The resource script; a cursor or icon file that is missing only leaves
// that one resource out.
void loadResources() {
  AddResourceScript(g_windows.instance, resourceScript());
  g_windows.accelerators = LoadAccelerators(g_windows.instance, kHotKeys);
  g_windows.cameraCursor = LoadCursor(g_windows.instance, kCursorCamera);
  g_windows.transparentCursor = LoadCursor(g_windows.instance, kCursorTransparent);
}

StoredGeometry readStoredGeometry() {
  StoredGeometry stored;
  stored.top = static_cast<LONG>(GetPrivateProfileInt(kSectionTv, "Top", kUseDefault, kSettingsFile));
  stored.left = static_cast<LONG>(GetPrivateProfileInt(kSectionTv, "Left", kUseDefault, kSettingsFile));
  stored.width = static_cast<LONG>(GetPrivateProfileInt(kSectionTv, "Width", kDefaultVideoWidth, kSettingsFile));
  stored.height = static_cast<LONG>(GetPrivateProfileInt(kSectionTv, "Height", kDefaultVideoHeight, kSettingsFile));
  return stored;
}

bool onWin95Family() {
  OSVERSIONINFO version{};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionEx(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

// The cable band, the channel count, the channel of the command line, and
// every channel marked enabled.
void tuneStartChannel(LONG number) {
  if (number > 0) {
    g_client.volume = 0;
    g_client.currentChannel = static_cast<WORD>(number);
  }
  XDVATUNESETCABLE(0, 1);
  g_client.channelCount = HIWORD(static_cast<DWORD>(XDVATUNECHANNELS(0)));
  // A negative number becomes a large channel, as a 16-bit value.
  g_client.currentChannel = static_cast<WORD>(number);
  XDVATUNESETCHANNEL(0, g_client.currentChannel);

  const std::size_t marks = std::size_t{g_client.channelCount} + 1;
  g_client.channelEnabled.reset(new (std::nothrow) DWORD[marks]());
  if (g_client.channelEnabled) std::fill(g_client.channelEnabled.get(), g_client.channelEnabled.get() + marks, 1u);
}

void sendStartSoundAndPicture() {
  XDVAAUDIOSETSWITCH(0, 0xFFFF);
  XDVAAUDIOSETVOLUME(0, g_client.volume);
  XDVASETPROPERTY(0, PROP_BRIGHTNESS, g_client.brightness);
  XDVASETPROPERTY(0, PROP_CONTRAST, g_client.contrast);
  XDVASETPROPERTY(0, PROP_HUE, g_client.hue);
  XDVASETPROPERTY(0, PROP_COLOR, g_client.color);
}

}  // namespace

bool startVexel(int argc, char** argv, int show) {
  const HINSTANCE instance = g_windows.instance;
  g_windows = ClientWindows{};
  g_windows.instance = instance;
  const LONG number = argc > 1 ? parseChannelArgument(argv[1]) : 0;
  if (number == 0) {
    MessageBox(nullptr, "Please execute <MARVEX.EXE> file!", "Telvana", MB_OK);
    return false;
  }
  loadResources();
  initClientState(g_client, readStoredGeometry());
  if (!loadDriver(onWin95Family())) {
    showErrorDialog(kDialogNoDriver);
    unloadDriver();
    return false;
  }
  tuneStartChannel(number);
  sendStartSoundAndPicture();
  if (!registerWindowClasses()) {
    showErrorDialog(kDialogInitialize);
    unloadDriver();
    return false;
  }
  g_windows.mainWindow = createMainWindow(g_client, show);
  if (!g_windows.mainWindow) {
    unloadDriver();
    return false;
  }
  return true;
}

void runMessageLoop() {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    // The table's target follows the main window when it is made anew.
    if (!TranslateAccelerator(g_windows.mainWindow, g_windows.accelerators, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

void finishVexel() {
  if (g_windows.mainWindow && IsWindow(g_windows.mainWindow)) DestroyWindow(g_windows.mainWindow);
  g_windows.mainWindow = nullptr;
  XDVAAUDIOSETVOLUME(0, 0);
  writeGeometry();
  unloadDriver();
  g_client.channelEnabled.reset();
}

int runVexel(int argc, char** argv, int show) {
  if (!startVexel(argc, argv, show)) return 1;
  runMessageLoop();
  finishVexel();
  return 0;
}

}  // namespace vexel
