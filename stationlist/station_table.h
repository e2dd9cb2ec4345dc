// The editor's station table: Load and Save of one band's stations between
// the settings file and the rows of the grid. Plain code over the
// platform's profile functions, so tests run it without a window; the form
// copies the rows to and from its grid and reports the outcome to the user.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace listora {

// The settings file, as every program of the suite names it.
inline constexpr const char* kSettingsFile = ".\\MARVEX.INI";
inline constexpr const char* kSection = "TV";

inline constexpr int kRows = 100;  // station rows of the grid (row 0 is the header)

enum class Band { Antenna, Cable };

// One grid row as plain text; an empty name means the row holds no station.
struct Row {
  std::string name;
  std::string channel;
  std::string logo;
};

using Rows = std::array<Row, kRows>;

// Reads Station<n> then Image<n> for each slot of the band in slot order
// and returns the named slots packed into the first rows: the name, the
// channel as decimal text (the slot in the antenna band, slot - 100 in the
// cable band) and the Image<n> text exactly as read. The other rows are
// empty; a missing file or missing keys give empty rows. A text longer
// than kMaxText is cut to it, and its key is added to `cut_keys` (when
// given), in slot order.
inline constexpr int kMaxText = 2047;
Rows load_band(Band band, const char* file = kSettingsFile, std::vector<std::string>* cut_keys = nullptr);

// What Load tells the user when texts were cut ("" when none was).
std::string cut_message(const std::vector<std::string>& cut_keys);

struct SaveResult {
  enum class Status {
    Saved,           // every named row written
    InvalidInteger,  // a cable row's channel is no decimal integer
    WriteRefused,    // the system refused a write
  };
  Status status = Status::Saved;
  // What the user is told: "All definitions SAVED.", "'<text>' is not a
  // valid integer value" or "Unable to write to <file>".
  std::string message;
};

// The key suffix of a row's channel text: the text as typed in the antenna
// band; in the cable band the decimal integer it holds plus 100. Returns
// false when a cable text is no decimal integer (optional sign, digits,
// within the 32-bit range).
bool slot_suffix(Band band, std::string_view channel, std::string& suffix);

// Writes every row with a name, in row order: Station<s>, Image<s>,
// Volume<s>=500, Brightness<s>=100, Contrast<s>=100, Color<s>=100,
// ColorTemp<s>=0, CurrentChannel=s, CurChannel=s. Stops at the first row
// whose channel gives no suffix or at the first refused write; everything
// written before stays.
SaveResult save_rows(Band band, const Rows& rows, const char* file = kSettingsFile);

}  // namespace listora
