// Settings files through the platform's profile-string functions: one key
// per call, nothing cached. Integers follow the library's rule (see
// ReadInteger); a write the system refuses raises EIniFileException
// "Unable to write to %s" with the file's name.
#pragma once

#include <forms/classes.h>

#include <string>
#include <vector>

namespace forms {

class TIniFile : public TObject {
public:
  // The name as the program spells it (".\MARVEX.INI"); a bare name means
  // the file in the Windows directory, as the profile functions have it.
  explicit TIniFile(std::string file_name) : m_file_name(std::move(file_name)) {}

  // Up to 2047 characters; `default_value` when the key is missing.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view default_value) const;
  // The value read as text: longer than two characters and starting with
  // "0x" or "0X", the rest is hexadecimal; otherwise the library's integer
  // conversion (decimal, "$" for hexadecimal). A missing key or a text that
  // is no integer gives `default_value`.
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t default_value) const;
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  bool ValueExists(std::string_view section, std::string_view key) const;
  // The key names of a section, in file order.
  std::vector<std::string> ReadSection(std::string_view section) const;
  void DeleteKey(std::string_view section, std::string_view key);

private:
  void write(const char* section, const char* key, const char* value);
  std::string m_file_name;
};

}  // namespace forms
