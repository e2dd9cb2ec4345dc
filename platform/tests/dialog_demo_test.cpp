// A small window program on the headless display: a main window with a
// child and a menu bar, and a modal dialog with the standard controls over
// it. The screenshot is written for a person to look at, and its pixels
// are checked where the picture is the behaviour: the grey face, the
// default button's dark frame, the sunken white edit field, the checked
// box and radio button.
#include "user_support.h"

#include <win/dialogs.h>
#include <win/gdi.h>
#include <win/menus.h>
#include <win/resources.h>

#include <string>

using namespace user_test;
namespace hl = platform::headless;

namespace {

// The radio ids must stay consecutive, because CheckRadioButton takes the first and last id of a
// range. Counting on from kGroup = 100 gives kWarm 101, kCold 102 and kAuto 103, so a new id
// belongs outside those three.
enum : WORD {
  kGroup = 100, kWarm, kCold, kAuto, kOnTop, kRibbon, kLabel, kName, kFrame, kList,
  kFileExit = 200, kWindowSmall, kWindowLarge, kWindowOnTop,
};

// Positions and sizes are in dialog units, and the order of the entries is the tab order. WS_GROUP
// on the first radio button starts the group that the other two belong to.
constexpr DLGITEMTEMPLATE kDemoItems[] = {
    rc::GROUPBOX("Colour temperature", kGroup, 7, 5, 100, 52),
    rc::AUTORADIOBUTTON("&Warm", kWarm, 14, 17, 80, 10, WS_GROUP | WS_TABSTOP),
    rc::AUTORADIOBUTTON("C&old", kCold, 14, 29, 80, 10),
    rc::AUTORADIOBUTTON("&Automatic", kAuto, 14, 41, 80, 10),
    rc::AUTOCHECKBOX("Always on &top", kOnTop, 116, 9, 90, 10),
    rc::AUTOCHECKBOX("Show the &ribbon", kRibbon, 116, 23, 90, 10),
    rc::LTEXT("Station &name:", kLabel, 116, 40, 60, 8),
    rc::EDITTEXT(kName, 116, 50, 92, 13, ES_AUTOHSCROLL),
    rc::control("STATIC", "", kFrame, SS_BLACKFRAME, 7, 62, 100, 28),
    rc::CTEXT("Telvana", IDC_STATIC, 10, 71, 94, 10),
    rc::DEFPUSHBUTTON("OK", IDOK, 116, 74, 44, 14),
    rc::PUSHBUTTON("Cancel", IDCANCEL, 164, 74, 44, 14),
};
// The lowest control, the black frame, ends at 62 + 28 = 90 of the 95 units. The strip left below
// it is where the test samples the bare dialog face, so a control placed there would break that
// check.
constexpr DLGTEMPLATE kDemo{DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                            0, 30, 20, 215, 95, "Vexel Configuration", 8, "MS Sans Serif", kDemoItems};

constexpr MENUTEMPLATEITEM kFile[] = {rc::MENUITEM("E&xit\tAlt+X", kFileExit)};
// The greyed, checked and separator entries are here so that the open menu has each of these to
// draw. Text after the tab character is the shortcut column.
constexpr MENUTEMPLATEITEM kWindow[] = {
    rc::MENUITEM("&160x120\tCtrl+1", kWindowSmall),
    rc::MENUITEM("&640x480\tCtrl+4", kWindowLarge, MF_GRAYED),
    rc::SEPARATOR,
    rc::MENUITEM("On &Top\tCtrl+T", kWindowOnTop, MF_CHECKED),
};
// Window sits at position 1, counted from zero; the menu test relies on that in GetSubMenu and
// GetMenuItemRect.
constexpr MENUTEMPLATEITEM kMainMenu[] = {rc::POPUP("&File", kFile), rc::POPUP("&Window", kWindow)};

LRESULT CALLBACK main_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(h, m, wp, lp); }

// demo_proc fills this while the dialog is alive, and the test reads it after the modal call has
// returned, when the controls no longer exist to be measured. main_enabled starts as true so that
// the check for a disabled owner passes only on a real reading.
struct DemoRun {
  std::string shot_path;
  bool shot_ok = false;
  platform::Surface screen;
  RECT ok, cancel, edit, on_top, dialog;
  bool main_enabled = true;
};
// Must point at a DemoRun before the dialog opens, since the WM_TIMER branch of demo_proc uses it
// without a null check.
DemoRun* g_run = nullptr;

