// Parsing, reading and one-key editing of settings files in memory.
#include "profile/ini.h"

#include "files/encoding.h"
#include "files/paths.h"

namespace platform::ini {

namespace {

// Splits a settings file into lines that are views of one decoded buffer, then answers reads and
// edits on those lines. classify alone decides what a line means; the index, the range search and
// the edits go through it, so they agree. A read goes from the index through a hash lookup to a
// view of the line. Edits scan the lines directly and drop m_index before they change one, because
// its entries hold line numbers and offsets that the change would make stale. serialize joins the
// lines again.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Even an empty result still points into `s`; index() relies on that when it turns a name or value
// into an offset in its line.
std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// Reading stops at the first character that is not a digit: "12abc" gives 12, while "-" and "abc"
// give 0.
std::int32_t int_value(std::string_view value, std::int32_t default_value) {
  if (value.empty()) return default_value;
  std::size_t i = 0;
  bool negative = false;
  if (value[0] == '+' || value[0] == '-') {
    negative = value[0] == '-';
    i = 1;
  }
  std::int64_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    // The cap in each round keeps the next n * 10 + 9 well inside 64 bits, however many digits
    // follow.
    if (n > std::int64_t{1} << 32) n = std::int64_t{1} << 32;  // far beyond either limit
  }
  if (negative) n = -n;
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(n);
}

Document Document::parse(std::string_view bytes) {
  Document doc;
  if (bytes.substr(0, kBom.size()) == kBom) {
    doc.m_bom = true;
    bytes.remove_prefix(kBom.size());
  }
  if (is_valid_utf8(bytes)) {
    doc.m_raw = std::make_unique<std::string>(bytes);
  } else {
    doc.m_cp1250 = true;
    doc.m_raw = std::make_unique<std::string>(cp1250_to_utf8(bytes));
  }
  const std::string_view text = *doc.m_raw;
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n' || c == '\r';
  doc.m_lines.reserve(lines + 1);
  // A line ends at LF, CR LF or a lone CR (old Macintosh files, or a file
  // that mixes them): a CR never joins two lines into one value.
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    std::size_t next = end;
    if (next < text.size()) next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
    doc.m_lines.push_back(Line{text.substr(i, end - i), text.substr(end, next - end)});
    i = next;
  }
  return doc;
}

Document::Parsed Document::classify(std::string_view text) {
  Parsed p;
  // Only the tail is cut, so offsets still count from the start of the whole line.
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::size_t start = 0;
  while (start < text.size() && is_blank(text[start])) ++start;
  if (start == text.size()) return p;
  if (text[start] == '[') {
    std::size_t close = text.find(']', start + 1);
    std::size_t end = close == std::string_view::npos ? text.size() : close;
    p.kind = Kind::Section;
    p.name = trim(text.substr(start + 1, end - start - 1));
    return p;
  }
  if (text[start] == ';') return p;
  std::size_t eq = text.find('=', start);
  if (eq == std::string_view::npos) return p;
  p.name = trim(text.substr(start, eq - start));
  // A line such as "=x" stays Other: it is kept in the file, but no lookup can reach it.
  if (p.name.empty()) return p;
  p.kind = Kind::Key;
  std::size_t v = eq + 1;
  while (v < text.size() && is_blank(text[v])) ++v;
  // Taken before the quotes are stripped, so set replaces them too. In `name = "x"` the '=' is at
  // 5 and the offset is 7; setting y leaves `name = y`.
  p.value_offset = v;
  std::string_view value = trim(text.substr(v));
  // The size test keeps a lone quote character from counting as both ends of a pair. Blanks inside
  // the quotes survive, since trimming came first.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  p.value = value;
  return p;
}

namespace {

constexpr std::uint32_t kNoSection = 0xFFFFFFFFu;

// FNV-1a over the name with ASCII letters folded, mixed with the section.
std::uint32_t name_hash(std::uint32_t section, std::string_view name) {
  // The section number changes the starting value, so the same key name in different sections
  // usually starts probing at different slots.
  std::uint32_t h = 2166136261u ^ (section * 0x9E3779B1u);
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    h = (h ^ c) * 16777619u;
  }
  // Callers keep only the low bits of the hash, so the high bits are folded into them.
  return h ^ (h >> 15);
}

}  // namespace

