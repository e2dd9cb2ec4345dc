// Draws every file of the manifest and encodes it.
#include "artwork.h"

#include "designs.h"
#include "logos.h"
#include "manifest.h"
#include "pictures.h"

#include <map>
#include <stdexcept>

namespace artwork {

std::vector<Picture> draw_all() {
  std::map<std::string, Bytes> made;
  auto put = [&](const std::string& name, Bytes b) {
    if (b.empty()) throw std::runtime_error(name + ": could not be encoded");
    made[name] = std::move(b);
  };

  for (std::size_t d = 0; d < 4; ++d) {
    DesignArt art = draw_design(kLooks[d]);
    put(kDesigns[d].panel, encode_bmp24(art.panel));
    for (int i = 0; i < 8; ++i) put(kDesigns[d].pieces[i], encode_bmp24(art.pieces[i]));
  }
  DesignArt def = draw_design(Look::Default);
  put(kDefaultDesign.panel, encode_bmp24(def.panel));
  for (int i = 0; i < 8; ++i) put(kDefaultDesign.pieces[i], encode_bmp24(def.pieces[i]));

  const Entry* pink = find_entry("Pink.bmp");
  put(pink->name, encode_bmp8(make_surface(pink->width, pink->height, kMagenta)));

  for (const Entry& e : kManifest) {
    std::string name = e.name;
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
    } else if (e.bits == 32) {
      // The bitmap twin of an icon or cursor of the same stem.
      std::string stem = name.substr(0, name.size() - 4);
      const Entry* twin = find_entry(stem + ".ico");
      if (!twin) twin = find_entry(stem + ".cur");
      if (!twin) throw std::runtime_error(name + " has no icon or cursor");
      put(name, encode_bmp32(draw_icon(twin->name, 32)));
    } else if (draw_picture(name, &s)) {
      put(name, encode_bmp24(s));
    } else {
      throw std::runtime_error(name + ": nothing draws it");
    }
  }

  {
    platform::Surface strip = reduce_colours(draw_logo_strip(nullptr), 256, kGray);
    Colour gray = kGray;
    put("Logos.bmp", encode_bmp8(strip, &gray));
  }

  std::vector<Picture> out;
  for (const Entry& e : kManifest) {
    auto it = made.find(e.name);
    out.push_back({e.name, std::move(it->second)});
    made.erase(it);
  }
  if (!made.empty()) throw std::runtime_error(made.begin()->first + " is not in the manifest");
  return out;
}

}  // namespace artwork
