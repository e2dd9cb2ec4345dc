// Load and Save of the station table through the profile functions, one
// key per call, nothing kept between calls.
#include "station_table.h"

#include <win/profile.h>

#include <cstdint>
#include <vector>

namespace listora {

namespace {

constexpr win::DWORD kValueBuffer = 2048;  // 2047 characters and the NUL

// The key's text, at most 2047 characters; `cut` is set when the file
// holds more (a full buffer is read once more with room for one more).
std::string read_text(const std::string& key, const char* file, bool& cut) {
  // One character more than the normal read needs, for the second read below.
  std::vector<char> buffer(kValueBuffer + 1);
  win::DWORD n = win::GetPrivateProfileStringA(kSection, key.c_str(), "", buffer.data(), kValueBuffer, file);
  cut = false;
  // A result of 2047 can mean an exact fit or a cut text. The second read has room for 2048
  // characters: a text of exactly 2047 gives 2047 again and is not cut, while a longer one gives
  // 2048 and is.
  if (n == kValueBuffer - 1) {
    cut = win::GetPrivateProfileStringA(kSection, key.c_str(), "", buffer.data(), kValueBuffer + 1, file) >
          kValueBuffer - 1;
    n = kValueBuffer - 1;
  }
  return std::string(buffer.data(), n);
}

// Optional sign and decimal digits, nothing else, fitting 32 bits.
bool parse_decimal(std::string_view text, std::int64_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + (text[i] - '0');
    // Checked after every digit, so the value stays small enough for the next multiplication
    // however long the text is. The limit admits -2147483648; the check after the loop refuses the
    // same number without a minus.
    if (magnitude > 0x80000000LL) return false;
  }
  if (!negative && magnitude > 0x7FFFFFFFLL) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

Rows load_band(Band band, const char* file, std::vector<std::string>* cut_keys) {
  Rows rows;
  const int first = band == Band::Antenna ? 1 : 101;
  int next = 0;
  for (int slot = first; slot < first + kRows; ++slot) {
    std::string number = std::to_string(slot);
    bool name_cut = false, logo_cut = false;
    std::string name = read_text("Station" + number, file, name_cut);
    std::string logo = read_text("Image" + number, file, logo_cut);
    // Unnamed slots are skipped and leave no gap: with names in antenna slots 2 and 5, rows 0 and
    // 1 are filled with channels "2" and "5". A cut logo of an unnamed slot is not reported.
    if (name.empty()) continue;
    if (cut_keys && name_cut) cut_keys->push_back("Station" + number);
    if (cut_keys && logo_cut) cut_keys->push_back("Image" + number);
    rows[next++] = Row{std::move(name), std::to_string(slot - first + 1), std::move(logo)};
  }
  return rows;
}

bool slot_suffix(Band band, std::string_view channel, std::string& suffix) {
  if (band == Band::Antenna) {
    // Taken unchecked, so "007" gives Station007 here, while the cable band gives Station107.
    suffix = std::string(channel);
    return true;
  }
  std::int64_t value = 0;
  if (!parse_decimal(channel, value)) return false;
  // The sum is done in 64 bits, so the largest accepted channel does not overflow. A negative one
  // passes too: -5 gives 95.
  suffix = std::to_string(value + 100);
  return true;
}

SaveResult save_rows(Band band, const Rows& rows, const char* file) {
  for (const Row& row : rows) {
    if (row.name.empty()) continue;
    std::string s;
    if (!slot_suffix(band, row.channel, s))
      return {SaveResult::Status::InvalidInteger, "'" + row.channel + "' is not a valid integer value"};
    // Each row overwrites the two current channel keys, so the last named row decides them: after
    // rows with channels 2 and 5 in the antenna band, both hold 5.
    const std::pair<std::string, std::string> writes[] = {
        {"Station" + s, row.name},  {"Image" + s, row.logo},  {"Volume" + s, "500"},
        {"Brightness" + s, "100"},  {"Contrast" + s, "100"},  {"Color" + s, "100"},
        {"ColorTemp" + s, "0"},     {"CurrentChannel", s},    {"CurChannel", s},
    };
    for (const auto& [key, value] : writes)
      if (!win::WritePrivateProfileStringA(kSection, key.c_str(), value.c_str(), file))
        return {SaveResult::Status::WriteRefused, "Unable to write to " + std::string(file)};
  }
  return {SaveResult::Status::Saved, "All definitions SAVED."};
}

std::string cut_message(const std::vector<std::string>& cut_keys) {
  if (cut_keys.empty()) return "";
  std::string keys;
  for (const std::string& k : cut_keys) keys += (keys.empty() ? "" : ", ") + k;
  return "Longer than " + std::to_string(kMaxText) + " characters, cut to that length: " + keys +
         ". Saving writes the cut text back.";
}

}  // namespace listora