// Probes onward from the name's hash slot until it meets the name or an empty slot. The loop has
// no other exit; it ends because the table has more slots than entries.
long Document::find_section(const Index& idx, std::string_view name) const {
  const std::size_t mask = idx.section_slots.size() - 1;
  for (std::size_t i = name_hash(kNoSection, name) & mask;; i = (i + 1) & mask) {
    std::uint32_t slot = idx.section_slots[i];
    if (slot == 0) return -1;
    if (equal_nocase(view(idx.sections[slot - 1]), name)) return static_cast<long>(slot - 1);
  }
}

const Document::Index& Document::index() const {
  if (m_index) return *m_index;
  auto idx = std::make_shared<Index>();
  // Ten lines need 22, so the size becomes 32. A line adds at most one entry, so at least half the
  // slots stay empty and probing always stops.
  std::size_t size = 16;
  while (size < 2 * m_lines.size() + 2) size *= 2;
  idx->section_slots.assign(size, 0);
  idx->key_slots.assign(size, 0);
  const std::size_t mask = size - 1;

  std::uint32_t current = kNoSection;  // none before the first section and in repeated ones
  for (std::size_t n = 0; n < m_lines.size(); ++n) {
    const std::string_view text = m_lines[n].text;
    Parsed p = classify(text);
    auto ref = [&](std::string_view part) {
      return Ref{static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(part.data() - text.data()),
                 static_cast<std::uint32_t>(part.size())};
    };
    if (p.kind == Kind::Section) {
      // Cleared first: if the name is already taken, the loop below leaves it cleared and the keys
      // under the repeated header are skipped.
      current = kNoSection;
      for (std::size_t i = name_hash(kNoSection, p.name) & mask;; i = (i + 1) & mask) {
        std::uint32_t& slot = idx->section_slots[i];
        if (slot == 0) {
          idx->sections.push_back(ref(p.name));
          // The size after the push is the new entry's index + 1, which keeps 0 free to mean
          // empty.
          slot = static_cast<std::uint32_t>(idx->sections.size());
          current = slot - 1;
          break;
        }
        if (equal_nocase(view(idx->sections[slot - 1]), p.name)) break;
      }
    } else if (p.kind == Kind::Key && current != kNoSection) {
      for (std::size_t i = name_hash(current, p.name) & mask;; i = (i + 1) & mask) {
        std::uint32_t& slot = idx->key_slots[i];
        if (slot == 0) {
          idx->keys.push_back({current, ref(p.name), ref(p.value)});
          slot = static_cast<std::uint32_t>(idx->keys.size());
          break;
        }
        const Index::Key& k = idx->keys[slot - 1];
        // One table holds the keys of all sections, so both section and name must match. A
        // repeated key stops here and the first entry stays.
        if (k.section == current && equal_nocase(view(k.name), p.name)) break;
      }
    }
  }
  m_index = std::move(idx);
  return *m_index;
}

// The view returned outlives a later set: the edit points the line at new text and leaves the old
// text stored.
std::optional<std::string_view> Document::find(std::string_view section, std::string_view key) const {
  const Index& idx = index();
  long s = find_section(idx, section);
  if (s < 0) return std::nullopt;
  const auto sec = static_cast<std::uint32_t>(s);
  const std::size_t mask = idx.key_slots.size() - 1;
  for (std::size_t i = name_hash(sec, key) & mask;; i = (i + 1) & mask) {
    std::uint32_t slot = idx.key_slots[i];
    if (slot == 0) return std::nullopt;
    const Index::Key& k = idx.keys[slot - 1];
    if (k.section == sec && equal_nocase(view(k.name), key)) return view(k.value);
  }
}

std::vector<std::string> Document::section_names() const {
  const Index& idx = index();
  std::vector<std::string> out;
  for (const Ref& r : idx.sections) out.emplace_back(view(r));
  return out;
}

std::optional<std::vector<std::string>> Document::key_names(std::string_view section) const {
  const Index& idx = index();
  long s = find_section(idx, section);
  if (s < 0) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& k : idx.keys)
    if (k.section == static_cast<std::uint32_t>(s)) out.emplace_back(view(k.name));
  return out;
}

