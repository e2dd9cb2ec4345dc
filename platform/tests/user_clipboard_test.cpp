// The clipboard: text and bitmaps set and read back, each offered in the
// other bitmap form, what reaches the display for other programs, contents
// another program put there, the change notifications, and misuse.
#include "user_support.h"

#include "backend/headless/headless_backend.h"
#include "gdi/bitmap.h"
#include "user/core/core.h"

#include <win/gdi.h>

#include <cstring>

using namespace user_test;

namespace {

// Checks the clipboard calls from three sides: windows of this program that open, fill and read
// it, the display backend that carries contents between programs, and the viewers and listeners
// told of a change. A copy needs its calls in order: OpenClipboard with an owner, EmptyClipboard,
// SetClipboardData, then CloseClipboard, which is the step that publishes and notifies. Another
// program is played by handing data straight to the backend's clipboard_publish, usually followed
// by the clipboard_changed event. Messages are counted in a shared recorder, which a test clears
// after its set-up so that only later ones count.
class Clipboard : public HeadlessTest {
protected:
  // Allocates one byte more than the text, because CF_TEXT ends at its NUL, and uses movable
  // memory, the kind SetClipboardData expects. A block the clipboard accepts belongs to it from
  // then on, so the tests do not free it.
  HGLOBAL text_block(const char* s) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::strlen(s) + 1);
    std::memcpy(GlobalLock(h), s, std::strlen(s) + 1);
    GlobalUnlock(h);
    return h;
  }
  // Both sides must be at least 1, since the first pixel is overwritten after the fill. picture(5,
  // 2, 0x0000FF00) gives ten pixels, nine green and the first one blue, so a check for the fill
  // colour has to look away from the top-left corner.
  HBITMAP picture(int w, int h, std::uint32_t pixel) {
    platform::Surface s;
    s.width = w;
    s.height = h;
    s.pixels.assign(static_cast<std::size_t>(w * h), pixel);
    s.pixels[0] = 0x000000FF;  // a blue top-left corner shows the rows' order
    return platform::bitmap_from_surface(std::move(s));
  }
};

TEST_F(Clipboard, TextGoesToTheDisplayAndViewersAndListenersHear) {
  HWND owner = top("owner", WS_POPUP, 0, 0, 1, 1);
  HWND viewer = top("viewer", WS_POPUP, 0, 0, 1, 1);
  HWND listener = top("listener", WS_POPUP, 0, 0, 1, 1);
  EXPECT_EQ(SetClipboardViewer(viewer), nullptr);
  ASSERT_TRUE(AddClipboardFormatListener(listener));
  // Cleared after the viewer and the listener have joined, so that nothing sent to them during
  // registration enters the counts below.
  recorder().clear();
  DWORD seq = GetClipboardSequenceNumber();

  const char* text = "P\xC5\x99\xC3\xADli\xC5\xA1";  // "Příliš"
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_FALSE(OpenClipboard(viewer)) << "open once at a time";
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_NE(SetClipboardData(CF_TEXT, text_block(text)), nullptr);
  EXPECT_EQ(recorder().count(viewer, WM_DRAWCLIPBOARD), 0) << "viewers hear on close";
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(recorder().count(viewer, WM_DRAWCLIPBOARD), 1);
  // The viewer was already counted before this line, as it is told during CloseClipboard itself.
  // The listener's message needs the message loop to run first.
  platform::headless::advance();
  EXPECT_EQ(recorder().count(listener, WM_CLIPBOARDUPDATE), 1);
  // Emptying and filling count as one change: the number moves once for the whole session from
  // open to close, not once per call.
  EXPECT_EQ(GetClipboardSequenceNumber(), seq + 1);
  EXPECT_EQ(GetClipboardOwner(), owner);

  platform::ClipboardData published = platform::backend().clipboard_read();
  // Asked with count first, because operator[] on the map would quietly add an empty entry for a
  // missing format.
  ASSERT_TRUE(published.formats.count(CF_TEXT));
  EXPECT_EQ(std::string(published.formats[CF_TEXT].begin(), published.formats[CF_TEXT].end()), text)
      << "UTF-8 without its terminating NUL";

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  // Opened by a window other than the owner, to show that reading needs no ownership.
  ASSERT_TRUE(OpenClipboard(viewer));
  HANDLE got = GetClipboardData(CF_TEXT);
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), text);
  GlobalUnlock(got);
  // GlobalFree returns null on success and the handle itself on failure, so equality here means
  // the call was refused.
  EXPECT_EQ(GlobalFree(got), got) << "the clipboard's block is not the reader's to free";
  CloseClipboard();
  EXPECT_EQ(recorder().count(viewer, WM_DRAWCLIPBOARD), 1) << "reading changes nothing";
}

