// TIniFile over the platform's profile-string functions.
#include <forms/ini_file.h>

#include <forms/sysutils.h>

#include <win/profile.h>

namespace forms {

namespace {

constexpr win::DWORD kStringBuffer = 2048;  // 2047 characters and the NUL

}  // namespace

// The views are copied first because the platform call needs NUL-terminated strings. It returns
// the number of characters copied without the NUL, so a value too long for the buffer comes back
// cut to what fits.
std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view default_value) const {
  std::string s(section), k(key), d(default_value);
  std::vector<char> buffer(kStringBuffer);
  win::DWORD n = win::GetPrivateProfileStringA(s.c_str(), k.c_str(), d.c_str(), buffer.data(), kStringBuffer,
                                               m_file_name.c_str());
  return std::string(buffer.data(), n);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t default_value) const {
  std::string text = ReadString(section, key, "");
  // Rewrites a C-style prefix into the Pascal one, so 0x1F becomes $1F. The length test leaves a
  // bare 0x alone instead of turning it into a lone $.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = "$" + text.substr(2);
  return StrToIntDef(text, default_value);
}

// A null value deletes the key and a null key deletes the whole section; DeleteKey and
// EraseSection rely on this. Failure is reported only by the exception.
void TIniFile::write(const char* section, const char* key, const char* value) {
  if (!win::WritePrivateProfileStringA(section, key, value, m_file_name.c_str()))
    throw EIniFileException(write_failed_text(m_file_name));
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::string s(section), k(key), v(value);
  write(s.c_str(), k.c_str(), v.c_str());
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, IntToStr(value));
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::string s(section);
  std::vector<char> buffer(1 << 16);
  // With a null key the call returns the section's key names, each ended by a NUL.
  win::DWORD n = win::GetPrivateProfileStringA(s.c_str(), nullptr, "", buffer.data(),
                                               static_cast<win::DWORD>(buffer.size()), m_file_name.c_str());
  std::vector<std::string> keys;
  for (win::DWORD i = 0; i < n;) {
    std::string name(buffer.data() + i);
    if (name.empty()) break;
    // Steps over the name and its NUL: for a, NUL, bc, NUL the count is 5 and i goes 0, 2, 5.
    i += static_cast<win::DWORD>(name.size()) + 1;
    keys.push_back(std::move(name));
  }
  return keys;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  for (const std::string& k : ReadSection(section))
    if (SameText(k, key)) return true;
  return false;
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  std::string s(section), k(key);
  write(s.c_str(), k.c_str(), nullptr);
}

}  // namespace forms
