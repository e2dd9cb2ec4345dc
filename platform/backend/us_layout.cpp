// The US keyboard layout in both directions.
#include "backend/us_layout.h"

#include <win/user.h>

namespace platform {

using namespace win;

namespace {

struct UsKey {
  UINT vk;
  char normal;
  char shifted;
};
constexpr UsKey kUsPunctuation[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},    {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},   {VK_SPACE, ' ', ' '},
};
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

SHORT us_layout_vk_key_scan(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<SHORT>(ch - 'a' + 'A');
  if (ch >= 'A' && ch <= 'Z') return static_cast<SHORT>(0x100 | ch);
  if (ch >= '0' && ch <= '9') return static_cast<SHORT>(ch);
  for (int d = 0; d < 10; ++d)
    if (ch == static_cast<unsigned char>(kShiftedDigits[d])) return static_cast<SHORT>(0x100 | ('0' + d));
  for (const UsKey& k : kUsPunctuation) {
    if (ch == static_cast<unsigned char>(k.normal)) return static_cast<SHORT>(k.vk);
    if (ch == static_cast<unsigned char>(k.shifted)) return static_cast<SHORT>(0x100 | k.vk);
  }
  switch (ch) {
    case '\r': return VK_RETURN;
    case '\n': return static_cast<SHORT>(0x200 | VK_RETURN);
    case '\t': return VK_TAB;
    case '\b': return VK_BACK;
    case 0x1B: return VK_ESCAPE;
  }
  if (ch >= 1 && ch <= 26) return static_cast<SHORT>(0x200 | ('A' + ch - 1));
  return -1;
}

std::string us_layout_text(UINT vk, bool shift, bool ctrl, bool alt, bool caps) {
  if (ctrl && !alt) {
    if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk - 'A' + 1));
    if (vk == VK_RETURN) return "\n";
    if (vk == VK_BACK) return "\x7f";
    if (vk == VK_OEM_4) return "\x1b";
    return {};
  }
  if (vk >= 'A' && vk <= 'Z')
    return std::string(1, static_cast<char>((shift != caps) ? vk : vk - 'A' + 'a'));
  if (vk >= '0' && vk <= '9')
    return std::string(1, shift ? kShiftedDigits[vk - '0'] : static_cast<char>(vk));
  for (const UsKey& u : kUsPunctuation)
    if (u.vk == vk) return std::string(1, shift ? u.shifted : u.normal);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return std::string(1, static_cast<char>('0' + vk - VK_NUMPAD0));
  switch (vk) {
    case VK_RETURN: return "\r";
    case VK_BACK: return "\b";
    case VK_TAB: return "\t";
    case VK_ESCAPE: return "\x1b";
    case VK_MULTIPLY: return "*";
    case VK_ADD: return "+";
    case VK_SUBTRACT: return "-";
    case VK_DECIMAL: return ".";
    case VK_DIVIDE: return "/";
  }
  return {};
}

}  // namespace platform