TEST_F(Clipboard, BitmapsAreOfferedAsDibsAndCrossAsDibs) {
  HWND owner = top("owner", WS_POPUP, 0, 0, 1, 1);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  ASSERT_NE(SetClipboardData(CF_BITMAP, picture(4, 3, 0x00FF0000)), nullptr);
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  platform::ClipboardData published = platform::backend().clipboard_read();
  ASSERT_TRUE(published.formats.count(CF_DIB));
  const auto& dib = published.formats[CF_DIB];
  // A BITMAPINFOHEADER takes 40 bytes. The assertion ends the test on a shorter block, before the
  // copy below could read past its end.
  ASSERT_GE(dib.size(), 40u);
  BITMAPINFOHEADER header;
  std::memcpy(&header, dib.data(), sizeof header);
  EXPECT_EQ(header.biWidth, 4);
  // A DIB's height is negative when its rows run from the top down, so either row order passes
  // here.
  EXPECT_EQ(std::abs(header.biHeight), 3);

  ASSERT_TRUE(OpenClipboard(owner));
  HANDLE packed = GetClipboardData(CF_DIB);
  ASSERT_NE(packed, nullptr);
  // The block handed to a local reader must have the same size as the bytes published to the
  // display.
  EXPECT_EQ(GlobalSize(packed), dib.size());
  CloseClipboard();
}

TEST_F(Clipboard, AnotherProgramsContentsReplaceOursAndDecodeOnDemand) {
  HWND owner = top("owner", WS_POPUP, 0, 0, 1, 1);
  HWND viewer = top("viewer", WS_POPUP, 0, 0, 1, 1);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, text_block("ours"));
  CloseClipboard();
  SetClipboardViewer(viewer);

  // Another program (the video client's snapshot) puts a bitmap there.
  HWND scratch = top("scratch", WS_POPUP, 0, 0, 1, 1);
  // The foreign picture is first made through our own calls, so that the backend holds it in its
  // published form. That form is saved in snapshot and put back later as another program's work.
  ASSERT_TRUE(OpenClipboard(scratch));
  EmptyClipboard();
  SetClipboardData(CF_BITMAP, picture(5, 2, 0x0000FF00));
  CloseClipboard();
  platform::ClipboardData snapshot = platform::backend().clipboard_read();
  // Our own text replaces the picture again, so that the foreign contents have an owner and a
  // format to push out.
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, text_block("ours again"));
  CloseClipboard();
  recorder().clear();
  // Publishing only changes what the display holds. The clipboard_changed event on the next line
  // is what makes the core drop its owner and tell the viewers.
  platform::backend().clipboard_publish(snapshot);
  platform::core_events().clipboard_changed();
  EXPECT_EQ(recorder().count(owner, WM_DESTROYCLIPBOARD), 1);
  EXPECT_EQ(recorder().count(viewer, WM_DRAWCLIPBOARD), 1);
  // The new contents come from no window of this program, so there is no owner to report.
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));

  ASSERT_TRUE(OpenClipboard(viewer));
  auto bm = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(bm, nullptr);
  platform::Surface* pixels = platform::bitmap_surface(bm);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->width, 5);
  EXPECT_EQ(pixels->height, 2);
  // The blue corner is at row 0, column 0. Had the rows been decoded upside down, it would turn up
  // in row 1 and this pixel would be green. The mask drops the top byte, which holds no colour.
  EXPECT_EQ(pixels->row(0)[0] & 0xFFFFFF, 0x0000FFu) << "top row first";
  EXPECT_EQ(pixels->row(1)[4] & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(GetClipboardData(CF_BITMAP), bm) << "decoded once per change";
  CloseClipboard();
}

// Another program's next snapshot whose change notice has not come yet
// (it waits behind the command that took the snapshot): the next opening
// of the clipboard reads it all the same.
TEST_F(Clipboard, AnotherProgramsNewContentsAreReadBeforeTheirNoticeComes) {
  HWND reader = top("reader", WS_POPUP, 0, 0, 1, 1);
  auto contents_with = [&](std::uint32_t pixel) {
    // EXPECT rather than ASSERT, since a failing ASSERT does a plain return, which does not
    // compile in a lambda that returns a value.
    EXPECT_TRUE(OpenClipboard(reader));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, picture(3, 3, pixel));
    CloseClipboard();
    return platform::backend().clipboard_read();
  };
  // The two are initialised from left to right, so first holds the red picture and second the
  // green one.
  platform::ClipboardData first = contents_with(0x00FF0000), second = contents_with(0x0000FF00);
  auto pixel_read = [&] {
    // Zero stands for no bitmap at all, and differs from both colours expected below.
    std::uint32_t pixel = 0;
    EXPECT_TRUE(OpenClipboard(reader));
    // Reads the bottom-right pixel of the 3 by 3 picture, clear of the blue corner.
    if (auto bm = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)))
      pixel = platform::bitmap_surface(bm)->row(2)[2] & 0xFFFFFF;
    CloseClipboard();
    return pixel;
  };
  platform::backend().clipboard_publish(first);
  platform::core_events().clipboard_changed();
  EXPECT_EQ(pixel_read(), 0xFF0000u);
  // No clipboard_changed follows this time. Red from the next read would mean that the bitmap
  // decoded for the first snapshot was used again.
  platform::backend().clipboard_publish(second);
  EXPECT_EQ(pixel_read(), 0x00FF00u);
}

