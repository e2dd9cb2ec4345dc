// The registry as the form library offers it: a root key, one open key at
// a time, string values.
#pragma once

#include <forms/classes.h>

#include <win/desktop.h>

#include <string>

namespace forms {

class TRegistry : public TObject {
public:
  TRegistry() = default;
  ~TRegistry() override { CloseKey(); }
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  win::HKEY RootKey() const { return m_root; }
  void SetRootKey(win::HKEY root);
  // The open key's path below the root, without the leading backslash.
  const std::string& CurrentPath() const { return m_path; }

  // Opens `key`: a path starting with "\" from the root key, otherwise
  // below the key open now. Without `can_create` a missing key is not made
  // and the answer is false. The key open before is closed.
  bool OpenKey(std::string_view key, bool can_create);
  void CloseKey();

  // Raises ERegistryException "Failed to set data for '%s'" when the write fails.
  void WriteString(std::string_view name, std::string_view value);
  // The value's text; "" when it is missing.
  std::string ReadString(std::string_view name) const;
  bool ValueExists(std::string_view name) const;

private:
  std::string full_path(std::string_view key) const;
  win::HKEY m_root = win::HKEY_CURRENT_USER;
  win::HKEY m_current = nullptr;
  std::string m_path;
};

}  // namespace forms
