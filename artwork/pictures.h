// The suite's small pictures: button glyphs, slider pictures and thumb,
// the frame's mute symbol and level bar, menu pictures, about-box
// pictures, icons and cursors.
#pragma once

#include "files.h"

#include <string>

namespace artwork {

// A picture drawn on a transparent background and set on the key colour:
// pixels at least half covered keep their own colour, the rest become
// `key`, so no edge pixel is a blend with the key. A painted pixel that
// happens to equal the key is moved one step off it.
platform::Surface flatten(const RgbaImage& img, Colour key);

// Keyed and opaque pictures of the manifest by file name ("TempWarm.bmp").
// Returns false for a name that is not one of them.
bool draw_picture(const std::string& name, platform::Surface* out);

// Icon images (size 16 or 32) and cursor images (32) by file name
// ("Marvex.ico", "CAMERA.cur").
RgbaImage draw_icon(const std::string& name, int size);

}  // namespace artwork
