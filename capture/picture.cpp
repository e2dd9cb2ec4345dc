// Builds the colour transform from the picture settings (in floating point,
// once per change) and applies it per pixel in 32-bit fixed point. The pixel
// loop is plain code that the compiler vectorises; it is built once for AVX2
// and once for the baseline, chosen at load time.
#include "picture.h"

#include "driver_ops.h"

#include <algorithm>
#include <cmath>

namespace capture {

namespace {

constexpr int kShift = 12;
constexpr double kOne = 1 << kShift;

struct Affine {
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double t[3] = {0, 0, 0};

  // this = n * this (n applied after what is there)
  void then(const double n[9]) {
    double r[9], u[3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) r[i * 3 + j] = n[i * 3] * m[j] + n[i * 3 + 1] * m[3 + j] + n[i * 3 + 2] * m[6 + j];
      u[i] = n[i * 3] * t[0] + n[i * 3 + 1] * t[1] + n[i * 3 + 2] * t[2];
    }
    std::copy(r, r + 9, m);
    std::copy(u, u + 3, t);
  }
  // Gain g about level `pivot` on every channel.
  void gain(double g, double pivot) {
    for (double& v : m) v *= g;
    for (double& v : t) v = g * (v - pivot) + pivot;
  }
  void offset(double o) {
    for (double& v : t) v += o;
  }
  void channel_gains(double r, double g, double b) {
    double n[9] = {r, 0, 0, 0, g, 0, 0, 0, b};
    then(n);
  }
};

// Hue rotation and saturation in YUV (BT.601 luma weights): luma stays,
// the colour-difference plane is turned by `degrees` and scaled by `sat`.
void hue_saturation(Affine& a, double degrees, double sat) {
  const double rgb_to_yuv[9] = {0.299, 0.587, 0.114, -0.14713, -0.28886, 0.436, 0.615, -0.51499, -0.10001};
  const double yuv_to_rgb[9] = {1, 0, 1.13983, 1, -0.39465, -0.58060, 1, 2.03211, 0};
  double c = std::cos(degrees * M_PI / 180) * sat, s = std::sin(degrees * M_PI / 180) * sat;
  const double turn[9] = {1, 0, 0, 0, c, -s, 0, s, c};
  a.then(rgb_to_yuv);
  a.then(turn);
  a.then(yuv_to_rgb);
}

std::int32_t fixed(double v) {
  double q = std::round(v * kOne);
  return static_cast<std::int32_t>(std::clamp(q, -1e8, 1e8));
}

}  // namespace

PictureSettings clamp_settings(const PictureSettings& s) {
  PictureSettings c;
  c.brightness = std::clamp(s.brightness, 0, 200);
  c.contrast = std::clamp(s.contrast, 0, 200);
  c.hue = std::clamp(s.hue, -180, 180);
  c.color = std::clamp(s.color, 0, 200);
  c.temperature = s.temperature != 0 ? 1 : 0;
  c.mode = std::clamp(s.mode, 0, 2);
  return c;
}

bool PictureProperties::set(int property, std::int32_t value) {
  PictureSettings s = m_settings;
  switch (property) {
    case kPropBrightness: s.brightness = value; break;
    case kPropContrast: s.contrast = value; break;
    case kPropHue: s.hue = value; break;
    case kPropColor: s.color = value; break;
    case kPropColorTemp: s.temperature = value; break;
    case kPropMode: s.mode = value; break;
    default: return false;
  }
  m_settings = clamp_settings(s);
  m_transform = PictureTransform(m_settings);
  return true;
}

bool PictureProperties::get(int property, std::int32_t* value) const {
  if (value == nullptr) return false;
  switch (property) {
    case kPropBrightness: *value = m_settings.brightness; return true;
    case kPropContrast: *value = m_settings.contrast; return true;
    case kPropHue: *value = m_settings.hue; return true;
    case kPropColor: *value = m_settings.color; return true;
    case kPropColorTemp: *value = m_settings.temperature; return true;
    case kPropMode: *value = m_settings.mode; return true;
    default: return false;
  }
}

PictureTransform::PictureTransform(const PictureSettings& settings) {
  PictureSettings s = clamp_settings(settings);
  double mode_contrast = 1, mode_sat = 1, mode_lift = 0;
  if (s.mode == 1) {
    mode_contrast = 0.86, mode_sat = 0.8, mode_lift = 10;
  } else if (s.mode == 2) {
    mode_contrast = 1.15, mode_sat = 1.4;
  }
  Affine a;
  hue_saturation(a, s.hue, s.color / 100.0 * mode_sat);
  a.gain(s.contrast / 100.0 * mode_contrast, 128);
  a.offset((s.brightness - 100) * 1.2 + mode_lift);
  if (s.temperature == 0)
    a.channel_gains(1.04, 1.0, 0.91);
  else
    a.channel_gains(0.9, 0.98, 1.05);
  for (int i = 0; i < 9; ++i) m_m[i] = fixed(a.m[i]);
  for (int i = 0; i < 3; ++i) m_t[i] = fixed(a.t[i]) + (1 << (kShift - 1));
  for (std::uint32_t g = 0; g < 256; ++g) m_grey[g] = map(g << 16 | g << 8 | g);
}

std::uint32_t PictureTransform::map(std::uint32_t pixel) const {
  std::uint32_t out;
  apply(&pixel, &out, 1);
  return out;
}

// The pixel loop. Kept free of branches and of anything that would stop
// the vectoriser: 32-bit lanes, min/max clamps, shifts.
__attribute__((target_clones("avx2", "default"))) static void transform_pixels(
    const std::int32_t* mm, const std::int32_t* tt, const std::uint32_t* __restrict src, std::uint32_t* __restrict dst,
    std::size_t n) {
  const std::int32_t m0 = mm[0], m1 = mm[1], m2 = mm[2], m3 = mm[3], m4 = mm[4], m5 = mm[5], m6 = mm[6], m7 = mm[7],
                     m8 = mm[8], t0 = tt[0], t1 = tt[1], t2 = tt[2];
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t p = src[i];
    std::int32_t r = static_cast<std::int32_t>((p >> 16) & 0xFF);
    std::int32_t g = static_cast<std::int32_t>((p >> 8) & 0xFF);
    std::int32_t b = static_cast<std::int32_t>(p & 0xFF);
    std::int32_t ro = (m0 * r + m1 * g + m2 * b + t0) >> kShift;
    std::int32_t go = (m3 * r + m4 * g + m5 * b + t1) >> kShift;
    std::int32_t bo = (m6 * r + m7 * g + m8 * b + t2) >> kShift;
    ro = ro < 0 ? 0 : (ro > 255 ? 255 : ro);
    go = go < 0 ? 0 : (go > 255 ? 255 : go);
    bo = bo < 0 ? 0 : (bo > 255 ? 255 : bo);
    dst[i] = static_cast<std::uint32_t>(ro << 16 | go << 8 | bo);
  }
}

void PictureTransform::apply(const std::uint32_t* src, std::uint32_t* dst, std::size_t n) const {
  if (src == dst) {
    // In place: the restrict-qualified loop works on a copy one block at a time.
    std::uint32_t block[1024];
    for (std::size_t i = 0; i < n; i += 1024) {
      std::size_t k = std::min<std::size_t>(1024, n - i);
      std::copy(src + i, src + i + k, block);
      transform_pixels(m_m, m_t, block, dst + i, k);
    }
    return;
  }
  transform_pixels(m_m, m_t, src, dst, n);
}

}  // namespace capture
