// Text encodings of files from outside: UTF-8 inside the platform, and
// Windows-1250, the code page older settings and presets files were
// written in.
//
// The Windows-1250 mapping used here covers all 256 byte values: the five
// bytes the code page leaves undefined (0x81 0x83 0x88 0x90 0x98) map to the
// control characters U+0081..U+0098 of the same number, so decoding and
// encoding back reproduce every byte of a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Windows-1250 bytes to UTF-8; never fails.
std::string cp1250_to_utf8(std::string_view bytes);

// UTF-8 to Windows-1250; nothing when the text is not valid UTF-8 or holds
// a character the code page cannot represent.
std::optional<std::string> utf8_to_cp1250(std::string_view text);

// The contents of a text file as UTF-8: the bytes themselves when they are
// valid UTF-8, otherwise their Windows-1250 reading.
std::string decode_text(std::string_view bytes);

}  // namespace platform