INT_PTR CALLBACK demo_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      CheckRadioButton(dlg, kWarm, kAuto, kCold);
      CheckDlgButton(dlg, kOnTop, BST_CHECKED);
      SetDlgItemText(dlg, kName, "Česká televize");
      // The picture has to wait until the dialog has been shown and painted, which happens only
      // after WM_INITDIALOG returns; the timer takes it 200 ms later from inside the modal loop.
      SetTimer(dlg, 1, 200, nullptr);
      // Returning FALSE after setting the focus keeps it on the check box. A focused push button
      // other than OK would take over the default frame that the test looks for on OK.
      SetFocus(GetDlgItem(dlg, kRibbon));
      return FALSE;
    case WM_TIMER:
      // SetTimer repeats until it is killed, so this makes it a single shot.
      KillTimer(dlg, 1);
      GetWindowRect(GetDlgItem(dlg, IDOK), &g_run->ok);
      GetWindowRect(GetDlgItem(dlg, IDCANCEL), &g_run->cancel);
      GetWindowRect(GetDlgItem(dlg, kName), &g_run->edit);
      GetWindowRect(GetDlgItem(dlg, kOnTop), &g_run->on_top);
      GetWindowRect(dlg, &g_run->dialog);
      // For a popup dialog GetParent gives the owner, here the main window.
      g_run->main_enabled = IsWindowEnabled(GetParent(dlg)) != FALSE;
      g_run->screen = hl::screenshot();
      g_run->shot_ok = hl::write_screenshot(g_run->shot_path);
      EndDialog(dlg, IDOK);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dlg, LOWORD(wp));
      return TRUE;
  }
  return FALSE;
}

// Turns the surface's own pixel format into a COLORREF, so that the result compares directly with
// GetSysColor. The coordinates are not range-checked here; the caller keeps them on the surface.
COLORREF at(const platform::Surface& s, int x, int y) { return platform::pixel_to_colorref(s.row(y)[x]); }

// A fixed screen size keeps the screenshots comparable and holds both main windows whole: the
// larger one ends at 20 + 480 = 500 across and 20 + 330 = 350 down.
class DialogDemo : public HeadlessTest {
protected:
  int screen_width() override { return 640; }
  int screen_height() override { return 400; }
};

