// The video client's resource script as C++ tables: menu 105, the dialog
// templates (the four error dialogs, "CONFIGURATION", "About" and the
// picture dialog 10000), the string table, the accelerator table "HotKeys",
// and the cursors "CAMERA" and "TRANSPARENT" and the icon
// "APPLICATIONICON" (files beside the program).
//
// Start-up hands the whole script to the platform's resource registry;
// LoadMenu, LoadAccelerators, LoadString, LoadCursor, LoadIcon and
// DialogBoxParam find its parts from then on.
#pragma once

#include <win/base.h>
#include <win/resources.h>

namespace vexel {

const win::RESOURCESCRIPT& resourceScript();

inline constexpr const char* kCursorCamera = "CAMERA";
inline constexpr const char* kCursorTransparent = "TRANSPARENT";
inline constexpr const char* kApplicationIcon = "APPLICATIONICON";
inline constexpr const char* kHotKeys = "HotKeys";

// Dialogs by name; the picture dialog is number IDD_PICTURE (ids.h).
inline constexpr const char* kDialogInitialize = "Initialize";
inline constexpr const char* kDialogNoDriver = "NoDriver";
inline constexpr const char* kDialogWarning1 = "Warning1";
inline constexpr const char* kDialogWarning2 = "Warning2";
inline constexpr const char* kDialogConfiguration = "CONFIGURATION";
inline constexpr const char* kDialogAbout = "About";

// String-table entries: 1 the ribbon's credit; 2 and 5 the captions of the
// ribbon's two push buttons, which are absent (empty).
inline constexpr win::UINT kStringCredit = 1;
inline constexpr win::UINT kStringConfigureButton = 2;
inline constexpr win::UINT kStringSnapshotButton = 5;

}  // namespace vexel
