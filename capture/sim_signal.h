// The simulated signal: what the tuner receives on a channel at a moment.
// A station's channel shows its test card (name, channel number, a running
// clock and its own moving element); any other channel shows snow.
//
// Cost: the static part of a card is drawn once per station and size and
// kept, and put through the picture transform once per change of the
// picture properties; a frame is a copy of that plus the small moving
// parts, drawn in already transformed colours. A frame into pixels that
// still hold the frame drawn there before copies back only what that one's
// moving parts covered.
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
  // With `kept`, the caller promises dst holds what the last render into
  // dst (the same pixels, size and stride) left there, untouched since;
  // then only the parts that frame's motion and clock drew are redrawn when
  // the card and the picture properties are the same.
  void render(int channel, const PictureTransform& transform, std::uint32_t* dst, int width, int height, int stride,
              std::int64_t time_ms, bool kept = false);
  // Forgets what was drawn into dst (something else wrote it).
  void forget(const std::uint32_t* dst);

  struct Box {
    int x0, y0, x1, y1;
  };

 private:
  struct Card;
  Card& card(const Station& station, int width, int height);
  void render_snow(const PictureTransform& transform, std::uint32_t* dst, int width, int height, int stride,
                   std::int64_t time_ms);

  std::vector<std::unique_ptr<Card>> m_cards;  // most recently used last
  std::vector<std::uint8_t> m_noise;
  // The last frames of a card drawn, by their pixels (the overlay plane's
  // two buffers take turns): which card image, and what was drawn over it.
  struct Drawn {
    const std::uint32_t* dst = nullptr;
    std::uint64_t image = 0;  // Card::image of the copy it was drawn over
    int width = 0, height = 0, stride = 0;
    std::vector<Box> boxes;
  };
  Drawn m_drawn[2];
  int m_drawn_next = 0;
  std::uint64_t m_images = 0;
};

}  // namespace capture
