// Shell_NotifyIcon on the headless display: the icon table by window and
// id, what the display is asked to show (picture, hint), and mouse input on
// the icon posted to the window as its callback message.
#include <gtest/gtest.h>

#include <win/gdi.h>
#include <win/shell.h>

#include "user/headless/headless.h"
#include "user_support.h"

#include <cstring>

using namespace win;
using user_test::HeadlessTest;
using user_test::recorder;

namespace {

constexpr UINT callback = WM_USER + 77;

// A 16 x 16 icon: red, with a transparent top-left quarter (by its mask).
HICON test_icon() {
  std::vector<std::uint32_t> px(256, 0x00FF0000);
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 16;
  bi.bmiHeader.biHeight = -16;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::memcpy(bits, px.data(), px.size() * 4);
  // The AND mask: white (1) where the icon is transparent.
  std::uint8_t mask_rows[16 * 2] = {};
  for (int y = 0; y < 8; ++y) mask_rows[y * 2] = 0xFF;
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, mask_rows);
  ICONINFO info;
  info.hbmColor = colour;
  info.hbmMask = mask;
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(colour);
  DeleteObject(mask);
  return icon;
}

NOTIFYICONDATA data(HWND w, UINT id, UINT flags, const char* tip = "") {
  NOTIFYICONDATA d;
  d.hWnd = w;
  d.uID = id;
  d.uFlags = flags;
  d.uCallbackMessage = callback;
  std::strncpy(d.szTip, tip, sizeof d.szTip - 1);
  return d;
}

}  // namespace

struct NotifyIcon : HeadlessTest {};

TEST_F(NotifyIcon, AddModifyDeleteByWindowAndId) {
  HWND w = top("owner", WS_OVERLAPPED, 0, 0, 100, 100);
  HICON icon = test_icon();
  auto d = data(w, 5, NIF_ICON | NIF_TIP | NIF_MESSAGE, "Telvana (ČT1)");
  d.hIcon = icon;
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &d)) << "the same window and id twice";
  auto& shown = platform::backend().tray_icons();
  ASSERT_EQ(shown.size(), 1u);
  const platform::TrayIconSpec& s = shown.begin()->second;
  EXPECT_EQ(s.tip, "Telvana (ČT1)");
  ASSERT_EQ(s.width, 16);
  ASSERT_EQ(s.height, 16);
  EXPECT_EQ(s.argb[0] >> 24, 0u);                        // transparent corner
  EXPECT_EQ(s.argb[15 * 16 + 15], 0xFFFF0000u);          // red elsewhere

  auto tip_only = data(w, 5, NIF_TIP, "Telvana (Nova)");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &tip_only));
  EXPECT_EQ(shown.begin()->second.tip, "Telvana (Nova)");
  EXPECT_EQ(shown.begin()->second.width, 16) << "the picture stays when only the hint changes";
  auto other = data(w, 6, NIF_TIP, "x");
  EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &other));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &other));
  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &d));
  EXPECT_TRUE(shown.empty());
  DestroyIcon(icon);
}

TEST_F(NotifyIcon, ClicksArriveAsTheCallbackMessage) {
  HWND w = top("owner", WS_OVERLAPPED, 0, 0, 100, 100);
  auto d = data(w, 9, NIF_MESSAGE | NIF_TIP, "hint");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  auto* sink = platform::backend().tray_events();
  ASSERT_NE(sink, nullptr);
  std::uint32_t id = platform::backend().tray_icons().begin()->first;
  auto mouse = [&](platform::MouseAction a, platform::MouseButton b) {
    platform::MouseInput in;
    in.action = a;
    in.button = b;
    in.screen = {790, 590};
    sink->tray_mouse(id, in);
  };
  using platform::MouseAction;
  using platform::MouseButton;
  mouse(MouseAction::Move, MouseButton{});
  mouse(MouseAction::Down, MouseButton::Left);
  mouse(MouseAction::Up, MouseButton::Left);
  mouse(MouseAction::Down, MouseButton::Left);  // at once: a double click
  mouse(MouseAction::Up, MouseButton::Left);
  mouse(MouseAction::Down, MouseButton::Right);
  mouse(MouseAction::Up, MouseButton::Right);
  platform::headless::advance();
  std::vector<LPARAM> got;
  for (auto& s : recorder().log)
    if (s.hwnd == w && s.msg == callback) {
      EXPECT_EQ(s.wp, 9u);
      got.push_back(s.lp);
    }
  EXPECT_EQ(got, (std::vector<LPARAM>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                      WM_RBUTTONDOWN, WM_RBUTTONUP}));
  // A menu opened from the handler appears where the click was.
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 790);
  EXPECT_EQ(p.y, 590);
}
