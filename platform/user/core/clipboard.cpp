// The clipboard and the memory blocks it carries. This process's contents
// are kept as the handles the program gave; when the clipboard is closed
// after a change they go to the backend as bytes (CF_TEXT as UTF-8, CF_DIB
// as a packed DIB, a CF_BITMAP turned into one), which on X11 puts them on
// the CLIPBOARD selection. Contents another process owns are read from the
// backend and turned into handles on demand, once per opening of the
// clipboard. Viewers (SetClipboardViewer)
// get WM_DRAWCLIPBOARD and listeners WM_CLIPBOARDUPDATE after every change.
#include "user/core/internal.h"

#include <win/gdi.h>

#include "gdi/bitmap.h"
#include "gdi/bmp.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

namespace platform {

using namespace win;

namespace {

struct Block {
  std::vector<std::uint8_t> data;
  int locks = 0;
};

std::unordered_map<HGLOBAL, std::unique_ptr<Block>>& blocks() {
  static std::unordered_map<HGLOBAL, std::unique_ptr<Block>> map;
  return map;
}

Block* block(HGLOBAL h) {
  auto it = blocks().find(h);
  return it == blocks().end() ? nullptr : it->second.get();
}

HGLOBAL new_block(std::size_t bytes) {
  auto b = std::make_unique<Block>();
  b->data.assign(std::max<std::size_t>(bytes, 1), 0);
  HGLOBAL h = b.get();
  blocks()[h] = std::move(b);
  return h;
}

struct Clipboard {
  bool open = false;
  HWND opener = nullptr;
  HWND owner = nullptr;
  bool ours = false;             // the contents were set by this process
  bool changed = false;          // since OpenClipboard
  std::map<UINT, HANDLE> items;  // handles the clipboard owns
  std::vector<UINT> made;        // formats made from another one on request
  DWORD sequence = 0;
  HWND viewer = nullptr;         // head of the viewer chain
  std::vector<HWND> listeners;
};

Clipboard& clipboard_state() {
  static Clipboard c;
  return c;
}

void free_item(UINT format, HANDLE h) {
  if (h == nullptr) return;
  if (format == CF_BITMAP || format == CF_PALETTE)
    DeleteObject(static_cast<HGDIOBJ>(h));
  else
    GlobalFree(h);
}

void free_items() {
  for (auto& [f, h] : clipboard_state().items) free_item(f, h);
  clipboard_state().items.clear();
  clipboard_state().made.clear();
}

HGLOBAL block_from(std::span<const std::uint8_t> bytes, bool nul) {
  HGLOBAL h = new_block(bytes.size() + (nul ? 1 : 0));
  if (!bytes.empty()) std::memcpy(block(h)->data.data(), bytes.data(), bytes.size());
  return h;
}

// A packed DIB of a bitmap handle, empty when it is none.
std::vector<std::uint8_t> dib_of_bitmap(HBITMAP bm) {
  Surface* s = bitmap_surface(bm);
  if (s == nullptr) return {};
  return encode_dib(*s, 24);
}

HBITMAP bitmap_of_dib(std::span<const std::uint8_t> dib) {
  ImageResult r = load_dib(dib);
  if (!r) return nullptr;
  return bitmap_from_surface(std::move(r.image->pixels));
}

std::vector<std::uint8_t> bytes_of_block(HGLOBAL h, bool text) {
  Block* b = block(h);
  if (b == nullptr) return {};
  std::size_t n = b->data.size();
  if (text) n = static_cast<std::size_t>(std::find(b->data.begin(), b->data.end(), 0) - b->data.begin());
  return std::vector<std::uint8_t>(b->data.begin(), b->data.begin() + static_cast<std::ptrdiff_t>(n));
}

ClipboardData snapshot() {
  ClipboardData d;
  for (auto& [format, h] : clipboard_state().items) {
    switch (format) {
      case CF_TEXT:
      case CF_OEMTEXT:
        d.formats[CF_TEXT] = bytes_of_block(h, true);
        break;
      case CF_DIB:
        d.formats[CF_DIB] = bytes_of_block(h, false);
        break;
      case CF_BITMAP:
        if (!d.formats.count(CF_DIB)) {
          auto dib = dib_of_bitmap(static_cast<HBITMAP>(h));
          if (!dib.empty()) d.formats[CF_DIB] = std::move(dib);
        }
        break;
      default:
        if (Block* b = block(h)) d.formats[format] = b->data;
        break;
    }
  }
  return d;
}

void notify_change() {
  Clipboard& c = clipboard_state();
  ++c.sequence;
  if (Window* v = own_window(c.viewer)) send_message(v, WM_DRAWCLIPBOARD, 0, 0);
  std::vector<HWND> listeners = c.listeners;
  for (HWND h : listeners) PostMessage(h, WM_CLIPBOARDUPDATE, 0, 0);
}

bool synthesizable(UINT format, const std::map<UINT, HANDLE>& have) {
  if (have.count(format)) return true;
  if (format == CF_DIB) return have.count(CF_BITMAP) != 0;
  if (format == CF_BITMAP) return have.count(CF_DIB) != 0;
  if (format == CF_OEMTEXT) return have.count(CF_TEXT) != 0;
  return false;
}

// The handle for a format of this process's contents, made from another
// format when needed (kept, so it is freed with the rest).
HANDLE local_item(UINT format) {
  Clipboard& c = clipboard_state();
  auto it = c.items.find(format);
  if (it != c.items.end()) return it->second;
  HANDLE made = nullptr;
  if (format == CF_DIB && c.items.count(CF_BITMAP)) {
    auto dib = dib_of_bitmap(static_cast<HBITMAP>(c.items[CF_BITMAP]));
    if (!dib.empty()) made = block_from(dib, false);
  } else if (format == CF_BITMAP && c.items.count(CF_DIB)) {
    auto bytes = bytes_of_block(c.items[CF_DIB], false);
    made = bitmap_of_dib(bytes);
  } else if (format == CF_OEMTEXT && c.items.count(CF_TEXT)) {
    auto bytes = bytes_of_block(c.items[CF_TEXT], true);
    made = block_from(bytes, true);
  }
  if (made) {
    c.items[format] = made;
    c.made.push_back(format);
  }
  return made;
}

// Another owner's contents as handles: read once per opening.
void fetch_remote() {
  Clipboard& c = clipboard_state();
  free_items();
  ClipboardData d = backend().clipboard_read();
  for (auto& [format, bytes] : d.formats) {
    if (format == CF_TEXT)
      c.items[CF_TEXT] = block_from(bytes, true);
    else
      c.items[format] = block_from(bytes, false);
  }
}

bool g_remote_fetched = false;

}  // namespace

void clipboard_window_gone(HWND hwnd) {
  Clipboard& c = clipboard_state();
  if (c.viewer == hwnd) c.viewer = nullptr;
  c.listeners.erase(std::remove(c.listeners.begin(), c.listeners.end(), hwnd), c.listeners.end());
  if (c.open && c.opener == hwnd) CloseClipboard();
  if (c.owner == hwnd) c.owner = nullptr;
}

void clipboard_changed_elsewhere() {
  Clipboard& c = clipboard_state();
  if (c.ours) {
    if (Window* o = own_window(c.owner)) send_message(o, WM_DESTROYCLIPBOARD, 0, 0);
  }
  free_items();
  c.ours = false;
  c.owner = nullptr;
  g_remote_fetched = false;
  notify_change();
}

void reset_clipboard() {
  free_items();
  clipboard_state() = Clipboard{};
  g_remote_fetched = false;
}

}  // namespace platform

