// Lettering for the artwork, through the platform's GDI text: a line of
// text drawn into a surface, centred in a box, made narrower (then
// smaller) until it fits.
#pragma once

#include "canvas.h"
#include "layout.h"

namespace artwork {

struct Lettering {
  const char* face = "Arial";
  int height = 10;  // character height in pixels
  bool bold = true;
  bool italic = false;
};

// Draws `text` in `ink` centred in `box` of `s`, over what is there.
// Returns the width the text took, or -1 when the platform drew nothing.
int letter(platform::Surface& s, const char* text, Colour ink, const Box& box, const Lettering& style);

}  // namespace artwork