TEST_F(Clipboard, MisuseAndMalformedDataAreRefused) {
  HWND owner = top("owner", WS_POPUP, 0, 0, 1, 1);
  EXPECT_EQ(SetClipboardData(CF_TEXT, text_block("x")), nullptr) << "not open";
  EXPECT_FALSE(CloseClipboard());
  EXPECT_FALSE(EmptyClipboard());
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  EXPECT_EQ(SetClipboardData(CF_BITMAP, text_block("not a bitmap")), nullptr);
  // A number that no allocation returned must be refused as a handle, not followed as a pointer.
  EXPECT_EQ(SetClipboardData(CF_TEXT, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0x1234))), nullptr);
  CloseClipboard();

  // A truncated DIB from another program: the bytes are there, no bitmap is made.
  platform::ClipboardData bad;
  // Sixteen bytes in all, fewer than the 40 of a full header, so decoding has to check the length
  // before it reads the fields.
  bad.formats[CF_DIB] = {40, 0, 0, 0, 0x10, 0, 0, 0, 0x10, 0, 0, 0, 1, 0, 24, 0};
  platform::backend().clipboard_publish(bad);
  platform::core_events().clipboard_changed();
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
  HANDLE raw = GetClipboardData(CF_DIB);
  ASSERT_NE(raw, nullptr);
  // The raw form is passed on as it came, with its full 16 bytes, even though no picture can be
  // made from it.
  EXPECT_EQ(GlobalSize(raw), 16u);
  CloseClipboard();
}

// A display that gives the clipboard to nobody (on X11: the server kept
// another program's claim): the copy fails where the program can see it.
class RefusingDisplay : public platform::HeadlessBackend {
 public:
  RefusingDisplay() : HeadlessBackend(800, 600) {}
  // Stores nothing; the false result is the only sign of the refusal, and CloseClipboard has to
  // turn it into its own failure.
  bool clipboard_publish(const platform::ClipboardData&) override { return false; }
};

TEST_F(Clipboard, ACopyTheDisplayRefusesFailsOnCloseAndLeavesNothingOfOurs) {
  // The display is changed before any window is made, so both windows belong to the refusing one.
  // The window class is registered again after the change, before top() needs it.
  platform::use_backend(std::make_unique<RefusingDisplay>());
  WNDCLASS wc{};
  wc.lpfnWndProc = recording_proc;
  wc.lpszClassName = kClass;
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND owner = top("owner", WS_POPUP, 0, 0, 1, 1);
  HWND viewer = top("viewer", WS_POPUP, 0, 0, 1, 1);
  SetClipboardViewer(viewer);
  recorder().clear();
  DWORD seq = GetClipboardSequenceNumber();

  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(EmptyClipboard());
  // Still succeeds, because the display is not asked until the clipboard is closed.
  ASSERT_NE(SetClipboardData(CF_BITMAP, picture(4, 3, 0x00FF0000)), nullptr);
  EXPECT_FALSE(CloseClipboard()) << "the picture never reached the clipboard";
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(GetClipboardSequenceNumber(), seq) << "nothing changed for anyone";
  EXPECT_EQ(recorder().count(viewer, WM_DRAWCLIPBOARD), 0);
  // A failed close must still release the clipboard, or every later opening would be refused.
  EXPECT_TRUE(OpenClipboard(owner)) << "the clipboard is closed again";
  CloseClipboard();
}

TEST_F(Clipboard, TheViewerChainPassesAlongAndMends) {
  HWND first = top("first", WS_POPUP, 0, 0, 1, 1);
  HWND second = top("second", WS_POPUP, 0, 0, 1, 1);
  HWND next_of_second = nullptr;
  EXPECT_EQ(SetClipboardViewer(first), nullptr);
  // The newest viewer becomes the head of the chain and is given the former head, which it must
  // remember in order to pass messages on.
  next_of_second = SetClipboardViewer(second);
  EXPECT_EQ(next_of_second, first);
  // Plays the part of a well-behaved viewer: second forwards to the window it was given, while
  // first, the end of the chain, only returns.
  recorder().answer[WM_DRAWCLIPBOARD] = [&](HWND h, WPARAM wp, LPARAM lp) -> LRESULT {
    if (h == second && next_of_second) SendMessage(next_of_second, WM_DRAWCLIPBOARD, wp, lp);
    return 0;
  };
  recorder().clear();
  ASSERT_TRUE(OpenClipboard(first));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, text_block("a"));
  CloseClipboard();
  EXPECT_EQ(recorder().count(second, WM_DRAWCLIPBOARD), 1);
  EXPECT_EQ(recorder().count(first, WM_DRAWCLIPBOARD), 1) << "passed along by the viewer";
  // Takes second out and makes first the head. The next copy then reaches first directly, with
  // second's count staying at 0.
  ChangeClipboardChain(second, next_of_second);
  recorder().clear();
  ASSERT_TRUE(OpenClipboard(first));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, text_block("b"));
  CloseClipboard();
  EXPECT_EQ(recorder().count(second, WM_DRAWCLIPBOARD), 0);
  EXPECT_EQ(recorder().count(first, WM_DRAWCLIPBOARD), 1);
}

}  // namespace
