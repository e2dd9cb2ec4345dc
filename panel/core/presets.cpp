// Presets file lines and the presets table.
#include "presets.h"

namespace marvex {

std::vector<std::string> split_preset_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::string join_preset_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

namespace {

// The text before the next comma, taken off `rest` with the comma; with no
// comma, "" and `rest` stays.
std::string take_field(std::string_view& rest) {
  std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos) return {};
  std::string field(rest.substr(0, comma));
  rest.remove_prefix(comma + 1);
  return field;
}

}  // namespace

PresetFields split_preset(std::string_view line) {
  PresetFields f;
  f.name = take_field(line);
  f.brightness = take_field(line);
  f.contrast = take_field(line);
  f.color = std::string(line);
  return f;
}

std::string preset_name(std::string_view line) {
  std::size_t comma = line.find(',');
  return comma == std::string_view::npos ? std::string() : std::string(line.substr(0, comma));
}

std::string make_preset_line(std::string_view name, std::string_view brightness, std::string_view contrast,
                             std::string_view color) {
  std::string line(name);
  for (std::string_view field : {brightness, contrast, color}) {
    line += ',';
    line += field;
  }
  return line;
}

void PresetTable::reset() {
  m_entries.fill(kEmptyPreset);
  m_beyond.clear();
}

bool PresetTable::fill(const std::vector<std::string>& lines) {
  std::size_t i = 0;
  for (; i < lines.size() && i < m_entries.size(); ++i) m_entries[i] = lines[i];
  m_beyond.assign(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
  return m_beyond.empty();
}

std::vector<std::string> PresetTable::first_entries(int last) const {
  std::vector<std::string> out;
  for (int i = 0; i <= last && i < kPresetSlots; ++i) out.push_back(entry(i));
  return out;
}

std::vector<std::string> PresetTable::used_entries() const {
  std::vector<std::string> out;
  for (const std::string& e : m_entries)
    if (e != kEmptyPreset) out.push_back(e);
  out.insert(out.end(), m_beyond.begin(), m_beyond.end());
  return out;
}

}  // namespace marvex
