// Numbers the video client shares with its peers: the command ids of the
// window command protocol, the messages to the ribbon and to the driver's
// video window, and the control ids of its dialogs.
#pragma once

#include <win/base.h>

namespace vexel {

using win::UINT;
using win::WORD;

// Window commands (WM_COMMAND, id in the low word of wParam).
inline constexpr WORD CMD_SNAPSHOT_BUTTON = 119;
inline constexpr WORD CMD_SIZE_160X120 = 20001;
inline constexpr WORD CMD_SIZE_240X180 = 20002;
inline constexpr WORD CMD_SIZE_320X240 = 20003;
inline constexpr WORD CMD_SIZE_640X480 = 20004;
inline constexpr WORD CMD_ABOUT = 20006;
inline constexpr WORD CMD_MODE_BUTTON_1 = 20011;
inline constexpr WORD CMD_MODE_BUTTON_2 = 20012;
inline constexpr WORD CMD_MODE_BUTTON_3 = 20013;
inline constexpr WORD CMD_EXIT = 20020;
inline constexpr WORD CMD_CONFIGURE = 20035;
inline constexpr WORD CMD_RESTORE_SIZE = 20037;
inline constexpr WORD CMD_CHANNEL_UP = 20050;
inline constexpr WORD CMD_CHANNEL_DOWN = 20051;
inline constexpr WORD CMD_VOLUME_UP = 20052;
inline constexpr WORD CMD_VOLUME_DOWN = 20053;
inline constexpr WORD CMD_NEXT_ENABLED = 20054;
inline constexpr WORD CMD_PREV_ENABLED = 20055;
inline constexpr WORD CMD_TOGGLE_ENABLED = 20056;
inline constexpr WORD CMD_SCAN_CHANNELS = 20059;
inline constexpr WORD CMD_PICTURE_DIALOG = 20060;
inline constexpr WORD CMD_USER_WINDOW_1 = 20061;
inline constexpr WORD CMD_USER_WINDOW_2 = 20062;
inline constexpr WORD CMD_USER_WINDOW_3 = 20063;
inline constexpr WORD CMD_SET_VOLUME = 20100;
inline constexpr WORD CMD_SET_CHANNEL = 20101;
inline constexpr WORD CMD_SET_BRIGHTNESS = 20102;
inline constexpr WORD CMD_SET_CONTRAST = 20103;
inline constexpr WORD CMD_SET_COLORTEMP = 20105;
inline constexpr WORD CMD_SET_COLOR = 20107;
inline constexpr WORD CMD_MOVE_ABOVE = 20108;
inline constexpr WORD CMD_RESIZE = 20109;
inline constexpr WORD CMD_SET_MODE_1 = 20110;
inline constexpr WORD CMD_SNAPSHOT = 20111;
inline constexpr WORD CMD_MOVE = 20112;

// Messages to the ribbon.
inline constexpr UINT RM_CHECK_MODE = 1125;    // wParam: a mode button's id
inline constexpr UINT RM_SYNC_SIZE = 1126;     // wParam 0
inline constexpr UINT RM_SHOW_CHANNEL = 1127;  // wParam: channel in the low word

// Messages to the driver's video window (class "ATIVideoWindow").
inline constexpr UINT VM_START = 1027;
inline constexpr UINT VM_STOP = 1028;
inline constexpr UINT VM_ABOUT_QUERY = 1031;
inline constexpr UINT VM_CONFIG_MODE = 1035;
inline constexpr UINT VM_SNAPSHOT = 1041;

// Ribbon controls.
inline constexpr WORD IDC_CHANNEL_DISPLAY = 120;
inline constexpr WORD kRibbonId = 0xFFFF;
inline constexpr WORD kStaticId = 0xFFFF;

// Configuration dialog.
inline constexpr WORD IDC_ON_TOP = 200;
inline constexpr WORD IDC_CENTER = 201;
inline constexpr WORD IDC_SIZABLE = 202;
inline constexpr WORD IDC_MENU = 209;
inline constexpr WORD IDC_TRANSPARENT_CURSOR = 211;
inline constexpr WORD IDC_CAPTION = 214;
inline constexpr WORD IDC_RIBBON = 215;

// Picture dialog: each row is reset, step up, step down.
inline constexpr WORD IDC_BRIGHTNESS_RESET = 10010;
inline constexpr WORD IDC_CONTRAST_RESET = 10020;
inline constexpr WORD IDC_HUE_RESET = 10030;
inline constexpr WORD IDC_COLOR_RESET = 10040;
inline constexpr WORD IDC_TEMP_WARM = 10050;
inline constexpr WORD IDC_TEMP_COLD = 10051;
inline constexpr WORD IDC_MODE_1 = 10060;
inline constexpr WORD IDC_MODE_0 = 10061;
inline constexpr WORD IDC_MODE_2 = 10062;
inline constexpr WORD IDC_NEXT_CHANNEL = 10070;
inline constexpr WORD IDC_PREV_CHANNEL = 10071;

// The buttons that end a dialog.
inline constexpr WORD kOkId = 1;
inline constexpr WORD kCancelId = 2;

// Resources.
inline constexpr WORD IDM_WINDOW_MENU = 105;
inline constexpr WORD IDD_PICTURE = 10000;

}  // namespace vexel
