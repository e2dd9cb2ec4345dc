// The simulated signal: each station shows its own moving card, empty
// channels show snow, a new channel shows from the next frame, and any frame
// size or stride is drawn inside its bounds.
#include "driver.h"
#include "lineup.h"
#include "sim_signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Frames are drawn into plain pixel vectors and judged there, so no window or stored image is
// needed. Where exact pixels can be predicted, two renders are compared for equality; elsewhere
// share_differing and roughness reduce the pixels to a number held against a threshold. Two tests
// go through the shared Driver instance and tune it themselves before rendering, so the channel an
// earlier test left does not matter.
constexpr int W = 320, H = 240;
constexpr std::int64_t kNoon = 12 * 3600 * 1000;

// The stride equals W, so rows are packed and whole frames can be compared with ==.
std::vector<std::uint32_t> frame(capture::Signal& s, int channel, std::int64_t t) {
  std::vector<std::uint32_t> f(W * H);
  s.render(channel, capture::PictureTransform{}, f.data(), W, H, W, t);
  return f;
}

// Both frames must be the same size: the loop is bounded by a alone and indexes b unchecked.
double share_differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  long n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return static_cast<double>(n) / a.size();
}

// Mean absolute difference between horizontal neighbours: high for snow.
double roughness(const std::vector<std::uint32_t>& f) {
  // Only the lowest byte of each pixel counts. It is cast to int before subtracting, as an
  // unsigned 10 - 20 would wrap. Each row has W - 1 = 319 neighbour pairs, hence the divisor.
  double sum = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 1; x < W; ++x) sum += std::abs(static_cast<int>(f[y * W + x] & 0xFF) - static_cast<int>(f[y * W + x - 1] & 0xFF));
  return sum / (H * (W - 1));
}

}  // namespace

TEST(Signal, EveryStationHasItsOwnPictureAndEmptyChannelsShowSnow) {
  capture::Signal s;
  std::vector<std::vector<std::uint32_t>> cards;
  // Cards are stored in lineup order, so cards[i] belongs to lineup()[i] in the failure text
  // below.
  for (const capture::Station& st : capture::lineup()) cards.push_back(frame(s, st.channel, kNoon));
  for (std::size_t i = 0; i < cards.size(); ++i)
    for (std::size_t j = i + 1; j < cards.size(); ++j)
      EXPECT_GT(share_differing(cards[i], cards[j]), 0.3) << capture::lineup()[i].name << " vs " << capture::lineup()[j].name;

  for (int empty : {0, 2, 125, 126, 65533}) {
    // Guards the premise: if a station is ever put on one of these channels, the test stops here
    // rather than at a puzzling roughness value.
    ASSERT_EQ(capture::station_on(empty), nullptr);
    auto snow = frame(s, empty, kNoon);
    EXPECT_GT(roughness(snow), 30) << "channel " << empty;
    for (const auto& card : cards) EXPECT_LT(roughness(card), 15);
  }
}

TEST(Signal, CardsMoveAndTheirClockRunsWhileSnowFlickers) {
  capture::Signal s;
  for (const capture::Station& st : capture::lineup()) {
    auto a = frame(s, st.channel, kNoon), b = frame(s, st.channel, kNoon + 1000);
    double d = share_differing(a, b);
    // Of 76,800 pixels, at least 77 must change within the second, but fewer than 19,200.
    EXPECT_GT(d, 0.001) << st.name << " does not move";
    EXPECT_LT(d, 0.25) << st.name << " is not a steady card";
    // The same moment renders the same picture: the signal is deterministic.
    EXPECT_EQ(frame(s, st.channel, kNoon), a) << st.name;
  }
  EXPECT_GT(share_differing(frame(s, 0, kNoon), frame(s, 0, kNoon + 40)), 0.9);
}

TEST(Signal, NewChannelShowsFromTheNextFrame) {
  capture::Driver& d = capture::Driver::instance();
  // A separate Signal shares no state with the driver's, so a picture left over from the previous
  // channel would show as a difference.
  capture::Signal reference;
  std::vector<std::uint32_t> f(W * H);
  for (int ch : {1, 3, 0, 57, 8}) {
    d.set_channel(0, static_cast<std::uint16_t>(ch));
    d.render(f.data(), W, H, W, kNoon);
    std::vector<std::uint32_t> want(W * H);
    reference.render(ch, capture::PictureTransform(d.picture()), want.data(), W, H, W, kNoon);
    EXPECT_EQ(f, want) << "channel " << ch;
  }
}

