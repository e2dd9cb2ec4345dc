// Checked property access; see properties.h.
#include "backend/x11/properties.h"

#include "backend/x11/connection.h"
#include "common/utf8.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

namespace platform::x11 {

namespace {

// One XGetWindowProperty with every check: format as asked, nothing left
// over, at most `max_units` items. Frees what Xlib returned.
struct RawProperty {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned char* data = nullptr;
  // Runs on every way out of the readers, including those where Xlib returned data that a check
  // then rejected.
  ~RawProperty() {
    if (data) XFree(data);
  }
};

// `length_32` counts four-byte units whatever the property's format. A longer property is refused,
// not cut: with 1024 units, a 5000-byte value leaves 904 bytes over and the read fails.
bool get_raw(Display* dpy, Window w, Atom property, Atom type, long length_32, bool del, RawProperty& out) {
  unsigned long after = 0;
  ErrorTrap trap(dpy);  // the window may be gone: BadWindow lands here
  int rc = XGetWindowProperty(dpy, w, property, 0, length_32, del ? True : False, type, &out.type, &out.format,
                              &out.items, &after, &out.data);
  if (rc != Success || trap.error_now() != 0) return false;
  if (out.type == None) return false;                              // missing
  if (type != AnyPropertyType && out.type != type) return false;  // other type: nothing read
  if (after != 0) return false;                                    // longer than we accept
  return true;
}

}  // namespace

// One request fetches the whole list, so later `has` calls need no round trip. After an error the
// count is 0 and every lookup answers false.
PropertyList::PropertyList(Display* dpy, Window w) {
  ErrorTrap trap(dpy);
  m_atoms = XListProperties(dpy, w, &m_count);
  if (trap.error_now() != 0) m_count = 0;
}

PropertyList::~PropertyList() {
  if (m_atoms) XFree(m_atoms);
}

bool PropertyList::has(Atom a) const {
  return m_atoms && std::find(m_atoms, m_atoms + m_count, a) != m_atoms + m_count;
}

// The limit doubles as the request length, as each item is one four-byte unit. An existing but
// empty property gives an empty vector, not nullopt.
std::optional<std::vector<std::uint32_t>> read_card32(Display* dpy, Window w, Atom property, Atom type,
                                                      long max_items) {
  RawProperty p;
  if (!get_raw(dpy, w, property, type, max_items, false, p)) return std::nullopt;
  if (p.format != 32 || p.items > static_cast<unsigned long>(max_items)) return std::nullopt;
  std::vector<std::uint32_t> v(p.items);
  // Xlib delivers format-32 items as `long`, which is eight bytes on 64-bit Unix systems, so the
  // array must be stepped through as such. The cast below keeps the low 32 bits and drops any sign
  // extension.
  const long* data = reinterpret_cast<const long*>(p.data);
  for (unsigned long i = 0; i < p.items; ++i) v[i] = static_cast<std::uint32_t>(data[i]);
  return v;
}

std::optional<std::uint32_t> read_card32_one(Display* dpy, Window w, Atom property, Atom type) {
  auto v = read_card32(dpy, w, property, type, 1);
  if (!v || v->empty()) return std::nullopt;
  return (*v)[0];
}

std::optional<std::vector<std::uint8_t>> read_bytes(Display* dpy, Window w, Atom property, Atom type,
                                                    long max_bytes, bool delete_after, Atom* actual_type) {
  RawProperty p;
  // Rounds up to whole units, so slightly more than the limit can arrive: a limit of 5 asks for 2
  // units, or 8 bytes. The item check below rejects 6 to 8.
  long units = (max_bytes + 3) / 4;
  // The server deletes the property only when the type matched and the whole value was returned,
  // so an overlong one stays in place.
  if (!get_raw(dpy, w, property, type, units, delete_after, p)) return std::nullopt;
  if (actual_type) *actual_type = p.type;
  if (p.format != 8 || p.items > static_cast<unsigned long>(max_bytes)) return std::nullopt;
  return std::vector<std::uint8_t>(p.data, p.data + p.items);
}

std::string repair_utf8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  // `decode` advances `i` itself, which is why the loop has no step.
  for (std::size_t i = 0; i < in.size();) {
    char32_t c = utf8::decode(in, i);
    // An embedded NUL would cut C strings short.
    utf8::append(out, c == 0 ? 0xFFFD : c);
  }
  return out;
}

