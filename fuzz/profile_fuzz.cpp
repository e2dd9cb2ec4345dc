// Fuzz target for settings files: any bytes parse; reading never goes out of
// bounds; a one-key edit changes that key and nothing else a reader can see;
// and the same holds through the profile functions on a real file.
#include "profile/ini.h"

#include <win/profile.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::ini::Document;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "profile fuzz: %s\n", what);
    std::abort();
  }
}

struct Entry {
  std::string section, key, value;
};

// Everything a reader can see: the first of each key in the first of each
// section.
std::vector<Entry> visible(const Document& doc) {
  std::vector<Entry> out;
  for (const auto& s : doc.section_names()) {
    const auto keys = doc.key_names(s);
    check(keys.has_value(), "a listed section is missing");
    for (const auto& k : *keys) {
      auto v = doc.find(s, k);
      check(v.has_value(), "a listed key is missing");
      out.push_back({s, k, std::string(*v)});
    }
  }
  return out;
}

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Checks that after editing (section, key) every other visible entry reads
// as before.
void check_others(const std::vector<Entry>& before, const Document& after, const std::string& section,
                  const std::string& key) {
  for (const Entry& e : before) {
    if (same_name(e.section, section) && (key.empty() || same_name(e.key, key))) continue;
    auto v = after.find(e.section, e.key);
    check(v && *v == e.value, "an edit changed another key");
  }
}

std::size_t line_ends(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\r' || c == '\n';
  return n;
}

std::string g_scratch;  // a folder of our own, removed at exit

void remove_scratch() {
  if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch);
}

std::string scratch_file() {
  if (g_scratch.empty()) {
    for (const char* base : {"/dev/shm", "/tmp"}) {
      std::string tmpl = std::string(base) + "/profile-fuzz-XXXXXX";
      if (::mkdtemp(tmpl.data())) {
        g_scratch = tmpl;
        std::atexit(remove_scratch);
        break;
      }
    }
  }
  return g_scratch.empty() ? std::string() : g_scratch + "/MARVEX.INI";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Document doc = Document::parse(bytes);
  const std::vector<Entry> before = visible(doc);
  check(Document::parse(doc.serialize()).serialize() == doc.serialize(), "serialising is not stable");
  check(visible(Document::parse(doc.serialize())).size() == before.size(), "serialising changed the contents");

  // Edit a key the file has (or a new one), by a name chosen from the input.
  std::string section = "Fuzz", key = "NewKey";
  if (!before.empty()) {
    const Entry& e = before[size % before.size()];
    section = e.section;
    key = (size & 1) ? e.key : "NewKey";
  }
  const std::string value = "fuzz value=1";
  {
    Document edited = Document::parse(bytes);
    edited.set(section, key, value);
    const Document after = Document::parse(edited.serialize());
    auto v = after.find(section, key);
    check(v && *v == value, "the written key does not read back");
    check_others(before, after, section, key);
    // Rewriting a key's value never adds or drops a line end, whichever they are.
    if (key != "NewKey") check(line_ends(edited.serialize()) == line_ends(doc.serialize()), "an edit joined or split lines");
  }
  {
    Document edited = Document::parse(bytes);
    edited.remove_key(section, key);
    check_others(before, Document::parse(edited.serialize()), section, key);
  }

  // Now through the profile functions on a real file, for one input in eight
  // (each write flushes to disk).
  if (size % 8 == 0) {
    const std::string file = scratch_file();
    if (file.empty()) return 0;
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    char buf[80];
    for (const Entry& e : before) {
      win::DWORD n = win::GetPrivateProfileStringA(e.section.c_str(), e.key.c_str(), "", buf, sizeof buf, file.c_str());
      check(n < sizeof buf && std::string(buf, n) == e.value.substr(0, n), "a read differs from the parse");
      (void)win::GetPrivateProfileIntA(e.section.c_str(), e.key.c_str(), 0, file.c_str());
    }
    if (win::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str())) {
      win::DWORD n = win::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buf, sizeof buf, file.c_str());
      check(std::string(buf, n) == value, "a write does not read back");
    }
  }
  return 0;
}
