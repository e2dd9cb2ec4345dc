// The desktop icons; see desktop_icons.h.
#include "desktop_icons.h"

#include "pictures.h"

#include <png.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace artwork {

namespace {

// The station list editor's icon of the about box, drawn in 32ths of the
// size so that it stays sharp from 16 to 256 pixels: a sheet with a grid
// of stations, their logos in colour, and a pencil across the corner.
RgbaImage listora_desktop_icon(int size) {
  RgbaImage img = make_rgba(size, size);
  Canvas cv(img.rgb, &img.alpha);
  double k = size / 32.0;
  // Takes corners in the 32-unit design grid and scales them itself, whereas shapes built without
  // it must multiply by k at the call.
  auto box = [&](double x0, double y0, double x1, double y1) {
    return round_rect(x0 * k, y0 * k, x1 * k, y1 * k, 0.2 * k);
  };
  Sdf sheet = round_rect(4 * k, 2 * k, 28 * k, 30 * k, 1.5 * k);
  // Subtracting from the distance grows the sheet outward into a dark rim, one unit wide but at
  // least 0.8 pixel: at size 16 k is 0.5 and the floor applies, at 256 the rim is 8 pixels. It has
  // to come before the white sheet, which covers all but the rim.
  cv.fill([&](double x, double y) { return sheet(x, y) - std::max(0.8, k); }, rgb(20, 20, 24));
  cv.fill(sheet, rgb(252, 252, 252));
  // The intersection keeps the title bar inside the sheet's rounded top corners.
  cv.fill(intersect(sheet, box(4, 2, 28, 7)), rgb(10, 36, 106));
  const Colour logos[] = {rgb(220, 30, 30), rgb(30, 140, 60), rgb(30, 90, 220), rgb(240, 170, 20),
                          rgb(120, 40, 160)};
  for (int r = 0; r < 5; ++r) {
    double y = 9 + r * 4;
    cv.fill(box(6, y, 11, y + 3), logos[r]);
    cv.fill(box(13, y + 1, 22 - (r % 3) * 2, y + 2), rgb(40, 40, 48));
    // The thickness is divided by k because box multiplies it back, so grid lines stay one pixel
    // thick from size 32 up; at 16 they are half a pixel.
    cv.fill(box(5, y + 3, 27, y + 3.0 + 1.0 / std::max(1.0, k)), rgb(200, 200, 210));
  }
  cv.fill(box(12, 7, 12.0 + 1.0 / std::max(1.0, k), 29), rgb(200, 200, 210));
  cv.fill(segment(19 * k, 29 * k, 29 * k, 19 * k, 3.6 * k), rgb(30, 30, 34));
  cv.fill(segment(20.5 * k, 27.5 * k, 28.5 * k, 19.5 * k, 2.2 * k), rgb(250, 200, 40));
  cv.fill(polygon({{17.2 * k, 30.8 * k}, {18.6 * k, 26.6 * k}, {21.4 * k, 29.4 * k}}), rgb(240, 210, 170));
  return img;
}

bool make_folders(const std::string& path, std::string* error) {
  // Starting at 1 skips the root slash of an absolute path, and running up to size() includes the
  // last folder, which has no slash after it.
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    std::string part = path.substr(0, at);
    // A folder that already exists counts as made, so repeated runs succeed.
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      *error = part + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

RgbaImage draw_desktop_icon(const std::string& name, int size) {
  // Names are matched by position, so reordering kDesktopIcons would swap the pictures.
  if (name == kDesktopIcons[0]) return draw_icon("Marvex.ico", size);
  if (name == kDesktopIcons[1]) return listora_desktop_icon(size);
  if (name == kDesktopIcons[2]) return draw_icon("APPLICATIONICON.ico", size);
  throw std::runtime_error(name + ": no such desktop icon");
}

Bytes encode_png_rgba(const RgbaImage& img) {
  const int w = img.rgb.width, h = img.rgb.height;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = img.rgb.row(y)[x];
      std::uint8_t* o = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      // Pixels are held as 0x00RRGGBB, while the PNG format wants the bytes in the order R, G, B,
      // A.
      o[0] = static_cast<std::uint8_t>(p >> 16);
      o[1] = static_cast<std::uint8_t>(p >> 8);
      o[2] = static_cast<std::uint8_t>(p);
      o[3] = img.alpha.a[static_cast<std::size_t>(y) * img.alpha.width + x];
    }
  png_alloc_size_t bytes = 0;
  // With a null buffer libpng only reports the size needed; the second call does the writing.
  if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG not encoded: ") + image.message);
  Bytes out(bytes);
  if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rgba.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG not encoded: ") + image.message);
  out.resize(bytes);
  return out;
}

bool write_desktop_icons(const std::string& folder, const std::vector<int>& sizes, std::string* error) {
  for (int size : sizes) {
    // Sizes are checked one by one as they are reached, so {32, 600} leaves the 32-pixel icons
    // written before failing.
    if (size < 16 || size > 512) {
      *error = "icon size " + std::to_string(size) + " is outside 16..512";
      return false;
    }
    std::string dir = folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    if (!make_folders(dir, error)) return false;
    for (const char* name : kDesktopIcons)
      if (!write_file(dir + "/" + name + ".png", encode_png_rgba(draw_desktop_icon(name, size)), error)) return false;
  }
  return true;
}

}  // namespace artwork
