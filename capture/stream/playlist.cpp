// Playlist parsing and the tuner command line's words.
#include "playlist.h"

#include "common/utf8.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace capture::stream {

namespace {

// The result is a view into s, valid only as long as the text behind it. Text of nothing but white
// space gives an empty view.
std::string_view trim(std::string_view s) {
  std::size_t a = s.find_first_not_of(" \t\r\n\f\v");
  if (a == std::string_view::npos) return {};
  std::size_t b = s.find_last_not_of(" \t\r\n\f\v");
  return s.substr(a, b - a + 1);
}

// Malformed bytes become U+FFFD, so the card's text is always UTF-8.
std::string valid_utf8(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) platform::utf8::append(out, platform::utf8::decode(s, i));
  return out;
}

// The title of "#EXTINF:-1 tvg-logo="a,b.png",Title": after the first comma
// outside double quotes.
std::string extinf_title(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ',' && !quoted) return valid_utf8(trim(line.substr(i + 1)));
  }
  return {};
}

// The length test comes first, so a line shorter than the prefix is simply no match.
bool starts_with_ci(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && platform::utf8::equal_nocase(s.substr(0, prefix.size()), prefix);
}

// "http://host/live/one.m3u8?x=1" -> "one.m3u8"
std::string fallback_title(std::string_view location) {
  // The query and fragment go first, so a slash inside them is not taken for a path separator. If
  // nothing is left after the last slash, the whole location serves as the title.
  std::string_view s = location.substr(0, location.find_first_of("?#"));
  while (!s.empty() && s.back() == '/') s.remove_suffix(1);
  std::size_t slash = s.find_last_of('/');
  std::string_view last = slash == std::string_view::npos ? s : s.substr(slash + 1);
  return valid_utf8(last.empty() ? location : last);
}

// "http://x", "udp://@1.2.3.4:5", "file:a.ts": a scheme before any slash.
bool has_scheme(std::string_view s) {
  std::size_t colon = s.find(':');
  // A colon at index 1 or before does not count, so "C:x" has no scheme. Without a slash find()
  // gives npos, which is greater than any colon position, so "file:a.ts" passes.
  return colon != std::string_view::npos && colon > 1 && s.find('/') > colon &&
         std::isalpha(static_cast<unsigned char>(s[0]));
}

}  // namespace

Playlist parse_playlist(std::string_view text) {
  Playlist list;
  // A UTF-8 byte order mark would otherwise hide the '#' or the scheme of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string title;
  while (!text.empty() && static_cast<int>(list.entries.size()) < kMaxEntries) {
    std::size_t end = text.find('\n');
    // Trimming also removes the '\r' of files with CRLF line ends.
    std::string_view line = trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty()) continue;
    if (line[0] == '#') {
      // The title waits for the next entry, across blank lines and other '#' lines; a second
      // #EXTINF before that entry replaces it.
      if (starts_with_ci(line, "#extinf:")) title = extinf_title(line);
      continue;
    }
    Entry e;
    if (starts_with_ci(line, kTunerPrefix)) {
      e.tuner = true;
      e.location = std::string(trim(line.substr(kTunerPrefix.size())));
    } else {
      e.location = std::string(line);
    }
    e.title = !title.empty() ? title : fallback_title(e.location);
    // Cleared so that a following entry without its own #EXTINF gets its fallback title and not
    // this one.
    title.clear();
    list.entries.push_back(std::move(e));
  }
  return list;
}

Playlist read_playlist(const std::string& path) {
  Playlist list;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    list.problem = path + " not found";
    return list;
  }
  std::string text;
  char block[65536];
  // The last read usually fails for being short but still delivers bytes, hence the test of
  // gcount(). Checking the size per block keeps an endless or huge file from filling memory: at
  // most one block is held beyond the limit.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    text.append(block, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxPlaylistBytes) {
      list.problem = path + " is too large for a playlist";
      return list;
    }
  }
  if (in.bad()) {
    list.problem = path + " cannot be read";
    return list;
  }
  if (text.find('\0') != std::string::npos) {
    list.problem = path + " is not a playlist";
    return list;
  }
  list = parse_playlist(text);
  if (list.entries.empty()) list.problem = path + " lists no channels";
  std::error_code ignored;
  // Relative entries are resolved against the folder of the real file, after symbolic links. If
  // canonical() fails the folder is empty and the locations stay as written.
  std::filesystem::path folder = std::filesystem::canonical(path, ignored).parent_path();
  for (Entry& e : list.entries)
    if (!e.tuner && !folder.empty() && !has_scheme(e.location) && e.location[0] != '/')
      e.location = (folder / e.location).string();
  return list;
}

// Splits at spaces and tabs with shell-like quoting, without any expansion. Quoted and bare pieces
// that touch form one word: a"b c"d gives "ab cd". An unclosed quote or a trailing backslash
// returns no words at all, the same as a blank line.
std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  // Tells an empty quoted word from no word: '' sets it without adding a character, so an empty
  // argument is kept, while repeated spaces add nothing.
  bool in_word = false;
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quote == '\'') {
      if (c == '\'') quote = 0;
      else word += c;
    } else if (c == '\\') {
      // This branch stands after the single-quote test and before the double-quote one, so a
      // backslash is literal inside '...' but takes the next character as it is inside "...",
      // where \" does not close the quote.
      if (++i == line.size()) return {};
      word += line[i];
      in_word = true;
    } else if (quote == '"') {
      if (c == '"') quote = 0;
      else word += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      in_word = true;
    } else if (c == ' ' || c == '\t') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (quote != 0) return {};
  if (in_word) words.push_back(std::move(word));
  return words;
}

}  // namespace capture::stream
