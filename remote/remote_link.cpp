// Finding the panel, sending, and saving the clipboard's picture.
#include "remote_link.h"

#include <win/gdi.h>
#include <win/user.h>

#include <cstring>

namespace telvana_remote {

namespace {

struct Search {
  win::HWND found = nullptr;
};

win::BOOL CALLBACK consider(win::HWND hwnd, win::LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  char name[64] = {};
  char caption[64] = {};
  win::GetClassName(hwnd, name, sizeof name);
  win::GetWindowText(hwnd, caption, sizeof caption);
  if (std::strcmp(name, "TForm1") != 0 || std::strcmp(caption, "Telvana") != 0) return win::TRUE;
  // A window of another program of the suite with the same names (or one
  // that does not take messages) does not answer the ping with 1.
  if (send_action(hwnd, marvex::RemoteAction::Ping, 0) != 1) return win::TRUE;
  search->found = hwnd;
  return win::FALSE;
}

}  // namespace

win::HWND find_panel() {
  Search search;
  win::EnumWindows(consider, reinterpret_cast<win::LPARAM>(&search));
  return search.found;
}

win::LRESULT send_action(win::HWND panel, marvex::RemoteAction action, std::int32_t argument) {
  return win::SendMessage(panel, marvex::WM_TELVANA_REMOTE, static_cast<win::WPARAM>(action),
                          static_cast<win::LPARAM>(argument));
}

bool save_clipboard_picture(const std::string& path, std::string& error) {
  if (!win::OpenClipboard(nullptr)) {
    error = "the clipboard cannot be opened";
    return false;
  }
  auto bitmap = static_cast<win::HBITMAP>(win::GetClipboardData(win::CF_BITMAP));
  win::BITMAP info{};
  if (!bitmap || !win::GetObject(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
    win::CloseClipboard();
    error = "the clipboard holds no picture";
    return false;
  }
  bool saved = win::SaveBitmapToPng(bitmap, path.c_str());
  win::CloseClipboard();
  if (!saved) error = "cannot write " + path;
  return saved;
}

}  // namespace telvana_remote