// == Public API =====================================================================
namespace win {

using namespace platform;

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  (void)flags;  // blocks are always zero-filled and never move
  if (bytes > (std::size_t{1} << 31)) return nullptr;
  return new_block(bytes);
}

LPVOID GlobalLock(HGLOBAL h) {
  Block* b = block(h);
  if (b == nullptr) return nullptr;
  ++b->locks;
  return b->data.data();
}

BOOL GlobalUnlock(HGLOBAL h) {
  Block* b = block(h);
  if (b == nullptr || b->locks == 0) return FALSE;
  return --b->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL h) {
  Block* b = block(h);
  return b ? b->data.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  if (block(h) == nullptr) return h;
  for (auto& [f, item] : clipboard_state().items)
    if (item == h) return h;  // the clipboard's: not the caller's to free
  blocks().erase(h);
  return nullptr;
}

BOOL OpenClipboard(HWND owner) {
  Clipboard& c = clipboard_state();
  if (c.open) return FALSE;
  if (owner != nullptr && own_window(owner) == nullptr) return FALSE;
  c.open = true;
  c.opener = owner;
  c.changed = false;
  // Another owner's contents are read anew in every opening: its notice of
  // a change may still wait behind a message this program is sending (a
  // snapshot read right after the command that took it).
  if (!c.ours) g_remote_fetched = false;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = clipboard_state();
  if (!c.open) return FALSE;
  c.open = false;
  if (c.changed) {
    c.changed = false;
    if (!backend().clipboard_publish(snapshot())) {
      // The display gave the clipboard to nobody: what is on it is still
      // another program's, so the copy failed and the new contents go.
      free_items();
      c.ours = false;
      c.owner = nullptr;
      g_remote_fetched = false;
      return FALSE;
    }
    notify_change();
  }
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = clipboard_state();
  if (!c.open) return FALSE;
  if (c.ours && c.owner != c.opener)
    if (Window* o = own_window(c.owner)) send_message(o, WM_DESTROYCLIPBOARD, 0, 0);
  free_items();
  c.owner = c.opener;
  c.ours = true;
  c.changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = clipboard_state();
  if (!c.open || !c.ours || data == nullptr || format == 0) return nullptr;
  bool ok = format == CF_BITMAP ? GetObjectType(static_cast<HGDIOBJ>(data)) == OBJ_BITMAP
                                : block(data) != nullptr;
  if (!ok) return nullptr;
  // Formats made from the earlier contents go stale.
  for (UINT f : c.made) {
    free_item(f, c.items[f]);
    c.items.erase(f);
  }
  c.made.clear();
  auto it = c.items.find(format);
  if (it != c.items.end() && it->second != data) free_item(format, it->second);
  c.items[format] = data;
  c.changed = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& c = clipboard_state();
  if (!c.open) return nullptr;
  if (!c.ours && !g_remote_fetched) {
    fetch_remote();
    g_remote_fetched = true;
  }
  return local_item(format);
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = clipboard_state();
  if (c.ours) return synthesizable(format, c.items) ? TRUE : FALSE;
  ClipboardData d = backend().clipboard_read();
  if (d.formats.count(format)) return TRUE;
  if (format == CF_BITMAP && d.formats.count(CF_DIB)) return TRUE;
  if (format == CF_OEMTEXT && d.formats.count(CF_TEXT)) return TRUE;
  return FALSE;
}

