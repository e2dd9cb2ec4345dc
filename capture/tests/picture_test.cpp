// Picture properties seen on pixels: brightness lightens, contrast spreads,
// hue turns a colour, colour 0 takes the colour out, warm and cold lean to
// red and blue, the modes soften or sharpen; and the frames the driver
// renders carry them.
#include "driver.h"
#include "picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using capture::PictureSettings;
using capture::PictureTransform;

namespace {

int R(std::uint32_t p) { return (p >> 16) & 0xFF; }
int G(std::uint32_t p) { return (p >> 8) & 0xFF; }
int B(std::uint32_t p) { return p & 0xFF; }
int luma(std::uint32_t p) { return (R(p) * 299 + G(p) * 587 + B(p) * 114) / 1000; }
int chroma(std::uint32_t p) { return std::max({R(p), G(p), B(p)}) - std::min({R(p), G(p), B(p)}); }

std::uint32_t through(PictureSettings s, std::uint32_t pixel) { return PictureTransform(s).map(pixel); }

PictureSettings with(int PictureSettings::*field, int value) {
  PictureSettings s;
  s.*field = value;
  return s;
}

}  // namespace

TEST(PictureProperties, BrightnessLightensAGreyPatchStepByStep) {
  int last = -1;
  for (int b : {0, 50, 100, 150, 200}) {
    int l = luma(through(with(&PictureSettings::brightness, b), 0x808080));
    EXPECT_GT(l, last) << "brightness " << b;
    last = l;
  }
  EXPECT_LT(luma(through(with(&PictureSettings::brightness, 0), 0x808080)), 40);
  EXPECT_GT(luma(through(with(&PictureSettings::brightness, 200), 0x808080)), 220);
}

TEST(PictureProperties, ContrastSpreadsDarkAndLightAndZeroFlattens) {
  auto spread = [](int contrast) {
    PictureSettings s = with(&PictureSettings::contrast, contrast);
    return luma(through(s, 0xC0C0C0)) - luma(through(s, 0x404040));
  };
  EXPECT_EQ(spread(0), 0);
  EXPECT_LT(spread(50), spread(100));
  EXPECT_LT(spread(100), spread(180));
}

TEST(PictureProperties, HueTurnsAKnownColourBothWays) {
  auto dominant = [](std::uint32_t p) { return R(p) >= G(p) && R(p) >= B(p) ? 'r' : G(p) >= B(p) ? 'g' : 'b'; };
  const std::uint32_t red = 0xC02020;
  EXPECT_EQ(dominant(through(with(&PictureSettings::hue, 0), red)), 'r');
  char plus = dominant(through(with(&PictureSettings::hue, 120), red));
  char minus = dominant(through(with(&PictureSettings::hue, -120), red));
  EXPECT_NE(plus, 'r');
  EXPECT_NE(minus, 'r');
  EXPECT_NE(plus, minus) << "opposite steps turn red towards green and towards blue";
  std::uint32_t opposite = through(with(&PictureSettings::hue, 180), red);
  EXPECT_LT(R(opposite), G(opposite));
  EXPECT_LT(R(opposite), B(opposite));
  // A small step already changes the colour, and luma stays about the same.
  std::uint32_t step = through(with(&PictureSettings::hue, 20), red);
  EXPECT_NE(step, through(PictureSettings{}, red));
  EXPECT_NEAR(luma(step), luma(through(PictureSettings{}, red)), 12);
}

TEST(PictureProperties, ColourZeroLeavesOnlyLightness) {
  // Every colour becomes the grey of its own lightness (tinted alike by the
  // colour temperature), so equal-luma colours look the same.
  for (int temperature : {0, 1}) {
    PictureSettings s;
    s.color = 0;
    s.temperature = temperature;
    for (std::uint32_t c : {0xC02020u, 0x20C020u, 0x2020C0u, 0xE0C040u, 0x808080u}) {
      int y = luma(c);
      std::uint32_t grey = static_cast<std::uint32_t>(y << 16 | y << 8 | y);
      std::uint32_t a = through(s, c), b = through(s, grey);
      EXPECT_NEAR(R(a), R(b), 2) << std::hex << c;
      EXPECT_NEAR(G(a), G(b), 2) << std::hex << c;
      EXPECT_NEAR(B(a), B(b), 2) << std::hex << c;
    }
  }
  EXPECT_GT(chroma(through(with(&PictureSettings::color, 200), 0xA06050)),
            chroma(through(with(&PictureSettings::color, 100), 0xA06050)));
}

