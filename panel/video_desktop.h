// The video desktop: the menu item "Video &Desktop" (SpecialMode1, shortcut
// Ins) hides the frame, makes the desktop background the key-coloured
// picture ".\Pink.bmp" (through the frame's WallPaperChanger1) and stretches
// the video window over the whole desktop, so the live picture becomes the
// background behind every window; clicked again it gives the desktop, the
// frame and the video size back.
#pragma once

#include <forms/classes.h>

#include <string>

namespace marvex {

// The menu item's click handler, also reached by its shortcut, the keys
// and the remote. Does nothing while preview mode is on.
void SpecialMode1Click(forms::TObject* Sender);

// The Windows directory (GetWindowsDirectory with a 1024-character buffer),
// without a trailing separator.
std::string WindowsDirectory();

// The picture the video desktop shows as wallpaper.
inline constexpr const char* kVideoDesktopPicture = ".\\Pink.bmp";

}  // namespace marvex