TEST_F(DialogDemo, MainWindowWithMenuAndModalDialogLooksClassic) {
  // Both resources are looked up by name later, so they have to be registered before LoadMenu and
  // DialogBoxParam run.
  ASSERT_TRUE(AddDialogResource(nullptr, "DEMO", kDemo));
  ASSERT_TRUE(AddMenuResource(nullptr, "MAIN", kMainMenu));
  WNDCLASS wc;
  wc.lpfnWndProc = main_proc;
  wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
  wc.lpszClassName = "DemoMain";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND main = CreateWindowEx(0, "DemoMain", "MARVEX", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 480, 330,
                             nullptr, LoadMenu(nullptr, "MAIN"), nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  HWND child = CreateWindowEx(WS_EX_CLIENTEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_WHITERECT, 10, 10, 160, 120,
                              main, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  hl::advance();

  DemoRun run;
  run.shot_path = std::string(TELVANA_TEST_DIR) + "/dialog_demo.png";
  g_run = &run;
  // Blocks in the dialog's own message loop until the timer branch of demo_proc calls EndDialog,
  // which is where the IDOK below comes from.
  INT_PTR r = DialogBoxParam(nullptr, "DEMO", main, demo_proc, 0);
  g_run = nullptr;
  EXPECT_EQ(r, IDOK);
  EXPECT_TRUE(run.shot_ok);
  // Stops the test before any pixel is read if the surface was never filled.
  ASSERT_EQ(run.screen.width, 640);
  EXPECT_FALSE(run.main_enabled) << "the owner is disabled while the dialog runs";
  EXPECT_TRUE(IsWindowEnabled(main)) << "and enabled again after it";

  const platform::Surface& s = run.screen;
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  EXPECT_EQ(at(s, run.dialog.left + 12, run.dialog.bottom - 8), face);
  // The default button's dark frame takes the outermost pixel, which pushes the raised edge one
  // pixel in. Cancel has no such frame, so its highlight begins right at the corner.
  EXPECT_EQ(at(s, run.ok.left, run.ok.top), GetSysColor(COLOR_WINDOWFRAME)) << "the default button's dark frame";
  EXPECT_EQ(at(s, run.ok.left + 1, run.ok.top + 1), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(at(s, run.cancel.left, run.cancel.top), GetSysColor(COLOR_3DHILIGHT)) << "a plain raised button";
  // The right and bottom of a RECT lie just outside the window, so the last pixel is at minus one.
  EXPECT_EQ(at(s, run.cancel.right - 1, run.cancel.bottom - 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(at(s, run.edit.left, run.edit.top), GetSysColor(COLOR_3DSHADOW)) << "the edit field is sunken";
  EXPECT_EQ(at(s, run.edit.right - 1, run.edit.bottom - 1), GetSysColor(COLOR_3DHILIGHT));
  // Four pixels in from the corner is past the sunken edge, on the field's own background.
  EXPECT_EQ(at(s, run.edit.right - 4, run.edit.bottom - 4), GetSysColor(COLOR_WINDOW));
  // The check mark's top-right pixel inside the checked box.
  int box_top = run.on_top.top + (run.on_top.bottom - run.on_top.top - 13) / 2;
  // The box is 13 pixels high and centred in the control: in a control 17 pixels high it starts
  // (17 - 13) / 2 = 2 below the top. Both samples are on the same row of the box, one on the mark
  // and one beside it.
  EXPECT_EQ(at(s, run.on_top.left + 9, box_top + 3), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(at(s, run.on_top.left + 3, box_top + 3), GetSysColor(COLOR_WINDOW));
}

// The menu bar's Window menu open over the main window, with a submenu:
// check mark, greyed item, separator, shortcut texts, item picture, arrow.
TEST_F(DialogDemo, AnOpenMenuLooksClassic) {
  ASSERT_TRUE(AddMenuResource(nullptr, "MAIN", kMainMenu));
  WNDCLASS wc;
  wc.lpfnWndProc = main_proc;
  wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
  wc.lpszClassName = "DemoMain";
  ASSERT_NE(RegisterClass(&wc), 0);
  HMENU bar = LoadMenu(nullptr, "MAIN");
  // The handle belongs to the loaded menu, so the entries appended below change that copy and not
  // the constant template.
  HMENU window = GetSubMenu(bar, 1);
  HMENU tools = CreatePopupMenu();
  AppendMenu(tools, MF_STRING, 300, "I2C Mi&xer");
  AppendMenu(tools, MF_STRING, 301, "&VPS Info");
  AppendMenu(window, MF_SEPARATOR, 0, nullptr);
  // With MF_POPUP the id argument carries the submenu's handle. Tools must stay the last entry,
  // because the key sequence below reaches it with a single Up.
  AppendMenu(window, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "&Tools");
  // A picture with a transparent face-grey key, as the tools menu has.
  HBITMAP pic = CreateBitmap(16, 16, 1, 32, nullptr);
  {
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, pic);
    RECT all{0, 0, 16, 16}, inner{3, 3, 13, 13};
    FillRect(mem, &all, GetSysColorBrush(COLOR_3DFACE));
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    // The inner square leaves a border three pixels wide in the key colour around a 10 x 10 green
    // block.
    FillRect(mem, &inner, green);
    DeleteObject(green);
    // The bitmap has to leave the memory DC before the menu can draw it, as a bitmap can be
    // selected into only one DC at a time.
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  MENUITEMINFO info;
  info.fMask = MIIM_BITMAP;
  info.hbmpItem = pic;
  // TRUE means that 0 is a position and not an id; the mask limits the change to the picture, so
  // text and id stay as they were.
  SetMenuItemInfo(tools, 0, TRUE, &info);
  HWND main = CreateWindowEx(0, "DemoMain", "MARVEX", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 260, nullptr,
                             bar, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  hl::advance();
  // These are static because the timer callback is a plain function pointer and its lambda can
  // capture nothing. They are reset below so that a repeated run in the same process starts
  // afresh.
  static platform::Surface shot;
  static bool written = false;
  shot = platform::Surface{};
  written = false;
  SetFocus(main);
  // Alt+W opens Window; Up reaches Tools at the bottom; Right opens it.
  hl::key_down(VK_MENU);
  hl::key_press('W');
  hl::key_up(VK_MENU);
  hl::key_press(VK_UP);
  hl::key_press(VK_RIGHT);
  // Without a window the system picks the timer's id and passes it to the callback, which needs it
  // to stop the timer. The callback runs while the menu is still open, takes the picture and then
  // queues one Esc for each level: Tools, Window and the bar.
  SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    shot = hl::screenshot();
    written = hl::write_screenshot(std::string(TELVANA_TEST_DIR) + "/menu_demo.png");
    hl::key_press(VK_ESCAPE);
    hl::key_press(VK_ESCAPE);
    hl::key_press(VK_ESCAPE);
  });
  hl::advance(200);
  ASSERT_TRUE(written);
  RECT title{};
  // The rectangle is in screen coordinates, which match the full-screen picture without any
  // conversion.
  ASSERT_TRUE(GetMenuItemRect(main, bar, 1, &title));
  EXPECT_EQ(at(shot, title.left + 2, title.top + 2), GetSysColor(COLOR_HIGHLIGHT)) << "the open title is highlighted";
  // #32768 is the window class of popup menus; finding none proves that the Esc keys closed every
  // level.
  EXPECT_EQ(FindWindow("#32768", nullptr), nullptr);
  // A menu does not own its items' bitmaps, so the test frees this one, once the menu has closed.
  DeleteObject(pic);
}

// The rest of the standard controls in one dialog: a list box with its
// scroll bar and selection, a read-only memo, a field with selected text,
// disabled controls, an etched frame and an icon.
TEST_F(DialogDemo, TheOtherControlsLookClassicToo) {
  // The ids are plain numbers that the procedure below repeats: 21 is the list, 2 the memo, 3 the
  // field with the selection, 4 and 5 the disabled check box and radio button, 7 the disabled
  // field.
  static const DLGITEMTEMPLATE kItems[] = {
      rc::LISTBOX(21, 7, 7, 80, 50),
      rc::EDITTEXT(2, 94, 7, 110, 40, ES_MULTILINE | ES_READONLY | WS_VSCROLL),
      rc::EDITTEXT(3, 94, 52, 110, 12, ES_AUTOHSCROLL),
      rc::AUTOCHECKBOX("Disabled check", 4, 7, 62, 80, 10, WS_DISABLED),
      rc::AUTORADIOBUTTON("Disabled radio", 5, 7, 74, 80, 10, WS_DISABLED | WS_GROUP),
      rc::PUSHBUTTON("Disabled", 6, 94, 70, 50, 14, WS_DISABLED),
      rc::EDITTEXT(7, 148, 70, 56, 14, WS_DISABLED),
      rc::control("STATIC", "", 8, SS_ETCHEDFRAME, 7, 88, 197, 30),
      rc::ICON(MAKEINTRESOURCE(32516), 9, 12, 92),
      rc::LTEXT("An && in a label, and a\ttab", 10, 40, 96, 160, 16, SS_NOPREFIX),
      rc::DEFPUSHBUTTON("OK", IDOK, 154, 124, 50, 14),
  };
  static const DLGTEMPLATE kGallery{DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                        0, 0, 0, 211, 144, "Controls", 8, "MS Sans Serif", kItems};
  struct Shot {
    platform::Surface screen;
    bool ok = false;
    RECT list, ok_button;
  };
  // Static for the same reason as in the menu test: a dialog procedure is a plain function
  // pointer, so the lambda cannot capture a local.
  static Shot shot;
  shot = Shot{};
  auto proc = [](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    if (msg == WM_INITDIALOG) {
      for (const char* s : {"ČT1", "ČT2", "Nova", "Prima", "Barrandov", "Óčko", "Relax", "Šlágr"})
        SendDlgItemMessage(dlg, 21, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
      SendDlgItemMessage(dlg, 21, LB_SETCURSEL, 2, 0);
      SetDlgItemText(dlg, 2, "Vexel shows the tuner's picture.\r\nIt obeys the panel's commands.\r\n"
                             "Line three\r\nLine four\r\nLine five");
      SetDlgItemText(dlg, 3, "Selected text here");
      SetDlgItemText(dlg, 7, "Greyed");
      CheckDlgButton(dlg, 4, BST_CHECKED);
      CheckDlgButton(dlg, 5, BST_CHECKED);
      // An edit field normally hides its selection without the focus, so the field gets the focus
      // here and keeps it through the FALSE below. The range 0 to 8 covers the word "Selected".
      SetFocus(GetDlgItem(dlg, 3));
      SendDlgItemMessage(dlg, 3, EM_SETSEL, 0, 8);
      SetTimer(dlg, 1, 100, nullptr);
      return FALSE;
    }
    if (msg == WM_TIMER) {
      KillTimer(dlg, 1);
      GetWindowRect(GetDlgItem(dlg, 21), &shot.list);
      GetWindowRect(GetDlgItem(dlg, IDOK), &shot.ok_button);
      shot.screen = hl::screenshot();
      shot.ok = hl::write_screenshot(std::string(TELVANA_TEST_DIR) + "/controls_demo.png");
      EndDialog(dlg, IDOK);
      return TRUE;
    }
    return FALSE;
  };
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kGallery, nullptr, proc, 0), IDOK);
  ASSERT_TRUE(shot.ok);
  // The selected item is in the highlight colour; eight items overflow the
  // box, so its scroll bar shows (its up arrow is face grey).
  bool highlight = false;
  // Scans a whole column six pixels inside the list, because the selected row's height on the
  // screen depends on the font.
  for (int y = shot.list.top; y < shot.list.bottom; ++y)
    highlight |= at(shot.screen, shot.list.left + 6, y) == GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_TRUE(highlight);
  EXPECT_EQ(at(shot.screen, shot.list.right - 5, shot.list.top + 4), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(at(shot.screen, shot.ok_button.left, shot.ok_button.top), GetSysColor(COLOR_WINDOWFRAME))
      << "with the focus in a field, OK keeps the default frame";
}

}  // namespace
