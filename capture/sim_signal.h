// The simulated signal: what the tuner receives on a channel at a moment.
// A station's channel shows its test card (name, channel number, a running
// clock and its own moving element); any other channel shows snow.
//
// Cost: the static part of a card is drawn once per station and size and
// kept, and put through the picture transform once per change of the
// picture properties; a frame is a copy of that plus the small moving
// parts, drawn in already transformed colours.
#pragma once

#include "lineup.h"
#include "picture.h"
#include "text.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace capture {

class Signal {
 public:
  Signal();
  ~Signal();

  // Renders `channel` as it looks at `time_ms` (milliseconds since local
  // midnight drive the clock; the same value drives the motion) through the
  // picture transform into dst (width x height, stride in pixels).
  void render(int channel, const PictureTransform& transform, std::uint32_t* dst, int width, int height, int stride,
              std::int64_t time_ms);

 private:
  struct Card;
  Card& card(const Station& station, int width, int height);
  void render_snow(const PictureTransform& transform, std::uint32_t* dst, int width, int height, int stride,
                   std::int64_t time_ms);

  std::vector<std::unique_ptr<Card>> m_cards;  // most recently used last
  std::vector<std::uint8_t> m_noise;
};

}  // namespace capture
