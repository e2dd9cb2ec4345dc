// The suite's icons for the desktop's menus and task bars: the panel's
// television set, the station list editor's sheet and the video client's
// monitor (for its windows' task-bar entries), drawn at any size
// and written as PNG files with alpha into an icon theme folder
// (<folder>/<N>x<N>/apps/<name>.png, the hicolor layout).
#pragma once

#include "files.h"

#include <string>
#include <vector>

namespace artwork {

// The icon names, as the desktop entries name them.
inline constexpr const char* kDesktopIcons[] = {"org.telvana.Marvex", "org.telvana.Listora", "org.telvana.Vexel"};

// One icon at size x size; throws for a name that is not one of the above.
RgbaImage draw_desktop_icon(const std::string& name, int size);

// A PNG of the picture with its alpha (8-bit RGBA, not premultiplied).
Bytes encode_png_rgba(const RgbaImage& img);

// Writes every icon at every size below `folder`, making the folders;
// false with a message in *error on the first failure.
bool write_desktop_icons(const std::string& folder, const std::vector<int>& sizes, std::string* error);

}  // namespace artwork