TEST(Signal, OversizedFramesStayBlackInsteadOfAllocatingACard) {
  capture::Driver& d = capture::Driver::instance();
  d.set_channel(0, 1);
  int w = capture::Driver::kMaxFrameSide + 1;
  // The non-zero fill proves that the driver wrote the black itself. Two rows keep the buffer
  // small although the width is one past the limit.
  std::vector<std::uint32_t> f(static_cast<std::size_t>(w) * 2, 0x123456);
  d.render(f.data(), w, 2, w, kNoon);
  EXPECT_EQ(std::count(f.begin(), f.end(), 0u), static_cast<long>(f.size()));
}

TEST(Signal, AnySizeAndStrideStaysInsideTheFrame) {
  capture::Signal s;
  constexpr std::uint32_t kSentinel = 0xDEADBEEF;
  struct Size {
    int w, h;
  } sizes[] = {{1, 1}, {2, 3}, {7, 5}, {31, 17}, {160, 120}, {641, 479}, {5000, 3}};
  for (const Size& z : sizes) {
    int stride = z.w + 3;
    for (int ch : {1, 8, 33, 42, 0}) {
      // Three spare pixels end each row and one more follows the last. A 2x3 frame has stride 5
      // and 16 pixels: columns 2 to 4 and index 15 must keep the sentinel.
      std::vector<std::uint32_t> buf(static_cast<std::size_t>(stride) * z.h + 1, kSentinel);
      s.render(ch, capture::PictureTransform{}, buf.data(), z.w, z.h, stride, kNoon);
      for (int y = 0; y < z.h; ++y)
        for (int x = z.w; x < stride; ++x)
          ASSERT_EQ(buf[static_cast<std::size_t>(y) * stride + x], kSentinel) << z.w << "x" << z.h << " ch " << ch;
      ASSERT_EQ(buf.back(), kSentinel);
      // Shows that something was drawn; otherwise an untouched buffer would pass.
      ASSERT_NE(buf[0], kSentinel);
    }
  }
}

// Frames drawn by turns into two buffers, each drawn again over what it
// held two frames before (as into the overlay plane), are the frames drawn
// afresh: whatever moved, the clock, a new card, new picture properties.
TEST(Signal, AFrameDrawnAgainOverTheOneBeforeIsTheFrameDrawnAfresh) {
  constexpr int stride = W + 5;
  capture::PictureSettings warm;
  warm.brightness = 130, warm.hue = 20, warm.temperature = 3;
  struct Step {
    int channel;
    std::int64_t t;
    bool warm;
  };
  std::vector<Step> steps;
  // Eleven steps per station is odd, so successive stations start on alternate buffers. The times
  // also cross a second (999 to 1040) and a minute (1080 to 61000).
  for (const capture::Station& st : capture::lineup())
    for (std::int64_t t : {0, 40, 80, 120, 160, 999, 1040, 1080, 61000, 61040, 61080})
      steps.push_back({st.channel, kNoon + t, false});
  // A new channel, snow between cards, other picture properties, and back.
  const Step changes[] = {{1, kNoon, false}, {1, kNoon + 40, false}, {3, kNoon + 80, false}, {3, kNoon + 120, false},
                          {0, kNoon + 160, false}, {3, kNoon + 200, false}, {3, kNoon + 240, true},
                          {3, kNoon + 280, true}, {3, kNoon + 320, false}, {3, kNoon + 360, false},
                          {8, kNoon + 400, false}, {1, kNoon + 440, false}};
  steps.insert(steps.end(), std::begin(changes), std::end(changes));

  capture::Signal s, fresh;
  std::vector<std::uint32_t> buffers[2] = {std::vector<std::uint32_t>(stride * H, 0),
                                           std::vector<std::uint32_t>(stride * H, 0)};
  // The last argument of render stays false until the buffer holds a frame that s drew; the
  // initial zeros are not one.
  bool drawn[2] = {false, false};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& st = steps[i];
    const capture::PictureTransform tf = st.warm ? capture::PictureTransform(warm) : capture::PictureTransform{};
    // Each step lands on the frame from two steps earlier: the snow at +160 covers channel 3 from
    // +80, and the first warm frame at +240 covers that snow.
    std::vector<std::uint32_t>& buf = buffers[i % 2];
    s.render(st.channel, tf, buf.data(), W, H, stride, st.t, drawn[i % 2]);
    drawn[i % 2] = true;
    std::vector<std::uint32_t> want(W * H);
    fresh.render(st.channel, tf, want.data(), W, H, W, st.t);
    int wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) wrong += buf[static_cast<std::size_t>(y) * stride + x] != want[y * W + x];
    // Stops at the first mismatch, since later steps draw over this buffer and would only repeat
    // the error.
    ASSERT_EQ(wrong, 0) << "step " << i << ": channel " << st.channel << " at +" << st.t - kNoon << " ms";
  }
}
