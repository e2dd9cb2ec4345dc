// The edit control under injected keys and the mouse: typing (a Czech
// letter included), Backspace and Delete over whole characters, caret keys
// and Shift selection, mouse selection, the clipboard, undo, read-only and
// number-only fields, the text limit, change notifications, and the
// multi-line memo's lines, where they wrap, and scrolling.
#include "user_support.h"

#include <win/dialogs.h>
#include <win/gdi.h>

#include <cstring>
#include <string>

using namespace user_test;
namespace hl = platform::headless;

namespace {

// Drives edit controls with injected keys, text and mouse events, then checks their text,
// selection and the WM_COMMAND messages their parent received. SetUp makes a parent and one
// focused single-line field, and tests add further fields with make. The input helpers end with
// hl::advance so that the input is handled before a test reads the result. Notifications are
// counted from the shared recorder, which SetUp clears last so that creation and the first focus
// do not count.
class Edit : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    parent_ = top("edits", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
    edit_ = make(0, 10, 10, 200, 22);
    SetFocus(edit_);
    hl::advance();
    recorder().clear();
  }
  // Every field gets the same id, 55, and ES_AUTOHSCROLL, which a test that needs wrapped lines
  // has to remove again.
  HWND make(DWORD style, int x, int y, int w, int h, const char* text = "") {
    return CreateWindowEx(WS_EX_CLIENTEDGE, "EDIT", text, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | style, x, y, w, h,
                          parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(55)), nullptr, nullptr);
  }
  std::string text(HWND h = nullptr) const {
    // Text beyond 511 bytes would be cut; the longest text here, the memo's, has 231.
    char buf[512];
    GetWindowText(h ? h : edit_, buf, sizeof buf);
    return buf;
  }
  std::pair<DWORD, DWORD> sel() const {
    DWORD a = 0, b = 0;
    SendMessage(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {a, b};
  }
  // The modifier stays down for the whole list, so five VK_RIGHT with VK_SHIFT extend one
  // selection five times.
  void keys(std::initializer_list<UINT> vks, UINT modifier = 0) {
    if (modifier) hl::key_down(modifier);
    for (UINT vk : vks) hl::key_press(vk);
    if (modifier) hl::key_up(modifier);
    hl::advance();
  }
  void type(const char* utf8) {
    hl::type_text(utf8);
    hl::advance();
  }
  // Counts one code over all fields of the parent, since the id is not compared. Clear the
  // recorder first when only one field matters.
  int notifications(WORD code) const {
    int n = 0;
    for (const Seen& s : recorder().log)
      n += s.hwnd == parent_ && s.msg == WM_COMMAND && HIWORD(s.wp) == code;
    return n;
  }
  POINT screen_of_char(int index) const {
    LRESULT r = SendMessage(edit_, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
    // The reply packs two signed 16-bit client coordinates. The 4 extra pixels move the point from
    // the top of the character into its line, where a click hits it.
    POINT p{static_cast<SHORT>(LOWORD(r)), static_cast<SHORT>(HIWORD(r)) + 4};
    ClientToScreen(edit_, &p);
    return p;
  }

  HWND parent_ = nullptr;
  HWND edit_ = nullptr;
};

TEST_F(Edit, TypingWithACzechLetterAndBackspaceOverWholeCharacters) {
  keys({'P', 'R'});  // the US layout types lower-case letters
  type("č");
  keys({'A'});
  EXPECT_EQ(text(), "prča");
  // One EN_CHANGE for each of p, r, č and a, although č is two bytes.
  EXPECT_EQ(notifications(EN_CHANGE), 4);
  keys({VK_BACK, VK_BACK});
  EXPECT_EQ(text(), "pr") << "Backspace takes the two bytes of č together";
  keys({VK_LEFT, VK_LEFT});
  type("ř");
  EXPECT_EQ(text(), "řpr");
  keys({VK_DELETE});
  EXPECT_EQ(text(), "řr");
  // The caret stays behind the two-byte ř, at 2, because Delete removes the p after it without
  // moving it.
  EXPECT_EQ(sel(), (std::pair<DWORD, DWORD>{2, 2})) << "positions count bytes";
}

TEST_F(Edit, ShiftSelectsAndTypingReplacesTheSelection) {
  SetWindowText(edit_, "Hello world");
  keys({VK_HOME});
  keys({VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT}, VK_SHIFT);
  EXPECT_EQ(sel(), (std::pair<DWORD, DWORD>{0, 5}));
  type("J");
  EXPECT_EQ(text(), "J world");
  keys({VK_RIGHT}, VK_CONTROL);
  EXPECT_EQ(sel(), (std::pair<DWORD, DWORD>{2, 2})) << "Ctrl+Right goes to the next word";
  keys({VK_END});
  keys({VK_HOME}, VK_SHIFT);
  // The caret is at 0 after Shift+Home, yet the smaller position is reported first.
  EXPECT_EQ(sel(), (std::pair<DWORD, DWORD>{0, 7}));
  keys({VK_DELETE});
  EXPECT_EQ(text(), "");
}

TEST_F(Edit, SetSelKeepsPositionsOnCharacterBoundaries) {
  SetWindowText(edit_, "čaj");  // č is two bytes
  SendMessage(edit_, EM_SETSEL, 1, -1);
  // Position 1 lies inside č and moves back to 0; -1 means the end, which is byte 4.
  EXPECT_EQ(sel(), (std::pair<DWORD, DWORD>{0, 4}));
  SendMessage(edit_, EM_SETSEL, 2, 3);
  EXPECT_EQ(sel(), (std::pair<DWORD, DWORD>{2, 3}));
  SendMessage(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("í"));
  EXPECT_EQ(text(), "číj");
  SendMessage(edit_, EM_SETSEL, 99, 99);
  // "číj" has 2 + 2 + 1 bytes, so 99 is cut to 5.
  EXPECT_EQ(sel(), (std::pair<DWORD, DWORD>{5, 5}));
}

TEST_F(Edit, TheMouseSelectsByDraggingAndShiftClickExtends) {
  SetWindowText(edit_, "abcdefgh");
  hl::advance();
  POINT a = screen_of_char(2), b = screen_of_char(6), c = screen_of_char(7);
  hl::mouse_down(a.x, a.y);
  hl::mouse_move(b.x, b.y);
  hl::mouse_up(b.x, b.y);
  hl::advance();
  EXPECT_EQ(sel(), (std::pair<DWORD, DWORD>{2, 6}));
  hl::key_down(VK_SHIFT);
  hl::click(c.x, c.y);
  hl::key_up(VK_SHIFT);
  hl::advance();
  // The drag's starting point, 2, stays the anchor and only the other end moves from 6 to 7.
  // Typing X then replaces cdefg.
  EXPECT_EQ(sel(), (std::pair<DWORD, DWORD>{2, 7}));
  type("X");
  EXPECT_EQ(text(), "abXh");
}

TEST_F(Edit, CutCopyPasteAndUndoThroughTheClipboard) {
  SetWindowText(edit_, "Hello world");
  SendMessage(edit_, EM_SETSEL, 6, 11);
  keys({'C'}, VK_CONTROL);
  keys({VK_END});
  keys({'V'}, VK_CONTROL);
  EXPECT_EQ(text(), "Hello worldworld");
  ASSERT_TRUE(OpenClipboard(nullptr));
  auto* p = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
  EXPECT_STREQ(p, "world");
  GlobalUnlock(GetClipboardData(CF_TEXT));
  CloseClipboard();
  // One undo takes back the whole paste, not a single letter.
  keys({'Z'}, VK_CONTROL);
  EXPECT_EQ(text(), "Hello world");
  SendMessage(edit_, EM_SETSEL, 0, 6);
  keys({'X'}, VK_CONTROL);
  EXPECT_EQ(text(), "world");
  // A single-line field takes a pasted text up to its first line break.
  ASSERT_TRUE(OpenClipboard(edit_));
  // EmptyClipboard gives the clipboard to the window that opened it, so it was opened with edit_
  // rather than null before the data is set.
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
  std::strcpy(static_cast<char*>(GlobalLock(h)), "one\r\ntwo");
  GlobalUnlock(h);
  // The clipboard owns the block from here on, so the test does not free it.
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
  keys({VK_HOME});
  keys({'V'}, VK_CONTROL);
  EXPECT_EQ(text(), "oneworld");
}

TEST_F(Edit, ReadOnlyNumberOnlyAndLimitedFieldsRefuseWhatTheyMust) {
  SetWindowText(edit_, "fixed");
  SendMessage(edit_, EM_SETREADONLY, TRUE, 0);
  type("x");
  // Backspace is tried at one end of the text and Delete at both, so each would have something to
  // remove if the field were writable.
  keys({VK_BACK, VK_DELETE, VK_HOME, VK_DELETE});
  EXPECT_EQ(text(), "fixed");

  HWND number = make(ES_NUMBER, 10, 50, 100, 22);
  SetFocus(number);
  type("1a2-3");
  EXPECT_EQ(text(number), "123");

  HWND limited = make(0, 10, 90, 100, 22);
  SendMessage(limited, EM_LIMITTEXT, 3, 0);
  SetFocus(limited);
  // Drops what the earlier fields sent, so that the EN_MAXTEXT counted below comes from the
  // limited field.
  recorder().clear();
  type("žluť");
  // "žlu" is three characters but four bytes; a limit in bytes would have stopped at "žl". The
  // refused ť brings the one EN_MAXTEXT.
  EXPECT_EQ(text(limited), "žlu") << "the limit counts characters";
  EXPECT_EQ(notifications(EN_MAXTEXT), 1);
}

TEST_F(Edit, FocusChangesAreNotified) {
  HWND other = make(0, 10, 50, 100, 22);
  SetFocus(other);
  SetFocus(edit_);
  // Each of the two fields loses the focus once and gains it once, and both report to the same
  // parent.
  EXPECT_EQ(notifications(EN_KILLFOCUS), 2);
  EXPECT_EQ(notifications(EN_SETFOCUS), 2);
}

TEST_F(Edit, AMultiLineMemoWrapsCountsLinesAndScrolls) {
  std::string t;
  for (int i = 1; i <= 20; ++i) t += "Line " + std::to_string(i) + "\r\n";
  t += "a long last line that has to wrap because the memo is narrow";
  HWND memo = make(ES_MULTILINE | ES_READONLY | WS_VSCROLL, 220, 10, 150, 120, t.c_str());
  // ES_AUTOHSCROLL came from make(): take it away so that lines wrap.
  SetWindowLong(memo, GWL_STYLE, GetWindowLong(memo, GWL_STYLE) & ~static_cast<LONG>(ES_AUTOHSCROLL));
  LRESULT lines = SendMessage(memo, EM_GETLINECOUNT, 0, 0);
  // Twenty short lines and the long one make 21 without wrapping.
  EXPECT_GT(lines, 21) << "the last line wraps";
  EXPECT_EQ(SendMessage(memo, EM_LINEINDEX, 1, 0), 8) << "line 2 starts after \"Line 1\\r\\n\"";
  EXPECT_EQ(SendMessage(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessage(memo, EM_SCROLL, SB_PAGEDOWN, 0);
  LRESULT first = SendMessage(memo, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(first, 3);
  SetFocus(memo);
  keys({VK_END}, VK_CONTROL);
  EXPECT_GT(SendMessage(memo, EM_GETFIRSTVISIBLELINE, 0, 0), first) << "Ctrl+End shows the last line";
  type("x");
  EXPECT_EQ(text(memo).size(), t.size()) << "read-only";
  // A click on the scroll bar's up arrow scrolls up by one line.
  RECT r;
  GetWindowRect(memo, &r);
  // Read after Ctrl+End, when there are lines above for the arrow to scroll to.
  LRESULT before = SendMessage(memo, EM_GETFIRSTVISIBLELINE, 0, 0);
  hl::click(r.right - 10, r.top + 8);
  hl::advance();
  EXPECT_EQ(SendMessage(memo, EM_GETFIRSTVISIBLELINE, 0, 0), before - 1);
}

// A row breaks after the word that fills it even when the blank after the
// word no longer fits: the blank hangs at the row's end.
TEST_F(Edit, AWordThatFillsTheRowKeepsItsBlank) {
  HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE word;
  GetTextExtentPoint32(dc, "Wwww", 4, &word);
  SelectObject(dc, old);
  DeleteDC(dc);
  // The lines run from 2 pixels inside the left edge to 1 inside the right,
  // and the client edge takes 2 pixels each side.
  HWND memo = make(ES_MULTILINE, 10, 40, word.cx + 3 + 4, 60);
  SetWindowLong(memo, GWL_STYLE, GetWindowLong(memo, GWL_STYLE) & ~static_cast<LONG>(ES_AUTOHSCROLL));
  SendMessage(memo, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  SetWindowText(memo, "Wwww Wwww");
  ASSERT_EQ(SendMessage(memo, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(memo, EM_LINEINDEX, 1, 0), 5) << "the second row starts after the blank";
}

}  // namespace
