// The registry store's internals, for the platform's own settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::registry {

// registry.ini in the Windows directory; empty when that cannot be made.
std::string store_path();

// A string value of a key given by its full path
// ("HKEY_LOCAL_MACHINE\Software\Telvana\Platform"); nothing when the key or
// value is missing or the value is not a string.
std::optional<std::string> read_string(std::string_view key_path, std::string_view name);
// Sets a REG_SZ value, creating the key; false (last error set) on failure.
bool write_string(std::string_view key_path, std::string_view name, std::string_view value);

}  // namespace platform::registry
