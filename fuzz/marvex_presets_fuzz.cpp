// Fuzz target for presets files: any bytes decode and split into lines
// without line ends; each line's fields join back to the line; the table
// keeps every line, those beyond its 64 entries included; and a file
// written whole through the platform reads back as the same lines.
#include "presets.h"

#include <win/files.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "presets fuzz: %s\n", what);
    std::abort();
  }
}

// A folder of our own for the file round trip, made once.
const std::string& scratch() {
  static const std::string dir = [] {
    char templ[] = "/tmp/presets-fuzz-XXXXXX";
    check(mkdtemp(templ) != nullptr, "no scratch folder");
    return std::string(templ);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = scratch() + "/Marvex.pre";
  check(platform::replace_text_file(path.c_str(), bytes), "the file was not written");
  std::string text;
  platform::TextEncoding encoding{};
  check(platform::read_text_file(path.c_str(), text, &encoding) == platform::TextRead::ok, "the file was not read");

  const std::vector<std::string> lines = marvex::split_preset_lines(text);
  for (const std::string& line : lines) {
    check(line.find_first_of("\r\n") == std::string::npos, "a line holds a line end");
    marvex::PresetFields f = marvex::split_preset(line);
    check(marvex::preset_name(line) == f.name, "the list's name differs from the picked one");
    check(f.name.find(',') == std::string::npos, "a name holds a comma");
    std::size_t commas = 0;
    for (char c : line) commas += c == ',';
    if (commas >= 3)
      check(marvex::make_preset_line(f.name, f.brightness, f.contrast, f.color) == line, "the fields lose text");
  }

  marvex::PresetTable table;
  const bool fits = table.fill(lines);
  check(fits == (lines.size() <= static_cast<std::size_t>(marvex::kPresetSlots)), "the table's room is wrong");
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (line != marvex::kEmptyPreset) kept.push_back(line);
  if (lines.size() > static_cast<std::size_t>(marvex::kPresetSlots)) {
    // Lines beyond the table are kept whatever they hold.
    kept.clear();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (i >= static_cast<std::size_t>(marvex::kPresetSlots) || lines[i] != marvex::kEmptyPreset)
        kept.push_back(lines[i]);
  }
  check(table.used_entries() == kept, "a rewrite would lose a line");

  // Written back in the file's code page, the text reads as the same lines.
  check(platform::replace_text_file(path.c_str(), marvex::join_preset_lines(lines), encoding), "no rewrite");
  std::string again;
  check(platform::read_text_file(path.c_str(), again) == platform::TextRead::ok, "the rewrite was not read");
  check(marvex::split_preset_lines(again) == lines, "the rewrite reads differently");
  return 0;
}
