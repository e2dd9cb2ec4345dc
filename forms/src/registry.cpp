// TRegistry over the platform's registry functions.
#include <forms/registry.h>

#include <win/system.h>

#include <vector>

namespace forms {

// Keeps one registry key open below a root and reads and writes string values in it. Values need a
// successful OpenKey() first: without one WriteString() throws, ReadString() returns an empty
// string and ValueExists() returns false. Switching to another root closes the open key, because
// its handle and path belong to the old root.
void TRegistry::SetRootKey(win::HKEY root) {
  if (root == m_root) return;
  CloseKey();
  m_root = root;
}

// A leading backslash starts from the root; otherwise the key is taken below the open one. With
// "Software\App" open, "Forms" becomes "Software\App\Forms" and "\Forms" becomes "Forms".
std::string TRegistry::full_path(std::string_view key) const {
  if (!key.empty() && key.front() == '\\') return std::string(key.substr(1));
  if (m_current && !m_path.empty()) return m_path + "\\" + std::string(key);
  return std::string(key);
}

bool TRegistry::OpenKey(std::string_view key, bool can_create) {
  std::string path = full_path(key);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  win::HKEY opened = nullptr;
  win::LONG r = can_create
                    ? win::RegCreateKeyExA(m_root, path.c_str(), 0, nullptr, win::REG_OPTION_NON_VOLATILE,
                                           win::KEY_ALL_ACCESS, nullptr, &opened, nullptr)
                    : win::RegOpenKeyExA(m_root, path.c_str(), 0, win::KEY_ALL_ACCESS, &opened);
  if (r != static_cast<win::LONG>(win::ERROR_SUCCESS)) return false;
  // The old key is closed only after the new one has opened, so a failed call leaves the current
  // key usable.
  CloseKey();
  m_current = opened;
  m_path = path;
  return true;
}

void TRegistry::CloseKey() {
  if (m_current) win::RegCloseKey(m_current);
  m_current = nullptr;
  m_path.clear();
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
  std::string n(name), v(value);
  // A missing key is turned into an error code so that both failures reach the same throw. The
  // size counts the terminating NUL.
  win::LONG r = m_current ? win::RegSetValueExA(m_current, n.c_str(), 0, win::REG_SZ,
                                                reinterpret_cast<const win::BYTE*>(v.c_str()),
                                                static_cast<win::DWORD>(v.size() + 1))
                          : static_cast<win::LONG>(win::ERROR_INVALID_HANDLE);
  if (r != static_cast<win::LONG>(win::ERROR_SUCCESS))
    throw ERegistryException("Failed to set data for '" + n + "'");
}

std::string TRegistry::ReadString(std::string_view name) const {
  if (!m_current) return {};
  std::string n(name);
  win::DWORD type = 0, size = 0;
  if (win::RegQueryValueExA(m_current, n.c_str(), nullptr, &type, nullptr, &size) !=
      static_cast<win::LONG>(win::ERROR_SUCCESS))
    return {};
  // The extra zero byte ends the text even if the value was stored without a NUL: three stored
  // bytes get a buffer of four.
  std::vector<win::BYTE> data(size + 1, 0);
  if (win::RegQueryValueExA(m_current, n.c_str(), nullptr, &type, data.data(), &size) !=
      static_cast<win::LONG>(win::ERROR_SUCCESS))
    return {};
  return std::string(reinterpret_cast<const char*>(data.data()));
}

bool TRegistry::ValueExists(std::string_view name) const {
  if (!m_current) return false;
  std::string n(name);
  win::DWORD size = 0;
  return win::RegQueryValueExA(m_current, n.c_str(), nullptr, nullptr, nullptr, &size) ==
         static_cast<win::LONG>(win::ERROR_SUCCESS);
}

}  // namespace forms
