// The key a resource name is filed under, for the tables of every layer that
// keeps resources by name (the resource registry, the icon and cursor table):
// "#n" for a number (MAKEINTRESOURCE, or a name written "#n"), else the name
// in upper case. Header-only, like the rest of common/.
#pragma once

#include "common/utf8.h"

#include <win/base.h>

#include <cstdlib>
#include <string>

namespace platform {

inline std::string registry_key(win::LPCSTR name) {
  if (name == nullptr) return {};
  if (win::IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<win::UINT_PTR>(name));
  std::string s = name;
  if (s.size() > 1 && s[0] == '#') {
    char* end = nullptr;
    unsigned long n = std::strtoul(s.c_str() + 1, &end, 10);
    if (*end == '\0' && n <= 0xFFFF) return "#" + std::to_string(n);
  }
  return utf8::ascii_upper(s);
}

}  // namespace platform
