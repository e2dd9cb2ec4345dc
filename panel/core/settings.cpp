// The panel's settings keys: read and write sequences of the settings file.
#include "settings.h"

namespace marvex {

// Moves values between the panel's structs and the TV section, one key per call, so the statement
// order here is the order of file access. Per-slot keys get their names from slot_key, and reader
// and writer must use the same name stems to find each other's values. Numbers that end up in a
// byte pass through read_limited first. fit_buffer stands apart and touches no settings.
std::string slot_key(std::string_view name, int slot) {
  std::string key(name);
  key += std::to_string(slot);
  return key;
}

std::int32_t read_limited(Settings& settings, std::string_view key, std::int32_t default_value,
                          std::int32_t low, std::int32_t high, const ErrorReport& report) {
  std::int32_t value = settings.read_integer(kSectionTV, key, default_value);
  if (value >= low && value <= high) return value;
  // An empty report function is allowed: the message is skipped and the default is still returned.
  if (report) {
    report(std::string(key) + "=" + std::to_string(value) + " in " + kSettingsFile + " lies outside " +
           std::to_string(low) + ".." + std::to_string(high) + "; " + std::to_string(default_value) +
           " is used instead.");
  }
  return default_value;
}

StartupSettings read_startup_settings(Settings& settings, const ErrorReport& report) {
  StartupSettings s;
  s.panel_top = settings.read_integer(kSectionTV, "PanelTop", 0);
  s.panel_left = settings.read_integer(kSectionTV, "PanelLeft", 0);
  std::int32_t slot = settings.read_integer(kSectionTV, "CurChannel", 0);
  // Falls back silently instead of using read_limited, because a missing key reads as 0 and would
  // be reported. 0 and 201 both give slot 1.
  s.current_slot = slot >= 1 && slot <= 200 ? slot : 1;
  s.run = settings.read_string(kSectionTV, "Run", "");
  s.ttx = settings.read_string(kSectionTV, "TTX", "");
  s.height = settings.read_integer(kSectionTV, "Height", 240);
  s.width = settings.read_integer(kSectionTV, "Width", 320);
  s.special_mode = settings.read_integer(kSectionTV, "SpecialMode", 0);
  // The limits are checked on the full 32-bit value before the cast; a stored 257 would otherwise
  // wrap to design 1.
  s.design = static_cast<std::uint8_t>(read_limited(settings, "Design", 0, 0, 255, report));
  return s;
}

StationValues read_station_values(Settings& settings, int slot, const ErrorReport& report) {
  StationValues v;
  v.volume = settings.read_integer(kSectionTV, slot_key("Volume", slot), 0);
  v.brightness = settings.read_integer(kSectionTV, slot_key("Brightness", slot), 0);
  v.contrast = settings.read_integer(kSectionTV, slot_key("Contrast", slot), 0);
  v.color_temp = static_cast<std::uint8_t>(read_limited(settings, slot_key("ColorTemp", slot), 0, 0, 255, report));
  v.color = settings.read_integer(kSectionTV, slot_key("Color", slot), 0);
  return v;
}

void write_station_settings(Settings& settings, int slot, std::string_view name, const StationValues& values) {
  settings.write_string(kSectionTV, slot_key("Station", slot), name);
  settings.write_integer(kSectionTV, slot_key("Volume", slot), values.volume);
  settings.write_integer(kSectionTV, slot_key("Brightness", slot), values.brightness);
  settings.write_integer(kSectionTV, slot_key("Contrast", slot), values.contrast);
  settings.write_integer(kSectionTV, slot_key("ColorTemp", slot), values.color_temp);
  settings.write_integer(kSectionTV, slot_key("Color", slot), values.color);
}

// CurrentVolume is written here, but read_startup_settings does not read it back.
void write_shutdown_settings(Settings& settings, const ShutdownSettings& values) {
  settings.write_integer(kSectionTV, "PanelTop", values.panel_top);
  settings.write_integer(kSectionTV, "PanelLeft", values.panel_left);
  settings.write_integer(kSectionTV, "SpecialMode", values.special_mode);
  settings.write_integer(kSectionTV, "Design", values.design);
  settings.write_integer(kSectionTV, "CurChannel", values.current_slot);
  settings.write_integer(kSectionTV, "CurrentVolume", values.current_volume);
}

std::string fit_buffer(std::string text, std::size_t buffer) {
  // Without this test, buffer - 1 would wrap to the largest size and the text would come back
  // uncut.
  if (buffer == 0) return {};
  std::size_t limit = buffer - 1;
  if (text.size() <= limit) return text;
  // Step back over continuation bytes so no character is cut in half.
  while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) --limit;
  // The limit now stands on the first byte of the character that does not fit. With buffer 4, "ab"
  // plus a two-byte character starts at limit 3, steps back to 2 and leaves "ab".
  text.resize(limit);
  return text;
}

}  // namespace marvex