// Classifies the lines afresh, so an edit needs no index. Any header ends the range, even one
// repeating the same name: for "[s]", "a=1", "[s]" the result is [0, 2).
std::optional<std::pair<std::size_t, std::size_t>> Document::section_range(std::string_view section) const {
  std::size_t i = 0;
  for (; i < m_lines.size(); ++i) {
    Parsed p = classify(m_lines[i].text);
    if (p.kind == Kind::Section && equal_nocase(p.name, section)) break;
  }
  if (i == m_lines.size()) return std::nullopt;
  std::size_t end = i + 1;
  while (end < m_lines.size() && classify(m_lines[end].text).kind != Kind::Section) ++end;
  return std::make_pair(i, end);
}

// Replaced texts are not freed before the document goes, so each edit that adds text grows
// m_owned.
std::string_view Document::own(std::string text) {
  m_owned.push_back(std::move(text));
  return m_owned.back();
}

std::string_view Document::new_line_ending() const {
  for (const Line& l : m_lines)
    if (!l.ending.empty()) return l.ending;
  return "\n";
}

void Document::insert_line(std::size_t at, std::string text) {
  std::string_view ending = new_line_ending();
  // The line before must have an ending, or the new line would join it.
  if (at > 0 && m_lines[at - 1].ending.empty()) m_lines[at - 1].ending = ending;
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), Line{own(std::move(text)), ending});
}

bool Document::set(std::string_view section, std::string_view key, std::string_view value) {
  auto range = section_range(section);
  if (!range) {
    m_index.reset();
    insert_line(m_lines.size(), "[" + std::string(section) + "]");
    insert_line(m_lines.size(), std::string(key) + "=" + std::string(value));
    return true;
  }
  auto [header, end] = *range;
  // Starting at the header puts the first key of an empty section directly below it. Otherwise the
  // new key follows the last one, ahead of any trailing comments or blank lines.
  std::size_t last_key = header;
  for (std::size_t i = header + 1; i < end; ++i) {
    Parsed p = classify(m_lines[i].text);
    if (p.kind != Kind::Key) continue;
    if (equal_nocase(p.name, key)) {
      std::string text = std::string(m_lines[i].text.substr(0, p.value_offset)) + std::string(value);
      // Compared before the index is dropped, so a set that changes nothing keeps it.
      if (text == m_lines[i].text) return false;
      m_index.reset();
      m_lines[i].text = own(std::move(text));
      return true;
    }
    last_key = i;
  }
  m_index.reset();
  insert_line(last_key + 1, std::string(key) + "=" + std::string(value));
  return true;
}

// Only the first matching line goes; a duplicate further down the section then becomes the one
// that reads find.
bool Document::remove_key(std::string_view section, std::string_view key) {
  auto range = section_range(section);
  if (!range) return false;
  for (std::size_t i = range->first + 1; i < range->second; ++i) {
    Parsed p = classify(m_lines[i].text);
    if (p.kind == Kind::Key && equal_nocase(p.name, key)) {
      m_index.reset();
      m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

// If the name appears again later, that header now counts as the first and its keys become
// visible.
bool Document::remove_section(std::string_view section) {
  auto range = section_range(section);
  if (!range) return false;
  m_index.reset();
  m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->first),
                m_lines.begin() + static_cast<std::ptrdiff_t>(range->second));
  return true;
}

bool Document::ensure_section(std::string_view section) {
  if (section_range(section)) return false;
  m_index.reset();
  insert_line(m_lines.size(), "[" + std::string(section) + "]");
  return true;
}

std::string Document::serialize() const {
  std::string text;
  for (const Line& l : m_lines) {
    text += l.text;
    text += l.ending;
  }
  // The mark goes in front whichever encoding is chosen. Pure ASCII text takes the UTF-8 return
  // below, with the same bytes either way.
  std::string out = m_bom ? std::string(kBom) : std::string();
  if (m_cp1250) {
    // Kept in Windows-1250 unless a character does not fit, or unless the
    // bytes would read back as UTF-8 and so as different text.
    if (auto legacy = utf8_to_cp1250(text); legacy && !is_valid_utf8(*legacy)) return out + *legacy;
  }
  return out + text;
}

}  // namespace platform::ini
