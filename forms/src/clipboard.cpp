// The clipboard object over the platform's clipboard functions. It opens
// the clipboard for each call only, so other programs are never locked out.
#include <forms/clipboard.h>

#include <cstring>

namespace forms {

namespace {

// Opens the clipboard for one operation; some other window of this program
// may hold it open, in which case the operation does nothing.
class OpenedClipboard {
public:
  OpenedClipboard() : m_open(win::OpenClipboard(nullptr) != 0) {}
  ~OpenedClipboard() {
    if (m_open) win::CloseClipboard();
  }
  bool ok() const { return m_open; }

private:
  bool m_open;
};

// A copy of `source` as a new 32-bit bitmap.
win::HBITMAP copy_bitmap(win::HBITMAP source) {
  win::BITMAP info;
  if (!source || win::GetObject(source, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
    return nullptr;
  win::HDC src = win::CreateCompatibleDC(nullptr);
  win::HDC dst = win::CreateCompatibleDC(nullptr);
  win::HBITMAP copy = win::CreateCompatibleBitmap(src, info.bmWidth, info.bmHeight);
  win::HGDIOBJ old_src = win::SelectObject(src, source);
  win::HGDIOBJ old_dst = win::SelectObject(dst, copy);
  win::BitBlt(dst, 0, 0, info.bmWidth, info.bmHeight, src, 0, 0, win::SRCCOPY);
  win::SelectObject(src, old_src);
  win::SelectObject(dst, old_dst);
  win::DeleteDC(src);
  win::DeleteDC(dst);
  return copy;
}

}  // namespace

bool TClipboard::HasFormat(win::UINT format) const { return win::IsClipboardFormatAvailable(format) != 0; }

std::string TClipboard::AsText() const {
  OpenedClipboard open;
  if (!open.ok()) return {};
  win::HANDLE h = win::GetClipboardData(win::CF_TEXT);
  if (!h) return {};
  const char* p = static_cast<const char*>(win::GlobalLock(h));
  std::string text;
  if (p) text.assign(p, strnlen(p, win::GlobalSize(h)));
  win::GlobalUnlock(h);
  return text;
}

void TClipboard::SetAsText(std::string_view text) {
  OpenedClipboard open;
  if (!open.ok()) return;
  win::EmptyClipboard();
  win::HGLOBAL block = win::GlobalAlloc(win::GHND, text.size() + 1);
  if (auto* p = static_cast<char*>(win::GlobalLock(block))) {
    std::memcpy(p, text.data(), text.size());
    win::GlobalUnlock(block);
    win::SetClipboardData(win::CF_TEXT, block);
  }
}

void TClipboard::Assign(const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  OpenedClipboard open;
  if (!open.ok()) return;
  win::EmptyClipboard();
  // The bitmap may be selected into its canvas; copy through that canvas.
  TBitmap copy(bitmap);
  win::SetClipboardData(win::CF_BITMAP, copy.ReleaseHandle());
}

bool TClipboard::get_bitmap(TBitmap& bitmap) const {
  OpenedClipboard open;
  if (!open.ok()) return false;
  auto source = static_cast<win::HBITMAP>(win::GetClipboardData(win::CF_BITMAP));
  win::HBITMAP copy = copy_bitmap(source);
  if (!copy) return false;
  bitmap.SetHandle(copy);
  return true;
}

win::DWORD TClipboard::sequence() const { return win::GetClipboardSequenceNumber(); }

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

}  // namespace forms
