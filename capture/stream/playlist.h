// The stream driver's channel list: an M3U or extended M3U playlist, one
// per band, in the working folder ("Antenna.m3u", "Cable.m3u").
//
// Channel n of the band is entry n (1-based); at most kMaxEntries entries
// are read, the rest are ignored. Lines end in LF or CRLF; a UTF-8 byte
// order mark is skipped; blank lines and comments (#...) other than #EXTINF
// are ignored. "#EXTINF:<duration> <attributes>,<title>" gives the title of
// the next entry; without one the title is the entry's last path part.
// An entry "tuner:<command line>" runs that program (no shell) and reads a
// transport stream from its standard output; any other entry is opened by
// FFmpeg (a URL, or a file path; read_playlist makes a relative path one
// from the folder the playlist file really is in, links followed).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace capture::stream {

inline constexpr int kMaxEntries = 100;
inline constexpr std::size_t kMaxPlaylistBytes = 4 << 20;
inline constexpr std::string_view kTunerPrefix = "tuner:";

struct Entry {
  std::string title;     // valid UTF-8, for the card
  std::string location;  // what FFmpeg opens, or the tuner command line
  bool tuner = false;    // location is a command line
};

struct Playlist {
  std::vector<Entry> entries;
  // Empty when the file was read; otherwise why it gave no channels, for
  // the card ("Cable.m3u not found").
  std::string problem;
};

// Parses playlist text.
Playlist parse_playlist(std::string_view text);
// Reads and parses a file; a missing, unreadable, oversized or binary file
// gives no entries and a problem. The file is only read.
Playlist read_playlist(const std::string& path);

// Splits a tuner command line into words: blanks separate, '...' and "..."
// quote, a backslash outside single quotes takes the next character as it
// is. Empty when the line is empty or a quote is left open.
std::vector<std::string> split_command_line(std::string_view line);

}  // namespace capture::stream
