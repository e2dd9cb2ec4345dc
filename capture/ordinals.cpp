// The 32-bit driver libraries (atidrv32.so and stream32.so, named by the
// settings key Driver32): the library's driver operations as ordinal
// exports telvana_ordinal_<N>.
//
// Every argument occupies one 32-bit slot (16-bit values in its low half),
// except the scan callback, which needs a pointer-sized slot here. Set
// operations return 0 when done and 0xFFFFFFFF when refused (a device other
// than 0, an unknown property).
//   10 XDVAGETPROPERTY(dev, prop) -> value (0 when refused)
//   11 XDVASETPROPERTY(dev, prop, value)
//   13 XDVATUNECHANNELS(dev) -> highest channel << 16 | mode
//   14 XDVATUNESCAN(dev, callback)
//   15 XDVATUNESETCHANNEL(dev, channel)
//   16 XDVATUNESETCABLE(dev, mode)
//   20 XDVAAUDIOSETVOLUME(dev, volume)
//   23 XDVAAUDIOSETSWITCH(dev, value)
//   30 start -> 1 when the driver runs;  31 end -> 0
#include "driver_ops.h"
#include "export.h"
#include "library.h"
#include "video_window.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kRefused = 0xFFFFFFFFu;

int dev16(std::uint32_t slot) { return static_cast<int>(slot & 0xFFFF); }
std::uint16_t low16(std::uint32_t slot) { return static_cast<std::uint16_t>(slot & 0xFFFF); }
std::uint32_t done(bool ok) { return ok ? 0 : kRefused; }

}  // namespace

CAPTURE_EXPORT std::uint32_t telvana_ordinal_10(std::uint32_t dev, std::uint32_t prop) {
  std::int32_t value = 0;
  if (!capture::library_driver().get_property(dev16(dev), low16(prop), &value)) return 0;
  return static_cast<std::uint32_t>(value);
}

CAPTURE_EXPORT std::uint32_t telvana_ordinal_11(std::uint32_t dev, std::uint32_t prop, std::uint32_t value) {
  return done(capture::library_driver().set_property(dev16(dev), low16(prop), static_cast<std::int32_t>(value)));
}

CAPTURE_EXPORT std::uint32_t telvana_ordinal_13(std::uint32_t dev) {
  std::uint32_t value = 0;
  return capture::library_driver().channels(dev16(dev), &value) ? value : 0;
}

CAPTURE_EXPORT std::uint32_t telvana_ordinal_14(std::uint32_t dev, std::uintptr_t callback) {
  return done(capture::library_driver().scan(dev16(dev), reinterpret_cast<capture::ScanCallback>(callback)));
}

CAPTURE_EXPORT std::uint32_t telvana_ordinal_15(std::uint32_t dev, std::uint32_t channel) {
  bool ok = capture::library_driver().set_channel(dev16(dev), low16(channel));
  if (ok) capture::show_new_picture();
  return done(ok);
}

CAPTURE_EXPORT std::uint32_t telvana_ordinal_16(std::uint32_t dev, std::uint32_t mode) {
  bool ok = capture::library_driver().set_cable(dev16(dev), low16(mode));
  if (ok) capture::show_new_picture();
  return done(ok);
}

CAPTURE_EXPORT std::uint32_t telvana_ordinal_20(std::uint32_t dev, std::uint32_t volume) {
  return done(capture::library_driver().set_volume(dev16(dev), low16(volume)));
}

CAPTURE_EXPORT std::uint32_t telvana_ordinal_23(std::uint32_t dev, std::uint32_t value) {
  return done(capture::library_driver().set_audio_switch(dev16(dev), low16(value)));
}

CAPTURE_EXPORT std::uint32_t telvana_ordinal_30() { return capture::library_driver().start() ? 1 : 0; }

CAPTURE_EXPORT std::uint32_t telvana_ordinal_31() {
  capture::library_driver().stop();
  return 0;
}

CAPTURE_EXPORT int DVAInitDll() { return capture::init_library() ? 1 : 0; }
