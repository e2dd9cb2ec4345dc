// Reading a whole data file (a picture, an icon) that a program names, with
// no way for the name to hold the program up: only a regular file is read,
// and it is opened without blocking, so a FIFO or a device with that name is
// refused at once instead of waiting for a writer or reading for ever.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Reads the regular file at the POSIX `path` into *bytes. Returns false, with
// *error saying why ("... is not a regular file", "... is too large", the
// system's reason), for anything else or a file longer than max_bytes.
bool read_regular_file(const std::string& path, std::uint64_t max_bytes, std::vector<std::uint8_t>* bytes,
                       std::string* error);

}  // namespace platform
