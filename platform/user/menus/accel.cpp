// Accelerator tables: CreateAcceleratorTable and friends, and
// TranslateAccelerator, which turns a matching key message into WM_COMMAND
// for the program's window.
#include "user/menus/menu.h"

#include <map>
#include <vector>

namespace platform {

using namespace win;

namespace {

struct AccelTables {
  std::map<UINT_PTR, std::vector<ACCEL>> tables;
  UINT_PTR next = 0x00200000;
};

AccelTables& accel_tables() {
  static AccelTables tables;
  return tables;
}

std::vector<ACCEL>* find_table(HACCEL h) {
  auto it = accel_tables().tables.find(reinterpret_cast<UINT_PTR>(h));
  return it == accel_tables().tables.end() ? nullptr : &it->second;
}

bool key_down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The entry a key message matches, or null. Virtual-key entries match a
// key press with exactly their Shift, Ctrl and Alt state; character
// entries match the character, with Alt for FALT.
const ACCEL* match(const std::vector<ACCEL>& table, const MSG& msg) {
  bool keydown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
  if (!keydown && !character) return nullptr;
  bool shift = key_down(VK_SHIFT), ctrl = key_down(VK_CONTROL), alt = key_down(VK_MENU);
  for (const ACCEL& a : table) {
    if (a.fVirt & FVIRTKEY) {
      if (!keydown || msg.wParam != a.key) continue;
      if (shift != ((a.fVirt & FSHIFT) != 0) || ctrl != ((a.fVirt & FCONTROL) != 0) ||
          alt != ((a.fVirt & FALT) != 0))
        continue;
      return &a;
    }
    if (!character || msg.wParam != a.key) continue;
    if (((a.fVirt & FALT) != 0) != (msg.message == WM_SYSCHAR)) continue;
    return &a;
  }
  return nullptr;
}

}  // namespace

}  // namespace platform

namespace win {

using namespace platform;

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (entries == nullptr || count <= 0) return nullptr;
  UINT_PTR value = accel_tables().next++;
  accel_tables().tables[value] = std::vector<ACCEL>(entries, entries + count);
  return reinterpret_cast<HACCEL>(value);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  return accel_tables().tables.erase(reinterpret_cast<UINT_PTR>(table)) ? TRUE : FALSE;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count) {
  std::vector<ACCEL>* t = find_table(table);
  if (t == nullptr) return 0;
  if (entries == nullptr) return static_cast<int>(t->size());
  int n = std::min(count, static_cast<int>(t->size()));
  for (int i = 0; i < n; ++i) entries[i] = (*t)[static_cast<std::size_t>(i)];
  return std::max(n, 0);
}

int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg) {
  std::vector<ACCEL>* t = find_table(table);
  if (t == nullptr || msg == nullptr || !IsWindow(hwnd)) return 0;
  const ACCEL* a = match(*t, *msg);
  if (a == nullptr) return 0;
  WORD cmd = a->cmd;
  // A greyed item of the window's menu takes the key but gives no command.
  if (HMENU menu = GetMenu(hwnd)) {
    UINT state = GetMenuState(menu, cmd, MF_BYCOMMAND);
    if (state != static_cast<UINT>(-1) && !(state & MF_POPUP) && (state & (MF_GRAYED | MF_DISABLED)))
      return 1;
  }
  SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
  return 1;
}

}  // namespace win
