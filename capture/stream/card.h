// The card the stream driver shows instead of a picture: a dark backdrop
// with up to three centred lines (a headline such as "No signal", the
// entry's title, and a smaller line saying why). Drawn once per size and
// text on the caller's thread and kept.
#pragma once

#include "picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace capture::stream {

struct CardText {
  std::string headline;
  std::string title;
  std::string detail;
  bool operator==(const CardText&) const = default;
};

class Card {
 public:
  // The card at width x height through `transform` into dst (stride in
  // pixels).
  void render(const CardText& text, const PictureTransform& transform, std::uint32_t* dst, int width, int height,
              int stride);

 private:
  CardText m_text;
  int m_w = 0, m_h = 0;
  std::vector<std::uint32_t> m_pixels;
};

}  // namespace capture::stream
