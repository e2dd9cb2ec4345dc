// Reading and writing X window properties. Every property of a window we
// did not create is outside input: any client can write any type, format
// and length. The readers here check type, format and size and answer
// nullopt for anything else, so callers never see a malformed value.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::x11 {

struct Atoms;

// Format-32 items of `type` (AnyPropertyType: any type), at most max_items;
// each value is the 32 bits the server sent, zero-extended. Nullopt when
// the property is missing, has another type or format, or is longer.
std::optional<std::vector<std::uint32_t>> read_card32(Display* dpy, Window w, Atom property, Atom type,
                                                      long max_items);
// The first format-32 item, as read_card32.
std::optional<std::uint32_t> read_card32_one(Display* dpy, Window w, Atom property, Atom type);

// Format-8 bytes of `type` (AnyPropertyType: any type), at most max_bytes.
// actual_type receives the type found. Optionally deletes the property
// after a successful read (selection transfers).
std::optional<std::vector<std::uint8_t>> read_bytes(Display* dpy, Window w, Atom property, Atom type,
                                                    long max_bytes, bool delete_after = false,
                                                    Atom* actual_type = nullptr);

// A window's title as UTF-8: _NET_WM_NAME (UTF8_STRING) when present,
// else WM_NAME as Latin-1, UTF8_STRING or compound text. Invalid UTF-8 is
// repaired (each bad byte becomes U+FFFD). Empty when there is none.
std::string read_title(Display* dpy, const Atoms& atoms, Window w);

// The class part of WM_CLASS (second string), empty when missing.
std::string read_class(Display* dpy, Window w);

// The names of the properties a window has, listed once; empty when the
// window is gone (the error is trapped). For asking about several.
class PropertyList {
 public:
  PropertyList(Display* dpy, Window w);
  ~PropertyList();
  PropertyList(const PropertyList&) = delete;
  PropertyList& operator=(const PropertyList&) = delete;
  bool has(Atom a) const;

 private:
  Atom* m_atoms = nullptr;
  int m_count = 0;
};

// Writers. Format 32 goes through long[] as Xlib wants.
void write_card32(Display* dpy, Window w, Atom property, Atom type, std::span<const std::uint32_t> values,
                  int mode = PropModeReplace);
void write_bytes(Display* dpy, Window w, Atom property, Atom type, std::span<const std::uint8_t> bytes,
                 int mode = PropModeReplace);
void write_utf8(Display* dpy, const Atoms& atoms, Window w, Atom property, const std::string& text);

// Text helpers.
std::string repair_utf8(std::string_view in);
std::string latin1_to_utf8(std::string_view in);
// UTF-8 to Latin-1 for the legacy WM_NAME; characters outside it become '?'.
std::string utf8_to_latin1(std::string_view in);

}  // namespace platform::x11
