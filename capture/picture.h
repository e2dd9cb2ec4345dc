// Picture properties as a television applies them, folded into one affine
// colour transform (3x3 matrix plus offset, fixed point) that is applied to
// every pixel in a single pass.
//
// Ranges (values outside are clamped, never rejected):
//   brightness 0..200, 100 neutral: black level, -120..+120 steps of 255
//   contrast   0..200, 100 neutral: gain about mid-grey, 0 is flat grey
//   hue     -180..180 degrees, 0 neutral: turns colours round the grey axis
//   color      0..200, 100 neutral: saturation, 0 is black and white
//   temperature 0 warm (whites lean to red), any other value cold (to blue)
//   mode       0 normal, 1 cinema (softer: lower contrast, lifted blacks,
//              calmer colour), 2 vivid (punchier contrast and colour)
#pragma once

#include "driver_ops.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace capture {

struct PictureSettings {
  int brightness = 100;
  int contrast = 100;
  int hue = 0;
  int color = 100;
  int temperature = 0;
  int mode = 0;
};

// The settings brought into their ranges.
PictureSettings clamp_settings(const PictureSettings& s);

class PictureTransform {
 public:
  explicit PictureTransform(const PictureSettings& settings = {});

  // dst[i] = transform(src[i]) for n pixels 0x00RRGGBB; src may equal dst.
  void apply(const std::uint32_t* src, std::uint32_t* dst, std::size_t n) const;
  // One pixel, exactly as apply() maps it.
  std::uint32_t map(std::uint32_t pixel) const;
  // The transformed colour of each grey level 0..255 (snow).
  const std::uint32_t* grey_table() const { return m_grey; }
  // True when both map every pixel alike.
  bool same_as(const PictureTransform& o) const {
    return std::equal(m_m, m_m + 9, o.m_m) && std::equal(m_t, m_t + 3, o.m_t);
  }

 private:
  std::int32_t m_m[9];  // row-major, Q12
  std::int32_t m_t[3];  // offsets, Q12, rounding included
  std::uint32_t m_grey[256];
};

// A driver's picture: its settings and the transform made from them, kept
// in step. Both drivers answer their property calls from it.
class PictureProperties {
 public:
  // One property by its driver number (kProp* in driver_ops.h): set clamps
  // the settings and remakes the transform; get answers the clamped value.
  // False for an unknown number or a null value (nothing changes).
  bool set(int property, std::int32_t value);
  bool get(int property, std::int32_t* value) const;

  const PictureSettings& settings() const { return m_settings; }
  const PictureTransform& transform() const { return m_transform; }

 private:
  PictureSettings m_settings;
  PictureTransform m_transform{m_settings};
};

// A driver whose picture properties are kept in one PictureProperties:
// both drivers answer their property calls the same way.
class PictureDriver : public DriverOps {
 public:
  bool set_property(int device, int property, std::int32_t value) final {
    return device == 0 && m_picture.set(property, value);
  }
  bool get_property(int device, int property, std::int32_t* value) const final {
    return device == 0 && m_picture.get(property, value);
  }

 protected:
  PictureProperties m_picture;
};

}  // namespace capture
