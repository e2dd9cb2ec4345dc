// The panel's side of the settings file .\MARVEX.INI: which keys it reads
// and writes, in which order, with which defaults and limits.
//
// Every access goes through a Settings object, one key per call: the
// program's object reads and writes the file itself (through the form
// library's settings-file class), tests pass one that records the calls.
// A write the system refuses throws from the Settings object and stops the
// operation at that key, so the keys written before it stay written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace marvex {

inline constexpr const char* kSettingsFile = ".\\MARVEX.INI";
inline constexpr const char* kSectionTV = "TV";
inline constexpr const char* kSectionExternal = "ExternalPrg";

// One key at a time. read_integer follows the panel's integer rule: "0x"
// or "0X" before more text means hexadecimal, otherwise a decimal integer
// (or "$" hexadecimal); a missing key or a text that is no integer gives
// the default.
class Settings {
 public:
  virtual ~Settings() = default;
  virtual std::string read_string(std::string_view section, std::string_view key,
                                  std::string_view default_value) = 0;
  virtual std::int32_t read_integer(std::string_view section, std::string_view key,
                                    std::int32_t default_value) = 0;
  virtual void write_string(std::string_view section, std::string_view key, std::string_view value) = 0;
  virtual void write_integer(std::string_view section, std::string_view key, std::int32_t value) = 0;
};

// Shows one error message to the user; reading goes on afterwards.
using ErrorReport = std::function<void(const std::string& message)>;

// A per-slot key: the name followed by the slot in decimal ("Station105").
std::string slot_key(std::string_view name, int slot);

// Reads an integer key that must lie in low..high. A stored value outside
// is reported (naming key, value and limits) and the default is used.
std::int32_t read_limited(Settings& settings, std::string_view key, std::int32_t default_value,
                          std::int32_t low, std::int32_t high, const ErrorReport& report);

// What the start-up reads before it launches the video client, in this
// order: PanelTop, PanelLeft, CurChannel, Run, TTX, Height, Width,
// SpecialMode, Design.
struct StartupSettings {
  int panel_top = 0;
  int panel_left = 0;
  // The slot to start on, 1..200. A CurChannel that is missing, 0 or
  // outside 1..200 starts on slot 1, so the video client always gets a
  // channel it accepts.
  int current_slot = 1;
  std::string run;  // the video client's program, at most 143 characters
  std::string ttx;  // the teletext program, at most 127 characters
  int height = 240;
  int width = 320;
  int special_mode = 0;
  std::uint8_t design = 0;  // 0..255; a stored value outside is reported and 0 used
};
StartupSettings read_startup_settings(Settings& settings, const ErrorReport& report);

// A station's picture and sound values, read when the slot becomes current
// in this order: Volume, Brightness, Contrast, ColorTemp, Color (default 0
// each). The sliders clamp the others; ColorTemp must lie in 0..255 and a
// stored value outside is reported and 0 used.
struct StationValues {
  int volume = 0;
  int brightness = 0;
  int contrast = 0;
  std::uint8_t color_temp = 0;
  int color = 0;
};
StationValues read_station_values(Settings& settings, int slot, const ErrorReport& report);

// Save Settings: Station, Volume, Brightness, Contrast, ColorTemp, Color
// of the slot, in this order. Image<slot> is never written.
void write_station_settings(Settings& settings, int slot, std::string_view name, const StationValues& values);

// What the panel writes at close, in this order: PanelTop, PanelLeft,
// SpecialMode, Design, CurChannel, CurrentVolume.
struct ShutdownSettings {
  int panel_top = 0;
  int panel_left = 0;
  int special_mode = 0;
  std::uint8_t design = 0;
  int current_slot = 0;
  int current_volume = 0;
};
void write_shutdown_settings(Settings& settings, const ShutdownSettings& values);

// Cuts a string handed to the shell to what a fixed buffer of `buffer`
// characters holds (buffer - 1 bytes), never inside a UTF-8 character.
std::string fit_buffer(std::string text, std::size_t buffer);

}  // namespace marvex
