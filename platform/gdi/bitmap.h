// Bitmaps for the rest of the platform (clipboard, icons, snapshots) and the
// artwork tools: handles made from pixels, and the pixels behind a handle.
#pragma once

#include "gdi/surface.h"

#include <win/gdi.h>

#include <string>

namespace platform {

// A new 32-bit bitmap owning `pixels`; null for an empty surface.
win::HBITMAP bitmap_from_surface(Surface pixels);
// The pixels of a bitmap handle, null for anything else. Valid until the
// bitmap is deleted; writing to them changes the bitmap.
Surface* bitmap_surface(win::HBITMAP bitmap);

// The DC-independent form of a bitmap: scales to cx x cy when both are
// non-zero (either 0 keeps that side) with averaging.
Surface scale_surface(const Surface& src, int cx, int cy);

// LoadImage's icons and cursors are window-system handles: the window system
// installs the loader that reads such a file and makes the handle. Without
// one, LoadImage refuses icons and cursors.
struct IconLoad {
  win::HICON icon = nullptr;
  bool decoded = false;  // the file was read, but its picture makes no icon
  std::string error;     // why the file could not be read
};
using IconLoader = IconLoad (*)(const std::string& path, bool cursor);
void set_icon_loader(IconLoader loader);

}  // namespace platform
