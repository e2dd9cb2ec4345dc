// The settings-file format in memory: a file's lines as they were, a fast
// index for reading, and the one-key edits a write makes.
//
// Reading rules (the platform's profile semantics):
// - A line whose first non-blank character is '[' opens a section; its name
//   runs to the first ']' (or the line's end) and is trimmed.
// - A line whose first non-blank character is ';' is a comment.
// - Any other line with an '=' is a key: the name before the first '=' and
//   the value after it, both trimmed of blanks (spaces and tabs); a value
//   enclosed in matching single or double quotes loses them.
// - Lines without '=' are kept but mean nothing; so are keys before the first
//   section, which belong to no section.
// - Section and key names compare ignoring ASCII case. Where a section
//   appears twice only the first counts (keys under the later header are not
//   seen); where a key appears twice in it, the first counts.
// - A NUL byte ends its line's meaning: the rest of that line is ignored.
// - Lines end in LF, CR LF or a lone CR, mixed as they come; a UTF-8
//   byte-order mark at the start is kept and ignored. A file that is not
//   valid UTF-8 is read as Windows-1250.
//
// Edits change only the lines they must and keep every other byte: comments,
// unknown lines, order, each line's own ending. A new line takes the first
// line ending of the file (LF for a file without one). Texts
// given to edits must hold no line break (the profile functions refuse them).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ini {

class Document {
 public:
  Document() = default;
  Document(Document&&) = default;
  Document& operator=(Document&&) = default;
  Document(const Document&) = delete;  // lines are views into its own storage
  Document& operator=(const Document&) = delete;

  // Reads a file's bytes; any bytes at all make a document.
  static Document parse(std::string_view bytes);

  // Builds the read index now. A document shared between threads must have
  // it built before it is shared; the first read builds it otherwise.
  void prepare_reads() const { index(); }

  // --- Reading (through an index built once, on the first read) ---
  // The value of `key` in `section`, or nothing when either is missing.
  std::optional<std::string_view> find(std::string_view section, std::string_view key) const;
  // Every section name, in file order, each once (first spelling).
  std::vector<std::string> section_names() const;
  // The key names of the first `section`, each once, in file order;
  // nothing when the section is missing.
  std::optional<std::vector<std::string>> key_names(std::string_view section) const;

  // --- Editing (each keeps every line it does not need to change) ---
  // Sets `key` of `section` to `value`: rewrites the value part of the first
  // such key line, or adds "key=value" after the last key of the first such
  // section, or appends the section and the key at the end.
  // Returns false when the file already said exactly that.
  bool set(std::string_view section, std::string_view key, std::string_view value);
  // Removes the first line of `key` in `section`; false when there is none.
  bool remove_key(std::string_view section, std::string_view key);
  // Removes the first `section`: its header and all lines up to the next
  // header. False when there is none.
  bool remove_section(std::string_view section);
  // Appends an empty `section` when there is none; false when it exists.
  bool ensure_section(std::string_view section);

  // The file's bytes: the original encoding (Windows-1250 stays Windows-1250
  // while every character fits and the result cannot be mistaken for
  // UTF-8; otherwise the whole file is written as UTF-8, which loses nothing).
  std::string serialize() const;

  bool is_cp1250() const { return m_cp1250; }

 private:
  enum class Kind { Other, Section, Key };
  struct Line {
    std::string_view text;    // decoded content without its line ending
    std::string_view ending;  // "\n", "\r\n", "\r", or "" (last line only)
  };
  struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;         // section or key name, trimmed
    std::string_view value;        // key value, trimmed and unquoted
    std::size_t value_offset = 0;  // where the value part starts in the line
  };
  // Where a name or value lies: m_lines[line].text.substr(offset, length).
  struct Ref {
    std::uint32_t line = 0, offset = 0, length = 0;
  };
  // Offsets rather than pointers, so moving the document keeps it valid.
  struct Index {
    struct Key {
      std::uint32_t section;  // index into sections
      Ref name, value;
    };
    std::vector<Ref> sections;  // the first of each name, in file order
    std::vector<Key> keys;      // the first of each name per section, in file order
    // Open-addressing hash tables of index + 1 (0 = empty), sized to a
    // power of two at least twice the number of lines.
    std::vector<std::uint32_t> section_slots, key_slots;
  };

  static Parsed classify(std::string_view text);
  // [header, end) of the first section named `section`; nothing when absent.
  std::optional<std::pair<std::size_t, std::size_t>> section_range(std::string_view section) const;
  std::string_view new_line_ending() const;
  void insert_line(std::size_t at, std::string text);
  const Index& index() const;
  std::string_view view(Ref r) const { return m_lines[r.line].text.substr(r.offset, r.length); }
  // The index of the first section named `name`, or -1.
  long find_section(const Index& idx, std::string_view name) const;

  // Stores text for lines and returns a view of it that stays valid.
  std::string_view own(std::string text);

  // Line texts are views into m_raw (the decoded file, on the heap so a
  // move keeps it in place) or into m_owned (texts that edits made; a deque
  // never moves its elements).
  std::unique_ptr<std::string> m_raw;
  std::deque<std::string> m_owned;
  std::vector<Line> m_lines;
  bool m_bom = false;
  bool m_cp1250 = false;
  // Built by prepare_reads or the first read; an edit drops it.
  mutable std::shared_ptr<const Index> m_index;
};

// The integer a value reads as: an optional sign and the decimal digits
// after it, clamped to the 32-bit range; 0 when there are no digits, and
// `default_value` for an empty value.
std::int32_t int_value(std::string_view value, std::int32_t default_value);

}  // namespace platform::ini