TEST(PictureProperties, WarmLeansRedAndColdLeansBlue) {
  std::uint32_t warm = through(with(&PictureSettings::temperature, 0), 0xC0C0C0);
  std::uint32_t cold = through(with(&PictureSettings::temperature, 1), 0xC0C0C0);
  EXPECT_GT(R(warm), B(warm));
  EXPECT_GT(B(cold), R(cold));
  EXPECT_GT(R(warm), R(cold));
  EXPECT_GT(B(cold), B(warm));
}

TEST(PictureProperties, CinemaSoftensAndVividSharpens) {
  auto spread = [](int mode) {
    PictureSettings s = with(&PictureSettings::mode, mode);
    return luma(through(s, 0xE0E0E0)) - luma(through(s, 0x202020));
  };
  auto colourfulness = [](int mode) { return chroma(through(with(&PictureSettings::mode, mode), 0x6080B0)); };
  EXPECT_LT(spread(1), spread(0));
  EXPECT_GT(spread(2), spread(0));
  EXPECT_LT(colourfulness(1), colourfulness(0));
  EXPECT_GT(colourfulness(2), colourfulness(0));
  // Cinema lifts the blacks.
  EXPECT_GT(luma(through(with(&PictureSettings::mode, 1), 0x000000)), luma(through(PictureSettings{}, 0x000000)));
}

TEST(PictureProperties, BulkApplyMatchesSinglePixelsInPlaceAndOut) {
  // The vectorised loop and the one-pixel path agree on every pixel, also
  // for a length that leaves a tail and when transforming in place.
  PictureSettings s;
  s.brightness = 137, s.contrast = 163, s.hue = -77, s.color = 181, s.temperature = 1, s.mode = 2;
  PictureTransform t(s);
  std::vector<std::uint32_t> src(4099);
  std::uint32_t x = 12345;
  for (auto& p : src) {
    x = x * 1103515245u + 12345u;
    p = x >> 8;
  }
  std::vector<std::uint32_t> out(src.size()), in_place = src;
  t.apply(src.data(), out.data(), src.size());
  t.apply(in_place.data(), in_place.data(), in_place.size());
  for (std::size_t i = 0; i < src.size(); ++i) {
    ASSERT_EQ(out[i], t.map(src[i])) << i;
    ASSERT_EQ(in_place[i], out[i]) << i;
    ASSERT_EQ(out[i] >> 24, 0u);
  }
}

TEST(DriverPicture, RenderedFramesCarryTheProperties) {
  // The grey step wedge along the bottom of channel 1's card: with more
  // brightness every step is lighter; with colour 0 the bars lose colour.
  capture::Driver& d = capture::Driver::instance();
  constexpr int W = 320, H = 240;
  std::vector<std::uint32_t> normal(W * H), bright(W * H), grey(W * H);
  d.set_channel(0, 1);
  d.set_property(0, capture::kPropBrightness, 100);
  d.set_property(0, capture::kPropColor, 100);
  d.render(normal.data(), W, H, W, 1000);
  d.set_property(0, capture::kPropBrightness, 160);
  d.render(bright.data(), W, H, W, 1000);
  d.set_property(0, capture::kPropBrightness, 100);
  d.set_property(0, capture::kPropColor, 0);
  d.render(grey.data(), W, H, W, 1000);
  d.set_property(0, capture::kPropColor, 100);

  int y = H - 4;
  for (int step = 1; step < 10; ++step) {
    int x = W * step / 11 + W / 22;
    EXPECT_GT(luma(bright[y * W + x]), luma(normal[y * W + x])) << "step " << step;
  }
  // Warm greys keep red >= green >= blue; the coloured card breaks that order
  // on its green, cyan and blue parts.
  auto out_of_order = [](const std::vector<std::uint32_t>& f) {
    return std::count_if(f.begin(), f.end(), [](std::uint32_t p) { return B(p) > G(p) + 1 || G(p) > R(p) + 1; });
  };
  EXPECT_EQ(out_of_order(grey), 0);
  EXPECT_GT(out_of_order(normal), W * H / 10);
}
