// The colour presets file and the presets dialog's table, apart from
// windows. The file holds one preset a line, "name,brightness,contrast,
// colour", lines ended by CR LF; the name ends at the first comma. The
// dialog keeps the file's lines in a table of 64 entries, "!!!" marking an
// empty one; entry k belongs to list item k.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace marvex {

inline constexpr const char* kPresetsFile = ".\\Marvex.pre";
inline constexpr int kPresetSlots = 64;
inline constexpr const char* kEmptyPreset = "!!!";
inline constexpr const char* kDefaultPresetName = "DEFAULT";

// The lines of a presets file's text. CR LF ends a line, and so do LF and
// CR alone; a last line without an end counts; an empty text has none.
std::vector<std::string> split_preset_lines(std::string_view text);
// The file's text for `lines`: each followed by CR LF.
std::string join_preset_lines(const std::vector<std::string>& lines);

// A line's four fields as the dialog shows them: the name is the text
// before the first comma, brightness and contrast each the text before the
// next one, colour the rest. Where a comma is missing the field is empty
// and nothing is taken away, so a line without any comma has an empty
// name, brightness and contrast, and the whole line as its colour.
struct PresetFields {
  std::string name;
  std::string brightness;
  std::string contrast;
  std::string color;
};
PresetFields split_preset(std::string_view line);
// The name shown in the list: the text before the first comma ("" when the
// line has none).
std::string preset_name(std::string_view line);
// The line Add writes: name, brightness, contrast and colour joined by commas.
std::string make_preset_line(std::string_view name, std::string_view brightness, std::string_view contrast,
                             std::string_view color);

class PresetTable {
 public:
  PresetTable() { reset(); }
  // Every entry "!!!", nothing beyond the table.
  void reset();
  // Entries 0, 1, ... take the lines in order. Lines beyond the 64th do
  // not fit: they are kept apart, so that rewriting the file keeps them,
  // and the answer is false.
  bool fill(const std::vector<std::string>& lines);
  const std::string& entry(int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
  void set_entry(int index, std::string line) { m_entries.at(static_cast<std::size_t>(index)) = std::move(line); }
  void clear_entry(int index) { set_entry(index, kEmptyPreset); }
  // Entries 0..last, in order, whatever they hold (Add's rewrite).
  std::vector<std::string> first_entries(int last) const;
  // Every entry that is not "!!!", in index order, then the lines beyond
  // the table (Delete's rewrite).
  std::vector<std::string> used_entries() const;

 private:
  std::array<std::string, kPresetSlots> m_entries;
  std::vector<std::string> m_beyond;
};

}  // namespace marvex
