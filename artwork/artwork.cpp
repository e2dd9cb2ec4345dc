// Draws every file of the manifest and encodes it.
#include "artwork.h"

#include "designs.h"
#include "gdi/bmp.h"
#include "logos.h"
#include "manifest.h"
#include "pictures.h"
#include "text.h"

#include <algorithm>
#include <map>
#include <span>
#include <stdexcept>

namespace artwork {

namespace {

// Builds every picture into a map keyed by file name, then hands the map out in manifest order.
// The designs and Pink.bmp come first, the manifest loop draws whatever is still absent, and the
// logo strip follows because it needs its own palette. Empty encoder output, an entry nothing
// draws or a name outside the manifest throws, so a caller gets the full list or none.
Bytes bmp(const platform::Surface& s, int bits = 24, std::span<const std::uint32_t> palette = {}) {
  std::string error;
  Bytes b = platform::encode_bmp(s, bits, palette, &error);
  if (b.empty()) throw std::runtime_error("bitmap not encoded: " + error);
  return b;
}

}  // namespace

std::vector<Picture> draw_all() {
  std::map<std::string, Bytes> made;
  auto put = [&](const std::string& name, Bytes b) {
    if (b.empty()) throw std::runtime_error(name + ": could not be encoded");
    made[name] = std::move(b);
  };

  // kLooks and kDesigns are walked by the same index, so both tables must keep the same order, or
  // a design's art lands under another's file names.
  for (std::size_t d = 0; d < 4; ++d) {
    DesignArt art = draw_design(kLooks[d]);
    put(kDesigns[d].panel, bmp(art.panel));
    for (int i = 0; i < 8; ++i) put(kDesigns[d].pieces[i], bmp(art.pieces[i]));
  }
  DesignArt def = draw_design(Look::Default);
  put(kDefaultDesign.panel, bmp(def.panel));
  for (int i = 0; i < 8; ++i) put(kDefaultDesign.pieces[i], bmp(def.pieces[i]));

  const Entry* pink = find_entry("Pink.bmp");
  put(pink->name, bmp(make_surface(pink->width, pink->height, kMagenta), 8));

  for (const Entry& e : kManifest) {
    std::string name = e.name;
    // Skips what the steps above have made, and Logos.bmp, which is drawn after this loop.
    if (made.count(name) || name == "Logos.bmp") continue;
    platform::Surface s;
    if (e.kind == Kind::Icon) {
      RgbaImage big = draw_icon(name, 32), small = draw_icon(name, 16);
      put(name, encode_icon({&big, &small}));
    } else if (e.kind == Kind::Cursor) {
      const HotSpot* hs = nullptr;
      for (const HotSpot& h : kHotSpots)
        if (name == h.name) hs = &h;
      if (!hs) throw std::runtime_error(name + " has no hot spot");
      put(name, encode_cursor(draw_icon(name, 32), hs->x, hs->y));
    } else if (e.bits == 32 || e.bits == 1) {
      // The bitmap twin, or its mask, of the icon or cursor of the same stem.
      std::string stem = name.substr(0, name.size() - (e.bits == 1 ? 8 : 4));
      const Entry* twin = find_entry(stem + ".ico");
      if (!twin) twin = find_entry(stem + ".cur");
      if (!twin) throw std::runtime_error(name + " has no icon or cursor");
      RgbaImage img = draw_icon(twin->name, 32);
      if (e.bits == 32) {
        put(name, encode_bmp32(img));
      } else {
        platform::Surface mask = make_surface(32, 32, 0);
        // One index walks both the mask and the alpha plane, so the icon must be 32 x 32 too.
        // Alpha 127 gives white, 128 gives black.
        for (std::size_t i = 0; i < mask.pixels.size(); ++i)
          mask.pixels[i] = img.alpha.a[i] < 128 ? 0xFFFFFF : 0x000000;
        const std::uint32_t black_white[] = {0x000000, 0xFFFFFF};
        put(name, bmp(mask, 1, black_white));
      }
    } else if (draw_picture(name, &s)) {
      put(name, bmp(s));
    } else {
      throw std::runtime_error(name + ": nothing draws it");
    }
  }

  {
    platform::Surface strip = draw_logo_strip([](platform::Surface& cell, const char* text, Colour ink, const Box& box) {
      letter(cell, text, ink, box, Lettering{"Arial", 11, true, false});
    });
    // 256 colours: clGray and 25 for each logo, chosen within the logo so
    // that its letters keep their own shades.
    for (int k = 0; k < kLogoCount; ++k) reduce_colours(strip, k * kLogoWidth, 0, kLogoWidth, kLogoHeight, 25, kGray);
    // The palette: clGray first, then the strip's colours as they appear.
    std::vector<std::uint32_t> palette{kGray};
    // Collecting colours in order of first appearance keeps the palette, and so the file's bytes,
    // the same on every call.
    for (std::uint32_t p : strip.pixels)
      if (std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p);
    put("Logos.bmp", bmp(strip, 8, palette));
  }

  std::vector<Picture> out;
  for (const Entry& e : kManifest) {
    auto it = made.find(e.name);
    out.push_back({e.name, std::move(it->second)});
    // Each entry is erased once handed out, so whatever remains after the loop was drawn under a
    // name the manifest lacks.
    made.erase(it);
  }
  if (!made.empty()) throw std::runtime_error(made.begin()->first + " is not in the manifest");
  return out;
}

}  // namespace artwork
