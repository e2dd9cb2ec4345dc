// The US keyboard layout: which key types a character, and what a key
// types. The headless display answers VkKeyScan with it; the window system
// makes a key's text with it when the display gives none.
#pragma once

#include <win/base.h>

#include <string>

namespace platform {

// VkKeyScan's answer for `ch`: the virtual key in the low byte, Shift (1)
// and Ctrl (2) in the high byte; -1 when no key types it.
win::SHORT us_layout_vk_key_scan(char32_t ch);

// The text a press of `vk` types with these modifiers; empty when none.
std::string us_layout_text(win::UINT vk, bool shift, bool ctrl, bool alt, bool caps);

}  // namespace platform
