// Dialogs and menus on a real X display with a window manager: a modal
// dialog takes the keyboard (Enter presses its default button), and the
// menu bar of a framed window opens by a click on its title and chooses by
// a click on an item, with the pointer at the screen positions the
// platform reports, and a press outside the program closes a popup menu.
// Input comes from xdotool, as a person's would. And
// commands that another process sends are performed while two modal
// dialogs are open, one over the other. Each runs without a window manager
// and under openbox, which must still be running at the end (it crashed on
// a restack below an owned dialog it did not manage yet).
#include <gtest/gtest.h>

// Before Xlib's macros (None, Bool) arrive with the Xvfb helper.
#include "backend/backend.h"
#include "gdi/png.h"
#include "x11_support.h"

#include "tests/support/xvfb.h"

#include <win/dialogs.h>
#include <win/gdi.h>
#include <win/menus.h>
#include <win/resources.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

using namespace win;

namespace {

constexpr UINT kCommand = 20100;
constexpr int kCommands = 20;

// The other process: sends kCommands synchronous commands to the window
// "MODAL TARGET" and checks each answer.
int sender_child(const std::string&) {
  HWND target = nullptr;
  for (int tries = 0; tries < 500 && target == nullptr; ++tries) {
    target = FindWindow(nullptr, "MODAL TARGET");
    if (target == nullptr) usleep(10000);
  }
  if (target == nullptr) return 2;
  for (int i = 0; i < kCommands; ++i)
    if (SendMessage(target, WM_COMMAND, kCommand, 100 * i) != 100 * i + 1) return 3;
  return 0;
}

}  // namespace

X11_TEST_CHILDREN({{"sender", sender_child}})

namespace {

telvana::test::Xvfb* g_x = nullptr;

using x11test::OnThisDisplay;
int g_command = 0;
RECT g_dialog_rect{};
std::string g_shot;

void xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  g_x->spawn(argv);
}

LRESULT CALLBACK main_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND) g_command = LOWORD(wp);
  return DefWindowProc(h, m, wp, lp);
}


constexpr DLGITEMTEMPLATE kItems[] = {
    rc::CTEXT("Video driver not found.", IDC_STATIC, 35, 24, 113, 14),
    rc::DEFPUSHBUTTON("OK", IDOK, 67, 50, 50, 14),
    rc::PUSHBUTTON("Cancel", IDCANCEL, 120, 50, 50, 14),
};
constexpr DLGTEMPLATE kDialog{DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0,
                              185, 71, "Vexel", 8, "MS Sans Serif", kItems};

INT_PTR CALLBACK dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      SetTimer(dlg, 1, 700, nullptr);    // the window manager has mapped it by then
      SetTimer(dlg, 2, 8000, nullptr);   // never hang the test
      return TRUE;
    case WM_TIMER:
      KillTimer(dlg, wp);
      if (wp == 1) {
        GetWindowRect(dlg, &g_dialog_rect);
        g_shot = std::string(TELVANA_TEST_DIR) + "/dialog_x11.png";
        g_x->wait_child(g_x->spawn({"/usr/bin/import", "-window", "root", g_shot}), std::chrono::milliseconds(5000));
        xdotool({"key", "Return"});
      } else {
        EndDialog(dlg, -5);
      }
      return TRUE;
    case WM_COMMAND:
      EndDialog(dlg, LOWORD(wp));
      return TRUE;
  }
  return FALSE;
}

class DialogsOnX11 : public ::testing::TestWithParam<bool> {};

