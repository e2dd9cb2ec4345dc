// The keyboard: X key events to virtual-key codes and UTF-8 text (through
// an input method when one opens, so composed and national letters
// arrive), and VkKeyScan answered from the server's keyboard map.
#pragma once

#include "backend/x11/connection.h"

#include <X11/XKBlib.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace platform::x11 {

// The virtual-key code of a keysym (0 when it has none). Letters and
// digits map by themselves; the rest by the usual table.
std::uint32_t vk_from_keysym(KeySym ks);
// The Unicode character a keysym types (0 when none): Latin-1, the legacy
// Latin-2 keysyms, and the 0x01000000 | code point form.
char32_t keysym_to_unicode(KeySym ks);

class Keyboard {
 public:
  explicit Keyboard(Connection& c);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Makes an input context for a window (text input); the event mask the
  // input method needs is added to the window's. The input method itself
  // (reading the locale's Compose table takes many milliseconds) opens at
  // the first focus or key, not on the program's start path; the contexts
  // of attached windows are made then.
  void attach(Window w);
  void detach(Window w);
  void focus(Window w, bool in);
  // True when the input method consumed the event (call on every event).
  bool filter(XEvent& ev);

  struct Key {
    std::uint32_t vk = 0;
    std::string text;  // UTF-8 typed by a press; empty for none
  };
  // Translates a KeyPress or KeyRelease.
  Key translate(XKeyEvent& ev);

  // VkKeyScan: low byte the key's code, high byte the shift state (1 Shift,
  // 2 Ctrl, 4 Alt; AltGr is Ctrl+Alt); -1 when no key types ch.
  std::int16_t vk_key_scan(char32_t ch);
  // After MappingNotify.
  void mapping_changed(XEvent& ev);

 private:
  std::uint32_t vk_for_keycode(unsigned keycode, unsigned state);
  void open_im();
  void make_ic(Window w);
  Connection& m_c;
  XIM m_im = nullptr;
  bool m_im_tried = false;
  std::unordered_map<Window, XIC> m_ics;
  std::unordered_set<Window> m_attached;  // windows that want an input context
  XkbDescPtr m_xkb = nullptr;
  unsigned m_alt_mask = Mod1Mask;
};

}  // namespace platform::x11
