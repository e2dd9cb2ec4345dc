// Text for the test cards: a line of UTF-8 rendered once into an 8-bit
// coverage mask, to be blended onto frames in any colour.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace capture {

struct TextMask {
  int width = 0;
  int height = 0;    // line height: ascent + descent
  int baseline = 0;  // from the top
  std::vector<std::uint8_t> coverage;  // width * height, 0..255
};

// Renders `text` at a pixel size (the em height) in a bold sans face. An
// empty mask when no font can be had: the card then has no text.
TextMask render_text(std::string_view text, int pixel_size);

}  // namespace capture