TEST_P(DialogsOnX11, TheKeyboardReachesAModalDialogAndTheMouseAMenu) {
  g_command = 0;
  telvana::test::Xvfb x({.width = 800, .height = 600, .window_manager = GetParam()});
  ASSERT_TRUE(x.ok()) << x.error();
  g_x = &x;
  OnThisDisplay display;
  ASSERT_TRUE(display.ok()) << display.error;
  WNDCLASS wc;
  wc.lpfnWndProc = main_proc;
  wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
  wc.lpszClassName = "X11Main";
  ASSERT_NE(RegisterClass(&wc), 0);
  HMENU bar = CreateMenu();
  HMENU window = CreatePopupMenu();
  AppendMenu(window, MF_STRING, 20001, "&160x120\tCtrl+1");
  AppendMenu(window, MF_STRING, 20002, "&240x180\tCtrl+2");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
  HWND main = CreateWindowEx(0, "X11Main", "MARVEX", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr, bar,
                             nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  x11test::pump_messages_until([] { return false; }, std::chrono::milliseconds(600));

  EXPECT_EQ(DialogBoxParam(nullptr, nullptr, main, dialog_proc, 0), -1) << "no template";
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kDialog, main, dialog_proc, 0), IDOK);
  // What the display showed: the dialog's grey face at its place.
  std::ifstream in(g_shot, std::ios::binary);
  std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  platform::ImageResult screen = platform::decode_png(png);
  ASSERT_TRUE(screen) << screen.error;
  const platform::Surface& s = screen.image->pixels;
  ASSERT_EQ(s.width, 800);
  int face = 0;
  for (int y = g_dialog_rect.top + 30; y < g_dialog_rect.bottom - 5; ++y)
    face += s.row(y)[g_dialog_rect.left + 8] == 0xC0C0C0;
  EXPECT_GT(face, 40) << "the dialog is on the screen";
  x11test::pump_messages_until([] { return false; }, std::chrono::milliseconds(300));

  RECT title{};
  ASSERT_TRUE(GetMenuItemRect(main, bar, 0, &title));
  // The popup opens inside the menu loop; a timer there clicks the item.
  static HWND s_main;
  static HMENU s_window;
  s_main = main;
  s_window = window;
  SetTimer(nullptr, 0, 700, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    RECT r{};
    if (!GetMenuItemRect(s_main, s_window, 1, &r)) {
      EndMenu();
      return;
    }
    xdotool({"mousemove", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
             "click", "1"});
  });
  UINT_PTR first_safety = SetTimer(nullptr, 0, 8000, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EndMenu();
  });
  xdotool({"mousemove", std::to_string((title.left + title.right) / 2), std::to_string((title.top + title.bottom) / 2),
           "click", "1"});
  EXPECT_TRUE(x11test::pump_messages_until([] { return g_command != 0; }, std::chrono::milliseconds(9000)));
  EXPECT_EQ(g_command, 20002);
  KillTimer(nullptr, first_safety);

  // A press outside the program's windows closes a popup menu.
  static bool s_timed_out;
  s_timed_out = false;
  SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    xdotool({"mousemove", "780", "580", "click", "1"});
  });
  UINT_PTR safety = SetTimer(nullptr, 0, 8000, [](HWND, UINT, UINT_PTR, DWORD) {
    s_timed_out = true;
    EndMenu();
  });
  EXPECT_EQ(TrackPopupMenu(window, TPM_RETURNCMD, 150, 150, 0, main, nullptr), 0);
  EXPECT_FALSE(s_timed_out) << "the press outside did not reach the menu";
  KillTimer(nullptr, safety);
  DestroyWindow(main);
  if (GetParam()) {
    EXPECT_TRUE(x.window_manager_running()) << "openbox ended";
  }
  g_x = nullptr;
}

// Depth of open modal dialogs, and what the target saw at which depth.
int g_depth = 0;
int g_commands_at_depth_2 = 0;
pid_t g_sender = 0;

LRESULT CALLBACK target_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND && LOWORD(wp) == kCommand) {
    g_commands_at_depth_2 += g_depth == 2;
    return lp + 1;
  }
  return DefWindowProc(h, m, wp, lp);
}

constexpr DLGITEMTEMPLATE kPlainItems[] = {rc::DEFPUSHBUTTON("OK", IDOK, 5, 5, 50, 14)};
constexpr DLGTEMPLATE kPlain{DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION, 0, 10, 10, 80, 30, "Modal", 8,
                             "MS Sans Serif", kPlainItems};

std::optional<int> g_sender_status;

INT_PTR CALLBACK nested_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      ++g_depth;
      SetWindowLongPtr(dlg, DWLP_USER, lp);
      SetTimer(dlg, 1, lp == 1 ? 50 : 20, nullptr);
      SetTimer(dlg, 2, 10000, nullptr);  // never hang the test
      if (lp == 2) g_sender = g_x->spawn({x11test::self_exe()}, x11test::child_env("sender", ""));
      return TRUE;
    case WM_TIMER:
      if (wp == 2) {
        EndDialog(dlg, -5);
      } else if (GetWindowLongPtr(dlg, DWLP_USER) == 1) {
        KillTimer(dlg, 1);
        DialogBoxIndirectParam(nullptr, &kPlain, dlg, nested_proc, 2);
        EndDialog(dlg, 1);
      } else if ((g_sender_status = g_x->wait_child(g_sender, std::chrono::milliseconds(0)))) {
        EndDialog(dlg, 2);
      }
      return TRUE;
    case WM_DESTROY:
      --g_depth;
      return FALSE;
  }
  return FALSE;
}

TEST_P(DialogsOnX11, AnotherProcesssCommandsArePerformedInsideNestedModalDialogs) {
  g_depth = g_commands_at_depth_2 = 0;
  g_sender_status.reset();
  telvana::test::Xvfb x({.width = 800, .height = 600, .window_manager = GetParam()});
  ASSERT_TRUE(x.ok()) << x.error();
  g_x = &x;
  OnThisDisplay display;
  ASSERT_TRUE(display.ok()) << display.error;
  WNDCLASS wc;
  wc.lpfnWndProc = target_proc;
  wc.lpszClassName = "ModalTarget";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND target = CreateWindowEx(0, "ModalTarget", "MODAL TARGET", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kPlain, target, nested_proc, 1), 1);
  ASSERT_TRUE(g_sender_status.has_value()) << "the other process did not finish";
  EXPECT_TRUE(WIFEXITED(*g_sender_status) && WEXITSTATUS(*g_sender_status) == 0) << *g_sender_status;
  EXPECT_EQ(g_commands_at_depth_2, kCommands);
  DestroyWindow(target);
  if (GetParam()) {
    EXPECT_TRUE(x.window_manager_running()) << "openbox ended";
  }
  g_x = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Display, DialogsOnX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "Openbox" : "NoWindowManager");
                         });

}  // namespace