std::string latin1_to_utf8(std::string_view in) {
  std::string out;
  for (char ch : in) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == 0) {
      out += "\xEF\xBF\xBD";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Code points 0x80 to 0xFF take two bytes in UTF-8: 0xE9 becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string utf8_to_latin1(std::string_view in) {
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    char32_t c = utf8::decode(in, i);
    // Latin-1 equals the first 256 code points, so a plain cast is enough. NUL also becomes '?',
    // keeping the result usable as a C string.
    out += c != 0 && c < 0x100 ? static_cast<char>(c) : '?';
  }
  return out;
}

std::string read_title(Display* dpy, const Atoms& atoms, Window w) {
  constexpr long max_title = 4096;
  // An empty _NET_WM_NAME still counts as found and gives an empty title. WM_NAME is tried only
  // when this read fails, be it for a missing property, a wrong type or excess length.
  if (auto b = read_bytes(dpy, w, atoms._NET_WM_NAME, atoms.UTF8_STRING, max_title))
    return repair_utf8(std::string_view(reinterpret_cast<const char*>(b->data()), b->size()));
  Atom type = None;
  // Accepts any type, because the type found decides how the bytes are decoded below.
  auto b = read_bytes(dpy, w, XA_WM_NAME, AnyPropertyType, max_title, false, &type);
  if (!b) return {};
  std::string_view raw(reinterpret_cast<const char*>(b->data()), b->size());
  if (type == XA_STRING) return latin1_to_utf8(raw);
  if (type == atoms.UTF8_STRING) return repair_utf8(raw);
  if (type == atoms.COMPOUND_TEXT) {
    XTextProperty tp{};
    // Borrowed from `b`, which has to outlive the conversion.
    tp.value = b->data();
    tp.encoding = type;
    tp.format = 8;
    tp.nitems = b->size();
    char** list = nullptr;
    int count = 0;
    std::string out;
    // Negative results are errors; a positive one counts characters that could not be converted,
    // and the list is still usable then.
    if (Xutf8TextPropertyToTextList(dpy, &tp, &list, &count) >= Success && list) {
      for (int i = 0; i < count; ++i) out += list[i];
      XFreeStringList(list);
    }
    return repair_utf8(out);
  }
  return {};
}

std::string read_class(Display* dpy, Window w) {
  auto b = read_bytes(dpy, w, XA_WM_CLASS, XA_STRING, 1024);
  if (!b) return {};
  // "instance\0class\0": take the second string; a missing terminator ends
  // at the property's end.
  auto first_end = std::find(b->begin(), b->end(), 0);
  if (first_end == b->end()) return {};
  auto second_end = std::find(first_end + 1, b->end(), 0);
  // The pointer is formed from the first NUL, which exists, as the element after it may not. For
  // "xterm\0XTerm\0" the NULs are at 5 and 11, giving a length of 5.
  return latin1_to_utf8(std::string_view(reinterpret_cast<const char*>(&*first_end) + 1,
                                         static_cast<std::size_t>(second_end - first_end - 1)));
}

void write_card32(Display* dpy, Window w, Atom property, Atom type, std::span<const std::uint32_t> values,
                  int mode) {
  // Xlib reads format-32 data as an array of `long`, so passing the 32-bit values directly would
  // make it misread them where `long` is wider.
  std::vector<long> longs(values.begin(), values.end());
  XChangeProperty(dpy, w, property, type, 32, mode, reinterpret_cast<const unsigned char*>(longs.data()),
                  static_cast<int>(longs.size()));
}

void write_bytes(Display* dpy, Window w, Atom property, Atom type, std::span<const std::uint8_t> bytes, int mode) {
  XChangeProperty(dpy, w, property, type, 8, mode, bytes.data(), static_cast<int>(bytes.size()));
}

// Repairs the text first, so that what is stored under the UTF8_STRING type is valid and has no
// embedded NUL.
void write_utf8(Display* dpy, const Atoms& atoms, Window w, Atom property, const std::string& text) {
  std::string s = repair_utf8(text);
  write_bytes(dpy, w, property, atoms.UTF8_STRING,
              std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

}  // namespace platform::x11
