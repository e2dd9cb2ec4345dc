// Desktop settings: the wallpaper through SystemParametersInfo.
//
// The wallpaper is recorded the way the programs expect to find it: as
// `Wallpaper` in section `Desktop` of WIN.INI in the Windows directory, and
// as the value "Wallpaper" of the current user's key "Control Panel\desktop"
// in the registry store. Whether it is tiled or centred follows that key's
// value "TileWallPaper" ("1" tiled, anything else centred).
#pragma once

#include <win/base.h>

namespace win {

inline constexpr UINT SPI_SETDESKWALLPAPER = 0x0014;
inline constexpr UINT SPI_GETDESKWALLPAPER = 0x0073;

inline constexpr UINT SPIF_UPDATEINIFILE = 0x01;
inline constexpr UINT SPIF_SENDWININICHANGE = 0x02;
inline constexpr UINT SPIF_SENDCHANGE = SPIF_SENDWININICHANGE;

// SPI_SETDESKWALLPAPER: `param` is the picture's path (a Windows-style path
// to a BMP file; "" or "(None)" for no wallpaper). The desktop shows it at
// once and keeps it after the program ends.
//
// No wallpaper gives the user's own desktop back. The rule: when a picture
// replaces a background that no program of this platform set (one a
// wallpaper program or the user's session put there, or a plain root
// colour), a copy of that background is kept first, as UserBackground.bmp
// in the Windows directory; replacing a wallpaper of ours keeps the copy
// as it is. Setting no wallpaper shows that copy again, or the display's
// plain background when there is none. The copy lives in a file, so it
// outlasts the programs, and the desktop keeps it across restarts: a
// program that starts while a wallpaper of ours is still shown gives back
// the same background. With SPIF_UPDATEINIFILE it is
// recorded (as an absolute path) in WIN.INI and the registry; with
// SPIF_SENDCHANGE this program's top-level windows get WM_SETTINGCHANGE.
// FALSE, with nothing changed, when the picture cannot be read.
// SPI_GETDESKWALLPAPER: copies the recorded path into `param`, a buffer of
// `ui_param` characters (cut to fit, always terminated).
// Other actions are not supported and answer FALSE.
BOOL SystemParametersInfoA(UINT action, UINT ui_param, LPVOID param, UINT win_ini);
inline BOOL SystemParametersInfo(UINT action, UINT ui_param, LPVOID param, UINT win_ini) {
  return SystemParametersInfoA(action, ui_param, param, win_ini);
}

}  // namespace win
