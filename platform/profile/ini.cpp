// Parsing, reading and one-key editing of settings files in memory.
#include "profile/ini.h"

#include "files/encoding.h"
#include "files/paths.h"

namespace platform::ini {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string fold_name(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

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
  std::string decoded;
  if (!is_valid_utf8(bytes)) {
    doc.m_cp1250 = true;
    decoded = cp1250_to_utf8(bytes);
    bytes = decoded;
  }
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t nl = bytes.find('\n', i);
    Line line;
    if (nl == std::string_view::npos) {
      line.text = std::string(bytes.substr(i));
      i = bytes.size();
    } else {
      line.text = std::string(bytes.substr(i, nl - i));
      line.ending = "\n";
      i = nl + 1;
    }
    if (!line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      line.ending.insert(0, "\r");
    }
    doc.m_lines.push_back(std::move(line));
  }
  return doc;
}

Document::Parsed Document::classify(std::string_view text) {
  Parsed p;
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
  if (p.name.empty()) return p;
  p.kind = Kind::Key;
  std::size_t v = eq + 1;
  while (v < text.size() && is_blank(text[v])) ++v;
  p.value_offset = v;
  std::string_view value = trim(text.substr(v));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  p.value = value;
  return p;
}

const Document::Index& Document::index() const {
  if (m_index) return *m_index;
  auto idx = std::make_shared<Index>();
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t current = kNone;  // none before the first section and in duplicates
  for (const Line& line : m_lines) {
    Parsed p = classify(line.text);
    if (p.kind == Kind::Section) {
      auto [it, fresh] = idx->by_name.emplace(fold_name(p.name), idx->sections.size());
      current = fresh ? idx->sections.size() : kNone;
      if (fresh) idx->sections.push_back({std::string(p.name), {}, {}});
    } else if (p.kind == Kind::Key && current != kNone) {
      auto& sec = idx->sections[current];
      if (sec.values.emplace(fold_name(p.name), std::string(p.value)).second) sec.key_order.emplace_back(p.name);
    }
  }
  m_index = std::move(idx);
  return *m_index;
}

std::optional<std::string_view> Document::find(std::string_view section, std::string_view key) const {
  const Index& idx = index();
  auto s = idx.by_name.find(fold_name(section));
  if (s == idx.by_name.end()) return std::nullopt;
  const auto& values = idx.sections[s->second].values;
  auto k = values.find(fold_name(key));
  if (k == values.end()) return std::nullopt;
  return std::string_view(k->second);
}

std::vector<std::string> Document::section_names() const {
  std::vector<std::string> out;
  for (const auto& s : index().sections) out.push_back(s.name);
  return out;
}

std::optional<std::vector<std::string>> Document::key_names(std::string_view section) const {
  const Index& idx = index();
  auto s = idx.by_name.find(fold_name(section));
  if (s == idx.by_name.end()) return std::nullopt;
  return idx.sections[s->second].key_order;
}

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

std::string Document::new_line_ending() const {
  for (const Line& l : m_lines)
    if (!l.ending.empty()) return l.ending;
  return "\n";
}

void Document::insert_line(std::size_t at, std::string text) {
  std::string ending = new_line_ending();
  if (at > 0 && m_lines[at - 1].ending.empty()) m_lines[at - 1].ending = ending;
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), ending});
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
  std::size_t last_key = header;
  for (std::size_t i = header + 1; i < end; ++i) {
    Parsed p = classify(m_lines[i].text);
    if (p.kind != Kind::Key) continue;
    if (equal_nocase(p.name, key)) {
      std::string text = m_lines[i].text.substr(0, p.value_offset) + std::string(value);
      if (text == m_lines[i].text) return false;
      m_index.reset();
      m_lines[i].text = std::move(text);
      return true;
    }
    last_key = i;
  }
  m_index.reset();
  insert_line(last_key + 1, std::string(key) + "=" + std::string(value));
  return true;
}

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
  std::string out = m_bom ? std::string(kBom) : std::string();
  if (m_cp1250) {
    // Kept in Windows-1250 unless a character does not fit, or unless the
    // bytes would read back as UTF-8 and so as different text.
    if (auto legacy = utf8_to_cp1250(text); legacy && !is_valid_utf8(*legacy)) return out + *legacy;
  }
  return out + text;
}

}  // namespace platform::ini
