// Numbers of the video client: the messages to its ribbon and the control
// ids of its dialogs, beside the protocol's command ids and video window
// messages that it shares with the panel and the driver.
#pragma once

#include <protocol/video_window_messages.h>
#include <protocol/window_commands.h>
#include <win/base.h>

namespace vexel {

using win::UINT;
using win::WORD;

// The window commands (WM_COMMAND, id in the low word of wParam) and the
// messages to the driver's video window are the protocol headers'.
using namespace protocol;

// Messages to the ribbon.
inline constexpr UINT RM_CHECK_MODE = 1125;    // wParam: a mode button's id
inline constexpr UINT RM_SYNC_SIZE = 1126;     // wParam 0
inline constexpr UINT RM_SHOW_CHANNEL = 1127;  // wParam: channel in the low word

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
