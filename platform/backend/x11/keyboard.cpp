// Keys, text and VkKeyScan; see keyboard.h.
#include "backend/x11/keyboard.h"

#include "common/utf8.h"

#include <X11/keysym.h>

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <vector>

namespace platform::x11 {

namespace {

// ISO-8859-2 0xA1..0xFF; the legacy Latin-2 keysyms are 0x100 + the byte.
constexpr char16_t latin2_high[95] = {
    0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD,
    0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F,
    0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4,
    0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1,
    0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE,
    0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171,
    0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// One range test covers the whole keypad block: digits, operators, Enter and the navigation
// keysyms sent while NumLock is off. translate() uses it to pick the NumLock path, vk_key_scan()
// to pass over keypad keys.
bool is_keypad(KeySym ks) { return ks >= XK_KP_Space && ks <= XK_KP_Equal; }

// The locale decides how the input method encodes text; ours is UTF-8.
// Only the character type category is touched, so number formatting in
// the programs stays as it was.
void choose_ctype_locale() {
  // nl_langinfo() reports on the current locale, so the environment's locale has to be set before
  // its codeset can be tested. A null result means that setting failed, and the UTF-8 fallback is
  // tried as well.
  const char* cur = std::setlocale(LC_CTYPE, "");
  if (!cur || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

// Latin-1 keysyms equal their code points and pass straight through; the other forms are tried
// after them. 0 means that the keysym types no character, so callers can't tell it from U+0000.
char32_t keysym_to_unicode(KeySym ks) {
  if ((ks >= 0x20 && ks <= 0x7E) || (ks >= 0xA0 && ks <= 0xFF)) return static_cast<char32_t>(ks);
  // The table starts at byte 0xA1, hence the offset. Keysym 0x1E8 gives index 71, which holds
  // U+010D.
  if (ks >= 0x1A1 && ks <= 0x1FF) return latin2_high[ks - 0x1A1];
  if ((ks & 0xFF000000UL) == 0x01000000UL) {
    char32_t cp = static_cast<char32_t>(ks & 0x00FFFFFF);
    // The 24-bit mask lets through values up to 0xFFFFFF, beyond the last Unicode code point, so
    // those are turned into 0.
    return cp <= 0x10FFFF ? cp : 0;
  }
  switch (ks) {
    case XK_BackSpace: return 0x08;
    case XK_Tab: return 0x09;
    case XK_Return: return 0x0D;
    case XK_Escape: return 0x1B;
    case XK_EuroSign: return 0x20AC;
  }
  return 0;
}

std::uint32_t vk_from_keysym(KeySym ks) {
  if (ks >= XK_a && ks <= XK_z) return static_cast<std::uint32_t>(ks - XK_a + 0x41);
  if (ks >= XK_A && ks <= XK_Z) return static_cast<std::uint32_t>(ks - XK_A + 0x41);
  if (ks >= XK_0 && ks <= XK_9) return static_cast<std::uint32_t>(ks - XK_0 + 0x30);
  // The keysym, not the key, decides here: XK_KP_7 becomes 0x67 while XK_KP_Home, from the same
  // key without NumLock, becomes 0x24 below.
  if (ks >= XK_KP_0 && ks <= XK_KP_9) return static_cast<std::uint32_t>(ks - XK_KP_0 + 0x60);
  if (ks >= XK_F1 && ks <= XK_F24) return static_cast<std::uint32_t>(ks - XK_F1 + 0x70);
  switch (ks) {
    case XK_BackSpace: return 0x08;
    case XK_Tab: case XK_ISO_Left_Tab: return 0x09;
    case XK_Return: case XK_KP_Enter: return 0x0D;
    case XK_Escape: return 0x1B;
    case XK_space: case XK_KP_Space: return 0x20;
    case XK_Prior: case XK_KP_Prior: return 0x21;
    case XK_Next: case XK_KP_Next: return 0x22;
    case XK_End: case XK_KP_End: return 0x23;
    case XK_Home: case XK_KP_Home: return 0x24;
    case XK_Left: case XK_KP_Left: return 0x25;
    case XK_Up: case XK_KP_Up: return 0x26;
    case XK_Right: case XK_KP_Right: return 0x27;
    case XK_Down: case XK_KP_Down: return 0x28;
    case XK_KP_Begin: return 0x0C;  // VK_CLEAR
    case XK_Print: return 0x2C;
    case XK_Insert: case XK_KP_Insert: return 0x2D;
    case XK_Delete: case XK_KP_Delete: return 0x2E;
    case XK_Pause: return 0x13;
    case XK_Caps_Lock: return 0x14;
    case XK_Super_L: return 0x5B;
    case XK_Super_R: return 0x5C;
    case XK_Menu: return 0x5D;
    case XK_KP_Multiply: return 0x6A;
    case XK_KP_Add: return 0x6B;
    case XK_KP_Separator: return 0x6C;
    case XK_KP_Subtract: return 0x6D;
    case XK_KP_Decimal: return 0x6E;
    case XK_KP_Divide: return 0x6F;
    case XK_Num_Lock: return 0x90;
    case XK_Scroll_Lock: return 0x91;
    case XK_Shift_L: return 0xA0;
    case XK_Shift_R: return 0xA1;
    case XK_Control_L: return 0xA2;
    case XK_Control_R: return 0xA3;
    case XK_Alt_L: case XK_Meta_L: return 0xA4;
    case XK_Alt_R: case XK_Meta_R: case XK_ISO_Level3_Shift: return 0xA5;
    case XK_semicolon: case XK_colon: return 0xBA;
    case XK_equal: case XK_plus: return 0xBB;
    case XK_comma: return 0xBC;
    case XK_minus: return 0xBD;
    case XK_period: return 0xBE;
    case XK_slash: case XK_question: return 0xBF;
    case XK_grave: case XK_asciitilde: return 0xC0;
    case XK_bracketleft: case XK_braceleft: return 0xDB;
    case XK_backslash: case XK_bar: return 0xDC;
    case XK_bracketright: case XK_braceright: return 0xDD;
    case XK_apostrophe: case XK_quotedbl: return 0xDE;
    case XK_less: case XK_greater: return 0xE2;
  }
  return 0;
}

// Loads the keyboard map and the locale but opens no input method; open_im() does that later.
// Without a usable XKB extension m_xkb stays null, and vk_key_scan() then answers only for control
// characters.
Keyboard::Keyboard(Connection& c) : m_c(c) {
  int major = XkbMajorVersion, minor = XkbMinorVersion;
  if (XkbLibraryVersion(&major, &minor)) {
    int op = 0, ev = 0, err = 0;
    // Both calls write the versions they find into these variables, so the compiled-in numbers are
    // put back before the server is asked.
    major = XkbMajorVersion;
    minor = XkbMinorVersion;
    if (XkbQueryExtension(c.dpy(), &op, &ev, &err, &major, &minor))
      m_xkb = XkbGetMap(c.dpy(), XkbAllClientInfoMask, XkbUseCoreKbd);
  }
  // Asks which modifier bit Alt is bound to on this server; 0 means unbound, and the Mod1Mask
  // default stays.
  unsigned alt = XkbKeysymToModifiers(c.dpy(), XK_Alt_L);
  if (alt) m_alt_mask = alt;

  // Has to precede open_im(), because Xlib opens input methods for the locale current at that
  // time.
  choose_ctype_locale();
}

// Runs once at most: the flag is set before the attempt, so a failed open isn't repeated on each
// focus or key. After a failure m_im is null, no contexts exist, and translate() falls back to
// XLookupString.
void Keyboard::open_im() {
  if (m_im_tried) return;
  m_im_tried = true;
  if (XSupportsLocale()) {
    XSetLocaleModifiers("");
    m_im = XOpenIM(m_c.dpy(), nullptr, nullptr, nullptr);
    if (!m_im) {
      // $XMODIFIERS may name an input method that is not running: the
      // built-in one still composes from the Compose file.
      XSetLocaleModifiers("@im=none");
      m_im = XOpenIM(m_c.dpy(), nullptr, nullptr, nullptr);
    }
  }
  // Windows attached before this point were only remembered, since make_ic() does nothing without
  // an input method.
  for (Window w : m_attached) make_ic(w);
}

// Input contexts belong to the input method, so they are destroyed before it is closed.
Keyboard::~Keyboard() {
  for (auto& [w, ic] : m_ics) XDestroyIC(ic);
  if (m_im) XCloseIM(m_im);
  if (m_xkb) XkbFreeKeyboard(m_xkb, 0, True);
}

void Keyboard::attach(Window w) {
  m_attached.insert(w);
  make_ic(w);
}

// Does nothing while no input method is open or when the window already has a context, so attach()
// and open_im() may both call it for one window.
void Keyboard::make_ic(Window w) {
  if (!m_im || m_ics.count(w)) return;
  XIC ic = XCreateIC(m_im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w, XNFocusWindow,
                     w, nullptr);
  if (!ic) return;
  m_ics[w] = ic;
  long filter = 0;
  XGetICValues(ic, XNFilterEvents, &filter, nullptr);
  if (filter) {
    XWindowAttributes wa{};
    // XSelectInput replaces this client's mask instead of adding to it, so the present mask is
    // read and merged; otherwise the window would lose the events it already selected.
    if (XGetWindowAttributes(m_c.dpy(), w, &wa)) XSelectInput(m_c.dpy(), w, wa.your_event_mask | filter);
  }
}

// Leaving m_attached matters even when no context exists yet: open_im() would otherwise make one
// for this window later.
void Keyboard::detach(Window w) {
  m_attached.erase(w);
  auto it = m_ics.find(w);
  if (it == m_ics.end()) return;
  XDestroyIC(it->second);
  m_ics.erase(it);
}

void Keyboard::focus(Window w, bool in) {
  // Comes before the lookup, because opening the input method is what creates the contexts of
  // windows already attached.
  if (in) open_im();
  auto it = m_ics.find(w);
  if (it == m_ics.end()) return;
  if (in)
    XSetICFocus(it->second);
  else
    XUnsetICFocus(it->second);
}

bool Keyboard::filter(XEvent& ev) {
  if (!m_im_tried && (ev.type == KeyPress || ev.type == KeyRelease)) {
    // A key before any focus: the input method opens now, focused on it.
    open_im();
    if (auto it = m_ics.find(ev.xkey.window); it != m_ics.end()) XSetICFocus(it->second);
  }
  return m_im && XFilterEvent(&ev, None);
}

// Tries three passes and returns the first code found, or 0. On a Czech layout the key with plus
// unshifted and 1 shifted gives 0x31 in the first pass; the second pass alone would stop at plus
// and give 0xBB.
std::uint32_t Keyboard::vk_for_keycode(unsigned keycode, unsigned state) {
  Display* dpy = m_c.dpy();
  KeyCode kc = static_cast<KeyCode>(keycode);
  int group = static_cast<int>(XkbGroupForCoreState(state));
  auto is_alnum = [](KeySym ks) { return (ks >= XK_a && ks <= XK_z) || (ks >= XK_A && ks <= XK_Z) || (ks >= XK_0 && ks <= XK_9); };
  // Letter and digit codes go by the key's position: the Czech digit row
  // types letters unshifted and digits shifted, and its keys are still
  // VK_1 .. VK_0.
  for (int level = 0; level < 2; ++level) {
    KeySym ks = XkbKeycodeToKeysym(dpy, kc, group, level);
    if (is_alnum(ks)) return vk_from_keysym(ks);
  }
  for (int level = 0; level < 4; ++level)
    if (std::uint32_t vk = vk_from_keysym(XkbKeycodeToKeysym(dpy, kc, group, level))) return vk;
  // Non-Latin layouts: a Latin letter in another group.
  for (int g = 0; g < 4; ++g) {
    KeySym ks = XkbKeycodeToKeysym(dpy, kc, g, 0);
    if (is_alnum(ks)) return vk_from_keysym(ks);
  }
  return 0;
}

// The code is worked out for presses and releases alike, the text for presses only.
Keyboard::Key Keyboard::translate(XKeyEvent& ev) {
  Key key;
  Display* dpy = m_c.dpy();
  // Group 0, level 0 identifies the key itself, whatever layout or modifiers are active.
  KeySym ks0 = XkbKeycodeToKeysym(dpy, static_cast<KeyCode>(ev.keycode), 0, 0);
  if (is_keypad(ks0)) {
    // Keypad keys follow NumLock, which XLookupString applies.
    KeySym ks = NoSymbol;
    char buf[8];
    XLookupString(&ev, buf, sizeof buf, &ks, nullptr);
    key.vk = vk_from_keysym(ks);
  } else {
    key.vk = vk_for_keycode(ev.keycode, ev.state);
  }
  if (ev.type != KeyPress) return key;

  auto ic = m_ics.find(ev.window);
  if (ic != m_ics.end()) {
    std::vector<char> buf(64);
    KeySym ks = NoSymbol;
    Status status = 0;
    int n = Xutf8LookupString(ic->second, &ev, buf.data(), static_cast<int>(buf.size()), &ks, &status);
    if (status == XBufferOverflow) {
      // On overflow nothing was stored and n is the size needed, so the same event is looked up
      // again in a buffer that fits.
      buf.resize(static_cast<std::size_t>(n) + 1);
      n = Xutf8LookupString(ic->second, &ev, buf.data(), static_cast<int>(buf.size()), &ks, &status);
    }
    // With any other status the buffer holds no text, for instance when only a keysym was found,
    // and key.text stays empty.
    if ((status == XLookupChars || status == XLookupBoth) && n > 0) key.text.assign(buf.data(), static_cast<std::size_t>(n));
  } else {
    KeySym ks = NoSymbol;
    char buf[32];
    int n = XLookupString(&ev, buf, sizeof buf, &ks, nullptr);
    char32_t c = keysym_to_unicode(ks);
    if (c >= 0x20 || c == 0x08 || c == 0x09 || c == 0x0D || c == 0x1B)
      utf8::append(key.text, c);
    else if (n == 1 && static_cast<unsigned char>(buf[0]) < 0x20)
      key.text = std::string(1, buf[0]);  // Ctrl+letter control characters
  }
  // Delete types nothing in the system we stand in for.
  if (key.text == "\x7f") key.text.clear();
  return key;
}

std::int16_t Keyboard::vk_key_scan(char32_t ch) {
  // Control characters are keys of their own, or Ctrl with a letter.
  switch (ch) {
    case 0x08: return 0x08;
    case 0x09: return 0x09;
    case 0x0D: return 0x0D;
    case 0x0A: return 0x020D;
    case 0x1B: return 0x1B;
  }
  // Ctrl+A is 0x01 and gives 0x0241. Backspace, Tab, Enter and line feed lie in this range too, so
  // the switch has to take them first.
  if (ch >= 0x01 && ch <= 0x1A) return static_cast<std::int16_t>(0x0200 | (0x40 + ch));
  if (!m_xkb) return -1;
  Display* dpy = m_c.dpy();
  XkbStateRec state{};
  XkbGetState(dpy, XkbUseCoreKbd, &state);
  int group = state.group;
  unsigned level3 = XkbKeysymToModifiers(dpy, XK_ISO_Level3_Shift);
  if (!level3) level3 = Mod5Mask;

  int best = -1;
  int best_cost = 1 << 30;
  for (int kc = m_xkb->min_key_code; kc <= m_xkb->max_key_code; ++kc) {
    int groups = XkbKeyNumGroups(m_xkb, kc);
    if (groups == 0) continue;
    // A key may have fewer groups than the active layout number; such a key is read from its first
    // group.
    int g = group < groups ? group : 0;
    int width = XkbKeyGroupWidth(m_xkb, kc, g);
    for (int level = 0; level < width; ++level) {
      KeySym ks = XkbKeycodeToKeysym(dpy, static_cast<KeyCode>(kc), g, level);
      // Keypad keys are skipped so that a digit is answered with its main-row key.
      if (ks == NoSymbol || is_keypad(ks) || keysym_to_unicode(ks) != ch) continue;
      unsigned mods = 0;
      // Level 0 needs no modifiers. For higher levels the key type's map is searched for a
      // modifier set that reaches them, leaving out sets with Caps Lock, which the shift state
      // can't express.
      bool found = level == 0;
      XkbKeyTypePtr type = XkbKeyKeyType(m_xkb, kc, g);
      for (int e = 0; !found && e < type->map_count; ++e) {
        const XkbKTMapEntryRec& entry = type->map[e];
        if (entry.active && entry.level == level && !(entry.mods.mask & LockMask)) {
          mods = entry.mods.mask;
          found = true;
        }
      }
      if (!found) continue;
      // XkbGroupForCoreState reads the group from bits 13 and 14 of the state, so group 1 is
      // passed as 0x2000.
      std::uint32_t vk = vk_for_keycode(static_cast<unsigned>(kc), static_cast<unsigned>(g) << 13);
      if (vk == 0 || vk > 0xFF) continue;
      int shift = 0;
      if (mods & ShiftMask) shift |= 1;
      if (mods & ControlMask) shift |= 2;
      if (mods & m_alt_mask) shift |= 4;
      if (mods & level3) shift |= 6;  // AltGr counts as Ctrl+Alt
      // Fewer modifiers win, and the keycode, at most 255, only breaks ties. Shift with keycode 10
      // costs 266, so an unshifted key with keycode 60 is preferred.
      int cost = __builtin_popcount(static_cast<unsigned>(shift)) * 256 + kc;
      if (cost < best_cost) {
        best_cost = cost;
        best = (shift << 8) | static_cast<int>(vk);
      }
    }
  }
  // If no key matched, best is still -1, the answer for a character that can't be typed.
  return static_cast<std::int16_t>(best);
}

// Two copies of the mapping need renewing: Xlib's own, used by the keysym lookups, and m_xkb,
// which vk_key_scan() walks. The second is reloaded only if the constructor obtained one.
void Keyboard::mapping_changed(XEvent& ev) {
  if (ev.type == MappingNotify) XRefreshKeyboardMapping(&ev.xmapping);
  if (m_xkb) {
    XkbFreeKeyboard(m_xkb, 0, True);
    m_xkb = XkbGetMap(m_c.dpy(), XkbAllClientInfoMask, XkbUseCoreKbd);
  }
}

}  // namespace platform::x11
