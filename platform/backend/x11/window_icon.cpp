// The program's icon on its windows; see window_icon.h.
#include "backend/x11/window_icon.h"

#include "backend/x11/properties.h"
#include "files/paths.h"

#include <X11/Xatom.h>
#include <png.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::x11 {

namespace {

// One PNG as _NET_WM_ICON items: width, height, then 0xAARRGGBB pixels,
// top row first. Empty when the file is missing or not a PNG.
std::vector<std::uint32_t> icon_items(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  // The read has begun but will not be finished, so libpng's state must be freed by hand. The
  // limit also bounds the allocation below.
  if (image.width == 0 || image.height == 0 || image.width > 256 || image.height > 256) {
    png_image_free(&image);
    return {};
  }
  std::vector<std::uint32_t> items(2 + static_cast<std::size_t>(image.width) * image.height);
  items[0] = image.width;
  items[1] = image.height;
  // A row stride of 0 means tightly packed rows, top row first.
  if (!png_image_finish_read(&image, nullptr, items.data() + 2, 0, nullptr)) return {};
  // Rebuilds each word from its bytes, so the value does not depend on the host's byte order:
  // bytes 10 20 30 FF become 0xFF302010.
  for (std::size_t i = 2; i < items.size(); ++i) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&items[i]);
    items[i] = static_cast<std::uint32_t>(b[3]) << 24 | static_cast<std::uint32_t>(b[2]) << 16 |
               static_cast<std::uint32_t>(b[1]) << 8 | b[0];
  }
  return items;
}

std::vector<std::uint32_t> load_program_icon() {
  std::string files = program_files_dir();
  if (files.empty()) return {};
  std::string theme = parent_of(files) + "/icons/hicolor/";
  std::string path = program_path();
  std::string name(base_name(path));
  // The cast matters because toupper is undefined for negative char values.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  std::vector<std::uint32_t> all;
  for (const std::string& icon : {"org.telvana." + name, std::string("org.telvana.Marvex")}) {
    for (int size : {16, 32, 48, 64}) {
      std::string s = std::to_string(size);
      std::vector<std::uint32_t> one = icon_items(theme + s + "x" + s + "/apps/" + icon + ".png");
      // The sizes follow one another in a single list, each with its own header; 16x16 takes 2 +
      // 256 = 258 items.
      all.insert(all.end(), one.begin(), one.end());
    }
    // The fallback name is tried only when the first gave no size at all, so two different icons
    // are never mixed.
    if (!all.empty()) break;
  }
  return all;
}

}  // namespace

void set_program_icon(Connection& c, Window w) {
  // Loaded on the first call only; an empty result is kept as well, so missing files are not
  // searched for again.
  static const std::vector<std::uint32_t> icon = load_program_icon();
  if (icon.empty()) return;
  Atom net_wm_icon = XInternAtom(c.dpy(), "_NET_WM_ICON", False);
  write_card32(c.dpy(), w, net_wm_icon, XA_CARDINAL, icon);
}

}  // namespace platform::x11
