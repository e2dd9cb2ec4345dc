// The resource script of the video client (see resources.h).
#include "resources.h"

#include "ids.h"

#include <win/dialogs.h>
#include <win/menus.h>

namespace vexel {

namespace {

using namespace win::rc;
using win::DLGITEMTEMPLATE;
using win::DLGTEMPLATE;
using win::DWORD;

// Builds the client's dialogs, menu, shortcuts, string and file names as compile-time tables and
// hands them out as one constant through resourceScript(). A dialog takes two steps: an array of
// controls, then a template from dialog() that only views the array, so the array must come first
// and live as long as the template. Name tables then attach the names used for lookup, and kScript
// joins the tables last. A menu item and a shortcut that carry the same command id lead to the
// same command.
constexpr const char* kFont = "MS Sans Serif";
// DS_SETFONT makes the point size and typeface set in dialog() count; without it those two fields
// would be ignored.
constexpr DWORD kDialogStyle =
    win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME | win::DS_SETFONT;

// The items are held as a span and not copied, so pass an array with static storage, never a
// temporary.
constexpr DLGTEMPLATE dialog(const char* caption, int x, int y, int cx, int cy,
                             std::span<const DLGITEMTEMPLATE> items) {
  DLGTEMPLATE t;
  t.style = kDialogStyle;
  t.x = static_cast<short>(x);
  t.y = static_cast<short>(y);
  t.cx = static_cast<short>(cx);
  t.cy = static_cast<short>(cy);
  t.title = caption;
  // Positions and sizes are in dialog units, which scale with the font: another point size here
  // would resize each dialog built by this function.
  t.pointsize = 8;
  t.typeface = kFont;
  t.items = items;
  return t;
}

// -- The four error dialogs: one centred line and a default OK button ----------
constexpr DLGITEMTEMPLATE kInitializeItems[] = {
    CTEXT("Initialization error.", kStaticId, 37, 21, 113, 14),
    DEFPUSHBUTTON("OK", kOkId, 67, 50, 50, 14),
};
constexpr DLGITEMTEMPLATE kNoDriverItems[] = {
    CTEXT("Video driver not found.", kStaticId, 35, 24, 113, 14),
    DEFPUSHBUTTON("OK", kOkId, 67, 50, 50, 14),
};
constexpr DLGITEMTEMPLATE kWarning1Items[] = {
    CTEXT("Error by opening video window.", kStaticId, 39, 20, 113, 16),
    DEFPUSHBUTTON("OK", kOkId, 67, 50, 50, 14),
};
// The widest of the error lines: 128 units, starting at (185 - 128) / 2 = 28.5, cut to 28.
constexpr DLGITEMTEMPLATE kWarning2Items[] = {
    CTEXT("Could not start video display.", kStaticId, 28, 19, 128, 15),
    DEFPUSHBUTTON("OK", kOkId, 67, 50, 50, 14),
};
// The error dialogs share one 185 x 71 frame, which centres the OK button: (185 - 50) / 2 = 67.5,
// cut to 67. A new width means moving the buttons too.
constexpr DLGTEMPLATE kInitialize = dialog("Vexel", 0, 0, 185, 71, kInitializeItems);
constexpr DLGTEMPLATE kNoDriver = dialog("Vexel", 0, 0, 185, 71, kNoDriverItems);
constexpr DLGTEMPLATE kWarning1 = dialog("Vexel", 0, 0, 185, 71, kWarning1Items);
constexpr DLGTEMPLATE kWarning2 = dialog("Vexel", 0, 0, 185, 71, kWarning2Items);

// -- Configuration: the window's look in one group, the video's in another -----
constexpr DLGITEMTEMPLATE kConfigurationItems[] = {
    GROUPBOX("Window", kStaticId, 7, 5, 110, 91),
    AUTOCHECKBOX("Always on &top", IDC_ON_TOP, 14, 18, 96, 10, win::WS_GROUP),
    AUTOCHECKBOX("C&entre on desktop", IDC_CENTER, 14, 32, 96, 10),
    AUTOCHECKBOX("&Sizable frame", IDC_SIZABLE, 14, 46, 96, 10),
    AUTOCHECKBOX("&Caption bar", IDC_CAPTION, 14, 60, 96, 10),
    AUTOCHECKBOX("&Menu bar", IDC_MENU, 24, 74, 86, 10),
    GROUPBOX("Video", kStaticId, 124, 5, 110, 49),
    AUTOCHECKBOX("&Ribbon", IDC_RIBBON, 131, 18, 96, 10, win::WS_GROUP),
    AUTOCHECKBOX("Trans&parent cursor", IDC_TRANSPARENT_CURSOR, 131, 32, 96, 10),
    DEFPUSHBUTTON("OK", kOkId, 124, 82, 50, 14, win::WS_GROUP),
    PUSHBUTTON("Cancel", kCancelId, 184, 82, 50, 14),
};
// The menu box is indented by 10 units because it depends on the caption box above it. WS_GROUP on
// the first box of each group and on OK keeps the arrow keys inside one group at a time.
constexpr DLGTEMPLATE kConfiguration = dialog("Vexel Configuration", 0, 0, 241, 103, kConfigurationItems);

// -- About: the same frame as the error dialogs ---------------------------------
constexpr DLGITEMTEMPLATE kAboutItems[] = {
    CTEXT("Vexel", kStaticId, 10, 8, 165, 10),
    CTEXT("The Telvana video client", kStaticId, 10, 20, 165, 10),
    CTEXT("Shows the tuner's picture for the Marvex panel.", kStaticId, 10, 32, 165, 10),
    DEFPUSHBUTTON("OK", kOkId, 67, 50, 50, 14),
};
// The last text line ends at 32 + 10 = 42, which leaves 8 units above the OK button at 50.
constexpr DLGTEMPLATE kAbout = dialog("About Vexel", 0, 0, 185, 71, kAboutItems);

// -- Picture: a reset and two step buttons per property, then the colour
// temperature, the driver's picture mode (0 normal, 1 cinema, 2 vivid) and
// channel stepping -------------------------------------------------------------------
constexpr DLGITEMTEMPLATE kPictureItems[] = {
    GROUPBOX("Picture", kStaticId, 7, 5, 142, 84),
    LTEXT("&Brightness", kStaticId, 14, 20, 50, 8),
    PUSHBUTTON("Reset", IDC_BRIGHTNESS_RESET, 66, 17, 34, 14, win::WS_GROUP),
    PUSHBUTTON("+", IDC_BRIGHTNESS_RESET + 1, 104, 17, 18, 14),
    PUSHBUTTON("-", IDC_BRIGHTNESS_RESET + 2, 124, 17, 18, 14),
    LTEXT("C&ontrast", kStaticId, 14, 37, 50, 8),
    PUSHBUTTON("Reset", IDC_CONTRAST_RESET, 66, 34, 34, 14),
    PUSHBUTTON("+", IDC_CONTRAST_RESET + 1, 104, 34, 18, 14),
    PUSHBUTTON("-", IDC_CONTRAST_RESET + 2, 124, 34, 18, 14),
    LTEXT("&Hue", kStaticId, 14, 54, 50, 8),
    PUSHBUTTON("Reset", IDC_HUE_RESET, 66, 51, 34, 14),
    PUSHBUTTON("+", IDC_HUE_RESET + 1, 104, 51, 18, 14),
    PUSHBUTTON("-", IDC_HUE_RESET + 2, 124, 51, 18, 14),
    LTEXT("Co&lour", kStaticId, 14, 71, 50, 8),
    PUSHBUTTON("Reset", IDC_COLOR_RESET, 66, 68, 34, 14),
    PUSHBUTTON("+", IDC_COLOR_RESET + 1, 104, 68, 18, 14),
    PUSHBUTTON("-", IDC_COLOR_RESET + 2, 124, 68, 18, 14),
    GROUPBOX("Colour temperature", kStaticId, 156, 5, 82, 38),
    AUTORADIOBUTTON("&Warm", IDC_TEMP_WARM, 163, 17, 68, 10, win::WS_GROUP | win::WS_TABSTOP),
    AUTORADIOBUTTON("Col&d", IDC_TEMP_COLD, 163, 29, 68, 10),
    GROUPBOX("Mode", kStaticId, 156, 47, 82, 50),
    AUTORADIOBUTTON("No&rmal", IDC_MODE_0, 163, 59, 68, 10, win::WS_GROUP | win::WS_TABSTOP),
    AUTORADIOBUTTON("C&inema", IDC_MODE_1, 163, 71, 68, 10),
    AUTORADIOBUTTON("&Vivid", IDC_MODE_2, 163, 83, 68, 10),
    GROUPBOX("Channel", kStaticId, 7, 92, 142, 30),
    PUSHBUTTON("&Previous", IDC_PREV_CHANNEL, 14, 103, 62, 14, win::WS_GROUP),
    PUSHBUTTON("&Next", IDC_NEXT_CHANNEL, 80, 103, 62, 14),
    DEFPUSHBUTTON("OK", kOkId, 156, 107, 38, 14, win::WS_GROUP),
    PUSHBUTTON("Cancel", kCancelId, 200, 107, 38, 14),
};
// WS_GROUP on "Warm" and "Normal" separates the two radio sets; without it, choosing a mode would
// clear the colour temperature. The group on "Previous" ends the second set. Step buttons must
// keep the ids reset + 1 and reset + 2, because pictureRowFor and pictureValue work from that
// spacing.
constexpr DLGTEMPLATE kPicture = dialog("Vexel Picture", 20, 20, 245, 128, kPictureItems);

// A name of the form "#10000" stands for the integer id 10000, so this entry has to change
// together with IDD_PICTURE. The other entries use the constants that callers pass when they open
// a dialog.
constexpr win::NAMEDDIALOG kDialogs[] = {
    {kDialogInitialize, &kInitialize},
    {kDialogNoDriver, &kNoDriver},
    {kDialogWarning1, &kWarning1},
    {kDialogWarning2, &kWarning2},
    {kDialogConfiguration, &kConfiguration},
    {kDialogAbout, &kAbout},
    {"#10000", &kPicture},
};

// -- Menu 105 ------------------------------------------------------------------------
constexpr win::MENUTEMPLATEITEM kWindowItems[] = {
    MENUITEM("&160x120\tCtrl+1", CMD_SIZE_160X120),
    MENUITEM("&240x180\tCtrl+2", CMD_SIZE_240X180),
    MENUITEM("&320x240\tCtrl+3", CMD_SIZE_320X240),
    MENUITEM("&640x480\tCtrl+4", CMD_SIZE_640X480),
    SEPARATOR,
    MENUITEM("User window #1\tCtrl+5", CMD_USER_WINDOW_1),
    MENUITEM("User window #2\tCtrl+6", CMD_USER_WINDOW_2),
    MENUITEM("User window #3\tCtrl+7", CMD_USER_WINDOW_3),
    SEPARATOR,
    MENUITEM("&Restore\tAlt+R", CMD_RESTORE_SIZE),
};
// The text after the tab in an item is only shown, it binds no key. "Ctrl+1" works through the
// matching row of kHotKeyTable, so change both together.
constexpr win::MENUTEMPLATEITEM kWindowMenu[] = {POPUP("&Window", kWindowItems)};
constexpr win::NAMEDMENU kMenus[] = {{"#105", kWindowMenu}};

// -- HotKeys: the menu's shortcuts, then keys for the commands no control issues ----
constexpr win::BYTE kCtrl = win::FVIRTKEY | win::FCONTROL;
// With FVIRTKEY the key is a virtual-key code, which equals the character only for digits and
// capital letters. A small 'r' (0x72) would mean F3 instead of R.
constexpr win::BYTE kAlt = win::FVIRTKEY | win::FALT;
// The modifiers must match as well, so Page Up alone steps through the channels while Ctrl+Page Up
// walks the marked ones. VK_NEXT is Page Down, hence its pairing with the downward and previous
// commands. VK_ADD and VK_SUBTRACT are the keys of the numeric keypad.
constexpr win::ACCEL kHotKeyTable[] = {
    {kCtrl, '1', CMD_SIZE_160X120},
    {kCtrl, '2', CMD_SIZE_240X180},
    {kCtrl, '3', CMD_SIZE_320X240},
    {kCtrl, '4', CMD_SIZE_640X480},
    {kCtrl, '5', CMD_USER_WINDOW_1},
    {kCtrl, '6', CMD_USER_WINDOW_2},
    {kCtrl, '7', CMD_USER_WINDOW_3},
    {kAlt, 'R', CMD_RESTORE_SIZE},
    {win::FVIRTKEY, win::VK_PRIOR, CMD_CHANNEL_UP},
    {win::FVIRTKEY, win::VK_NEXT, CMD_CHANNEL_DOWN},
    {kCtrl, win::VK_PRIOR, CMD_NEXT_ENABLED},
    {kCtrl, win::VK_NEXT, CMD_PREV_ENABLED},
    {win::FVIRTKEY, win::VK_ADD, CMD_VOLUME_UP},
    {win::FVIRTKEY, win::VK_SUBTRACT, CMD_VOLUME_DOWN},
    {kCtrl, 'M', CMD_TOGGLE_ENABLED},
    {kCtrl, 'F', CMD_SCAN_CHANNELS},
    {kCtrl, 'P', CMD_PICTURE_DIALOG},
    {kCtrl, 'S', CMD_SNAPSHOT},
    {win::FVIRTKEY, win::VK_F1, CMD_ABOUT},
    {kAlt, 'X', CMD_EXIT},
};
// startVexel loads the table by this name, and the message loop offers it each message before
// normal dispatch.
constexpr win::NAMEDACCELERATORS kAccelerators[] = {{kHotKeys, kHotKeyTable}};

// -- Strings: only the credit; the ribbon's button captions stay absent -------------
constexpr win::STRINGTABLEENTRY kStrings[] = {{kStringCredit, "Vexel"}};

// Only file names are stored here; the pictures stay in separate files.
constexpr win::NAMEDFILE kIcons[] = {{kApplicationIcon, "APPLICATIONICON.ico"}};
constexpr win::NAMEDFILE kCursors[] = {{kCursorCamera, "CAMERA.cur"}, {kCursorTransparent, "TRANSPARENT.cur"}};

// The order must follow the members of RESOURCESCRIPT. Icons and cursors have the same element
// type, so the compiler would not catch a swap of the two.
constexpr win::RESOURCESCRIPT kScript{kDialogs, kMenus, kAccelerators, kStrings, kIcons, kCursors};

}  // namespace

// The reference stays valid for the whole run, since kScript is a constant with static storage.
const win::RESOURCESCRIPT& resourceScript() { return kScript; }

}  // namespace vexel
