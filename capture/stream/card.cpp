// Drawing the no-signal card.
#include "card.h"

#include "text.h"

#include <algorithm>

namespace capture::stream {

namespace {

// Mixes s over d channel by channel with coverage a from 0 to 255; the 127 rounds to nearest. Full
// coverage gives exactly s and zero gives d, while 255 over 0 at a = 128 gives 128. The top byte
// of the result is 0.
std::uint32_t blend(std::uint32_t d, std::uint32_t s, int a) {
  auto ch = [&](int shift) {
    int dv = (d >> shift) & 0xFF, sv = (s >> shift) & 0xFF;
    return static_cast<std::uint32_t>((sv * a + dv * (255 - a) + 127) / 255) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

// Draws `text` centred on the row `centre_y`, shrunk until it fits the width.
void draw_line(std::vector<std::uint32_t>& px, int w, int h, const std::string& text, int size, int centre_y,
               std::uint32_t colour) {
  if (text.empty() || size < 6) return;
  TextMask m = render_text(text, size);
  // Each step takes off a tenth, rounded down, so the size always falls and the loop ends at 8 at
  // the latest. A line still too wide then is cut equally at both edges by the bounds checks
  // below.
  while (m.width > w * 9 / 10 && size > 8) {
    size = size * 9 / 10;
    m = render_text(text, size);
  }
  if (m.width <= 0) return;
  int x0 = (w - m.width) / 2, y0 = centre_y - m.height / 2;
  for (int y = 0; y < m.height; ++y) {
    int ty = y0 + y;
    if (ty < 0 || ty >= h) continue;
    for (int x = 0; x < m.width; ++x) {
      int tx = x0 + x;
      int a = m.coverage[static_cast<std::size_t>(y) * m.width + x];
      if (tx < 0 || tx >= w || a == 0) continue;
      std::uint32_t& p = px[static_cast<std::size_t>(ty) * w + tx];
      p = blend(p, colour, a);
    }
  }
}

}  // namespace

void Card::render(const CardText& text, const PictureTransform& transform, std::uint32_t* dst, int width, int height,
                  int stride) {
  if (width <= 0 || height <= 0) return;
  // The kept pixels are untransformed, so a change of the picture properties needs no redraw, only
  // the pass at the end.
  if (width != m_w || height != m_h || !(text == m_text) || m_pixels.empty()) {
    m_w = width, m_h = height, m_text = text;
    m_pixels.assign(static_cast<std::size_t>(width) * height, 0);
    // A slate backdrop, lighter at the top, with a thin accent bar.
    for (int y = 0; y < height; ++y) {
      // t runs from 0 to just under 1, taking the colour from 0x263344 in the top row towards
      // 0x141D2A at the bottom.
      double t = static_cast<double>(y) / height;
      std::uint32_t c = static_cast<std::uint32_t>(0x26 - 0x12 * t) << 16 | static_cast<std::uint32_t>(0x33 - 0x16 * t) << 8 |
                        static_cast<std::uint32_t>(0x44 - 0x1A * t);
      std::fill_n(m_pixels.begin() + static_cast<long>(y) * width, width, c);
    }
    // At height 720 the bar starts at row 417 and is 6 rows thick, between the title centred on
    // row 367 and the detail on row 489.
    int bar_y = height * 58 / 100, bar_h = std::max(2, height / 120);
    for (int y = bar_y; y < std::min(height, bar_y + bar_h); ++y)
      for (int x = width / 4; x < width * 3 / 4; ++x) m_pixels[static_cast<std::size_t>(y) * width + x] = 0xE0A030;
    // The lower bounds keep tiny pictures at or above the size of 6 under which draw_line() draws
    // nothing. Height 720 gives 102, 55 and 36.
    int big = std::max(8, height / 7), mid = std::max(7, height / 13), small = std::max(6, height / 20);
    draw_line(m_pixels, width, height, text.headline, big, height * 38 / 100, 0xF4F6F8);
    draw_line(m_pixels, width, height, text.title, mid, height * 51 / 100, 0xC9D6E6);
    draw_line(m_pixels, width, height, text.detail, small, height * 68 / 100, 0x8FA0B4);
  }
  // Row by row, because the kept card is packed at width while dst advances by stride.
  for (int y = 0; y < height; ++y)
    transform.apply(m_pixels.data() + static_cast<std::size_t>(y) * width, dst + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(width));
}

}  // namespace capture::stream
