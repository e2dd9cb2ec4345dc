// SystemParametersInfo for the wallpaper: the picture goes to the
// display's desktop background, its name to WIN.INI and the registry.
#include <win/messages.h>
#include <win/profile.h>
#include <win/system.h>
#include <win/user.h>
#include <win/wallpaper.h>

#include "backend/backend.h"
#include "files/paths.h"
#include "gdi/bmp.h"
#include "registry/registry.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace platform {

namespace {

// Reads and changes the desktop wallpaper through SystemParametersInfoA. A change loads the bitmap
// and hands it to the backend first; only when that succeeds is the name recorded and the change
// announced, each if its flag asks for it. The current name is read back from WIN.INI, while the
// tiling choice comes from the registry.
constexpr const char* desktop_key = "HKEY_CURRENT_USER\\Control Panel\\desktop";

std::string win_ini() {
  char dir[1024] = "";
  win::GetWindowsDirectoryA(dir, sizeof dir);
  return std::string(dir) + "/WIN.INI";
}

// The copy of the background another program had set, kept for giving it
// back (see win/wallpaper.h).
std::string own_background_file() {
  char dir[1024] = "";
  win::GetWindowsDirectoryA(dir, sizeof dir);
  return std::string(dir) + "/UserBackground.bmp";
}

// Before a wallpaper of ours replaces the background another program set
// (or the display's plain one), keep a copy of it; a background of ours
// leaves the copy as it is. Written beside and renamed over, so a copy is
// whole or absent.
void remember_outside_background() {
  Surface outside;
  if (backend().read_desktop_background(outside)) return;
  const std::string file = own_background_file();
  if (outside.width <= 0 || outside.height <= 0) {
    std::remove(file.c_str());
    return;
  }
  std::vector<std::uint8_t> bytes = encode_bmp(outside);
  const std::string part = file + ".new";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      out.close();
      std::remove(part.c_str());
      return;
    }
  }
  if (std::rename(part.c_str(), file.c_str()) != 0) std::remove(part.c_str());
}

// No wallpaper: the background remembered from before the first wallpaper
// of ours, or the display's plain one.
bool give_back_outside_background() {
  ImageResult kept = load_bmp_file(own_background_file());
  if (kept) return backend().set_wallpaper(&kept.image->pixels, false);
  return backend().set_wallpaper(nullptr, false);
}

// A missing value, or any text other than 1, means not tiled.
bool tiled() {
  auto v = registry::read_string(desktop_key, "TileWallPaper");
  return v && *v == "1";
}

// The recorded name: absolute, so that it still names the picture from
// another program's current folder.
std::string absolute(const std::string& mapped) {
  if (!mapped.empty() && mapped[0] == '/') return mapped;
  std::string cwd = current_dir();
  // Without a known current folder the relative name is kept as it is.
  return cwd.empty() ? mapped : cwd + "/" + mapped;
}

struct Windows {
  std::vector<win::HWND> list;
};

// An EnumWindows callback; lp carries the address of the Windows list. It returns TRUE for foreign
// windows too, since FALSE would end the enumeration.
win::BOOL collect_own(win::HWND hwnd, win::LPARAM lp) {
  win::DWORD pid = 0;
  win::GetWindowThreadProcessId(hwnd, &pid);
  if (pid == static_cast<win::DWORD>(getpid())) reinterpret_cast<Windows*>(lp)->list.push_back(hwnd);
  return win::TRUE;
}

}  // namespace

}  // namespace platform

namespace win {

BOOL SystemParametersInfoA(UINT action, UINT ui_param, LPVOID param, UINT win_ini_flags) {
  using namespace platform;
  if (action == SPI_GETDESKWALLPAPER) {
    if (param == nullptr || ui_param == 0) return FALSE;
    GetPrivateProfileStringA("Desktop", "Wallpaper", "", static_cast<char*>(param), ui_param, win_ini().c_str());
    return TRUE;
  }
  if (action != SPI_SETDESKWALLPAPER) return FALSE;
  std::string name = param ? static_cast<const char*>(param) : "";
  std::string recorded;
  if (name.empty() || name == "(None)") {
    if (!give_back_outside_background()) return FALSE;
  } else {
    std::string path = map_path(name);
    ImageResult img = load_bmp_file(path);
    if (!img) return FALSE;
    remember_outside_background();
    if (!backend().set_wallpaper(&img.image->pixels, tiled())) return FALSE;
    recorded = absolute(path);
  }
  if (win_ini_flags & SPIF_UPDATEINIFILE) {
    WritePrivateProfileStringA("Desktop", "Wallpaper", recorded.c_str(), win_ini().c_str());
    registry::write_string(desktop_key, "Wallpaper", recorded);
  }
  if (win_ini_flags & SPIF_SENDCHANGE) {
    Windows own;
    EnumWindows(collect_own, reinterpret_cast<LPARAM>(&own));
    for (HWND w : own.list) SendMessage(w, WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, 0);
  }
  return TRUE;
}

}  // namespace win