HWND GetClipboardOwner() { return own_window(clipboard_state().owner) ? clipboard_state().owner : nullptr; }

DWORD GetClipboardSequenceNumber() { return clipboard_state().sequence; }

HWND SetClipboardViewer(HWND viewer) {
  Clipboard& c = clipboard_state();
  if (own_window(viewer) == nullptr) return nullptr;
  HWND next = c.viewer;
  c.viewer = viewer;
  send_message(own_window(viewer), WM_DRAWCLIPBOARD, 0, 0);
  return next;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  Clipboard& c = clipboard_state();
  if (Window* head = own_window(c.viewer); head && c.viewer != remove)
    send_message(head, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(remove),
                 reinterpret_cast<LPARAM>(next));
  if (c.viewer == remove) c.viewer = next;
  return TRUE;
}

BOOL AddClipboardFormatListener(HWND hwnd) {
  if (own_window(hwnd) == nullptr) return FALSE;
  auto& l = clipboard_state().listeners;
  if (std::find(l.begin(), l.end(), hwnd) == l.end()) l.push_back(hwnd);
  return TRUE;
}

BOOL RemoveClipboardFormatListener(HWND hwnd) {
  auto& l = clipboard_state().listeners;
  auto it = std::find(l.begin(), l.end(), hwnd);
  if (it == l.end()) return FALSE;
  l.erase(it);
  return TRUE;
}

}  // namespace win
