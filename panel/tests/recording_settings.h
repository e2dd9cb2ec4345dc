// A settings store in memory that records every access in order, so tests
// can check which keys an operation reads and writes, and in which order.
#pragma once

#include "settings.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace marvex_test {

class RecordingSettings : public marvex::Settings {
 public:
  // "read TV/Station1", "write TV/Volume5=500" ...
  std::vector<std::string> log;
  // Stored texts by "Section/Key" (the section and key as the caller spells them).
  std::map<std::string, std::string> values;
  // A write of this key fails as a refused file write does.
  std::string refuse_key;

  void set(const std::string& key, const std::string& value) { values["TV/" + key] = value; }

  std::string read_string(std::string_view section, std::string_view key, std::string_view def) override {
    std::string k = name(section, key);
    log.push_back("read " + k);
    auto it = values.find(k);
    return it == values.end() ? std::string(def) : it->second;
  }
  // Decimal only: the hexadecimal rule belongs to the real settings class.
  std::int32_t read_integer(std::string_view section, std::string_view key, std::int32_t def) override {
    std::string k = name(section, key);
    log.push_back("read " + k);
    auto it = values.find(k);
    if (it == values.end()) return def;
    try {
      std::size_t used = 0;
      long long v = std::stoll(it->second, &used);
      if (used != it->second.size()) return def;
      return static_cast<std::int32_t>(v);
    } catch (const std::exception&) {
      return def;
    }
  }
  void write_string(std::string_view section, std::string_view key, std::string_view value) override {
    std::string k = name(section, key);
    if (k == "TV/" + refuse_key) throw std::runtime_error("Unable to write to .\\MARVEX.INI");
    log.push_back("write " + k + "=" + std::string(value));
    values[k] = std::string(value);
  }
  void write_integer(std::string_view section, std::string_view key, std::int32_t value) override {
    write_string(section, key, std::to_string(value));
  }

  std::vector<std::string> writes() const { return only("write "); }
  std::vector<std::string> reads() const { return only("read "); }

 private:
  static std::string name(std::string_view section, std::string_view key) {
    return std::string(section) + "/" + std::string(key);
  }
  std::vector<std::string> only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : log)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

}  // namespace marvex_test
