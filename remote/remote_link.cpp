// Finding the panel, sending, and saving the clipboard's picture.
#include "remote_link.h"

#include <win/gdi.h>
#include <win/user.h>

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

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

// libpng reports errors through longjmp; this writer keeps that inside.
bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
               std::string& error) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
      png_write_row(png, const_cast<png_bytep>(rgb.data() + static_cast<std::size_t>(y) * width * 3));
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(file) != 0) ok = false;
  if (!ok) {
    std::remove(path.c_str());
    error = "cannot write " + path;
  }
  return ok;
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
  int width = info.bmWidth, height = info.bmHeight;
  // 32-bit, top-down rows: blue, green, red, unused.
  win::BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = win::BI_RGB;
  std::vector<std::uint8_t> bgrx(static_cast<std::size_t>(width) * height * 4);
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  int lines = win::GetDIBits(dc, bitmap, 0, height, bgrx.data(), &bi, win::DIB_RGB_COLORS);
  win::DeleteDC(dc);
  win::CloseClipboard();
  if (lines != height) {
    error = "the clipboard's picture cannot be read";
    return false;
  }
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
    rgb[i * 3] = bgrx[i * 4 + 2];
    rgb[i * 3 + 1] = bgrx[i * 4 + 1];
    rgb[i * 3 + 2] = bgrx[i * 4];
  }
  return write_png(path, width, height, rgb, error);
}

}  // namespace telvana_remote
