// The resource tables of the video client (see resources.h).
#include "resources.h"

#include "ids.h"

#include <strings.h>

namespace vexel {

namespace {

constexpr const char* kFont = "MS Sans Serif";

// The four error dialogs: one centred line and a default OK button.
constexpr DialogItem kInitializeItems[] = {
    {ItemKind::CentredText, "Initialization error.", kStaticId, 37, 21, 113, 14},
    {ItemKind::DefPushButton, "OK", kOkId, 67, 50, 50, 14, true},
};
constexpr DialogItem kNoDriverItems[] = {
    {ItemKind::CentredText, "Video driver not found.", kStaticId, 35, 24, 113, 14},
    {ItemKind::DefPushButton, "OK", kOkId, 67, 50, 50, 14, true},
};
constexpr DialogItem kWarning1Items[] = {
    {ItemKind::CentredText, "Error by opening video window.", kStaticId, 39, 20, 113, 16},
    {ItemKind::DefPushButton, "OK", kOkId, 67, 50, 50, 14, true},
};
constexpr DialogItem kWarning2Items[] = {
    {ItemKind::CentredText, "Could not start video display.", kStaticId, 28, 19, 128, 15},
    {ItemKind::DefPushButton, "OK", kOkId, 67, 50, 50, 14, true},
};

constexpr DialogItem kConfigurationItems[] = {
    {ItemKind::GroupBox, "Window", kStaticId, 7, 5, 108, 90},
    {ItemKind::CheckBox, "Always on &top", IDC_ON_TOP, 14, 18, 94, 10, true},
    {ItemKind::CheckBox, "C&entre on desktop", IDC_CENTER, 14, 32, 94, 10},
    {ItemKind::CheckBox, "&Sizable frame", IDC_SIZABLE, 14, 46, 94, 10},
    {ItemKind::CheckBox, "&Caption bar", IDC_CAPTION, 14, 60, 94, 10},
    {ItemKind::CheckBox, "&Menu bar", IDC_MENU, 24, 74, 84, 10},
    {ItemKind::GroupBox, "Video", kStaticId, 122, 5, 108, 48},
    {ItemKind::CheckBox, "&Ribbon", IDC_RIBBON, 129, 18, 94, 10},
    {ItemKind::CheckBox, "Trans&parent cursor", IDC_TRANSPARENT_CURSOR, 129, 32, 94, 10},
    {ItemKind::DefPushButton, "OK", kOkId, 122, 62, 50, 14, true},
    {ItemKind::PushButton, "Cancel", kCancelId, 180, 62, 50, 14},
};

constexpr DialogItem kAboutItems[] = {
    {ItemKind::CentredText, "Vexel", kStaticId, 10, 10, 165, 10},
    {ItemKind::CentredText, "The Telvana video client", kStaticId, 10, 22, 165, 10},
    {ItemKind::CentredText, "It shows the tuner's picture for the Marvex panel.", kStaticId, 10, 34, 165, 10},
    {ItemKind::DefPushButton, "OK", kOkId, 67, 50, 50, 14, true},
};

// The picture dialog: a reset and two step buttons per property, the
// colour temperature and mode choices, and channel stepping.
constexpr DialogItem kPictureItems[] = {
    {ItemKind::GroupBox, "Picture", kStaticId, 7, 5, 142, 84},
    {ItemKind::Text, "&Brightness", kStaticId, 14, 20, 50, 8},
    {ItemKind::PushButton, "Reset", IDC_BRIGHTNESS_RESET, 66, 17, 34, 14, true},
    {ItemKind::PushButton, "+", IDC_BRIGHTNESS_RESET + 1, 104, 17, 18, 14},
    {ItemKind::PushButton, "-", IDC_BRIGHTNESS_RESET + 2, 124, 17, 18, 14},
    {ItemKind::Text, "C&ontrast", kStaticId, 14, 37, 50, 8},
    {ItemKind::PushButton, "Reset", IDC_CONTRAST_RESET, 66, 34, 34, 14},
    {ItemKind::PushButton, "+", IDC_CONTRAST_RESET + 1, 104, 34, 18, 14},
    {ItemKind::PushButton, "-", IDC_CONTRAST_RESET + 2, 124, 34, 18, 14},
    {ItemKind::Text, "&Hue", kStaticId, 14, 54, 50, 8},
    {ItemKind::PushButton, "Reset", IDC_HUE_RESET, 66, 51, 34, 14},
    {ItemKind::PushButton, "+", IDC_HUE_RESET + 1, 104, 51, 18, 14},
    {ItemKind::PushButton, "-", IDC_HUE_RESET + 2, 124, 51, 18, 14},
    {ItemKind::Text, "Co&lour", kStaticId, 14, 71, 50, 8},
    {ItemKind::PushButton, "Reset", IDC_COLOR_RESET, 66, 68, 34, 14},
    {ItemKind::PushButton, "+", IDC_COLOR_RESET + 1, 104, 68, 18, 14},
    {ItemKind::PushButton, "-", IDC_COLOR_RESET + 2, 124, 68, 18, 14},
    {ItemKind::GroupBox, "Colour temperature", kStaticId, 156, 5, 82, 38},
    {ItemKind::RadioButton, "&Warm", IDC_TEMP_WARM, 163, 17, 68, 10, true},
    {ItemKind::RadioButton, "Col&d", IDC_TEMP_COLD, 163, 29, 68, 10},
    {ItemKind::GroupBox, "Mode", kStaticId, 156, 46, 82, 50},
    {ItemKind::RadioButton, "Mode &0", IDC_MODE_0, 163, 58, 68, 10, true},
    {ItemKind::RadioButton, "Mode &1", IDC_MODE_1, 163, 70, 68, 10},
    {ItemKind::RadioButton, "Mode &2", IDC_MODE_2, 163, 82, 68, 10},
    {ItemKind::GroupBox, "Channel", kStaticId, 7, 92, 142, 30},
    {ItemKind::PushButton, "&Previous", IDC_PREV_CHANNEL, 14, 103, 62, 14, true},
    {ItemKind::PushButton, "&Next", IDC_NEXT_CHANNEL, 80, 103, 62, 14},
    {ItemKind::DefPushButton, "OK", kOkId, 156, 104, 38, 14, true},
    {ItemKind::PushButton, "Cancel", kCancelId, 200, 104, 38, 14},
};

constexpr DialogResource kDialogs[] = {
    {"Initialize", 0, "Vexel", 0, 0, 185, 71, 8, kFont, kInitializeItems},
    {"NoDriver", 0, "Vexel", 0, 0, 185, 71, 8, kFont, kNoDriverItems},
    {"Warning1", 0, "Vexel", 0, 0, 185, 71, 8, kFont, kWarning1Items},
    {"Warning2", 0, "Vexel", 0, 0, 185, 71, 8, kFont, kWarning2Items},
    {"CONFIGURATION", 0, "Vexel Configuration", 0, 0, 237, 84, 8, kFont, kConfigurationItems},
    {"About", 0, "About Vexel", 0, 0, 185, 71, 8, kFont, kAboutItems},
    {nullptr, IDD_PICTURE, "Vexel Picture", 20, 20, 245, 126, 8, kFont, kPictureItems},
};

constexpr MenuItem kWindowItems[] = {
    {"&160x120\tCtrl+1", CMD_SIZE_160X120},
    {"&240x180\tCtrl+2", CMD_SIZE_240X180},
    {"&320x240\tCtrl+3", CMD_SIZE_320X240},
    {"&640x480\tCtrl+4", CMD_SIZE_640X480},
    {nullptr, 0},
    {"User window #1\tCtrl+5", CMD_USER_WINDOW_1},
    {"User window #2\tCtrl+6", CMD_USER_WINDOW_2},
    {"User window #3\tCtrl+7", CMD_USER_WINDOW_3},
    {nullptr, 0},
    {"&Restore\tAlt+R", CMD_RESTORE_SIZE},
};
constexpr MenuPopup kWindowPopups[] = {{"&Window", kWindowItems}};
constexpr MenuResource kWindowMenu{IDM_WINDOW_MENU, kWindowPopups};

constexpr BYTE kCtrl = kAccelVirtKey | kAccelControl;
constexpr BYTE kAlt = kAccelVirtKey | kAccelAlt;
constexpr WORD kVkPrior = 0x21;     // Page Up
constexpr WORD kVkNext = 0x22;      // Page Down
constexpr WORD kVkAdd = 0x6B;       // keypad +
constexpr WORD kVkSubtract = 0x6D;  // keypad -
constexpr WORD kVkF1 = 0x70;

// The menu's shortcuts, then keys for the commands no control issues.
constexpr Accelerator kHotKeys[] = {
    {kCtrl, '1', CMD_SIZE_160X120},
    {kCtrl, '2', CMD_SIZE_240X180},
    {kCtrl, '3', CMD_SIZE_320X240},
    {kCtrl, '4', CMD_SIZE_640X480},
    {kCtrl, '5', CMD_USER_WINDOW_1},
    {kCtrl, '6', CMD_USER_WINDOW_2},
    {kCtrl, '7', CMD_USER_WINDOW_3},
    {kAlt, 'R', CMD_RESTORE_SIZE},
    {kAccelVirtKey, kVkPrior, CMD_CHANNEL_UP},
    {kAccelVirtKey, kVkNext, CMD_CHANNEL_DOWN},
    {kCtrl, kVkPrior, CMD_NEXT_ENABLED},
    {kCtrl, kVkNext, CMD_PREV_ENABLED},
    {kAccelVirtKey, kVkAdd, CMD_VOLUME_UP},
    {kAccelVirtKey, kVkSubtract, CMD_VOLUME_DOWN},
    {kCtrl, 'M', CMD_TOGGLE_ENABLED},
    {kCtrl, 'F', CMD_SCAN_CHANNELS},
    {kCtrl, 'P', CMD_PICTURE_DIALOG},
    {kAccelVirtKey, kVkF1, CMD_ABOUT},
    {kAlt, 'X', CMD_EXIT},
};
constexpr AcceleratorResource kHotKeyTable{"HotKeys", kHotKeys};

}  // namespace

const DialogResource* findDialog(win::LPCSTR name) {
  for (const DialogResource& dialog : kDialogs) {
    if (win::IS_INTRESOURCE(name)) {
      if (!dialog.name && dialog.number == static_cast<WORD>(reinterpret_cast<win::UINT_PTR>(name)))
        return &dialog;
    } else if (dialog.name && strcasecmp(dialog.name, name) == 0) {
      return &dialog;
    }
  }
  return nullptr;
}

const MenuResource& windowMenu() { return kWindowMenu; }

const AcceleratorResource& hotKeys() { return kHotKeyTable; }

const char* resourceString(WORD id) {
  // Entry 1 is the credit on the ribbon; 2 and 5 (the ribbon's button
  // captions) are deliberately empty.
  return id == 1 ? "Vexel" : "";
}

}  // namespace vexel
