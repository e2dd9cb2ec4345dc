// The window table: handle allocation with a generation counter, window
// classes, the procedure-call gate and the coordinate helpers every other
// file of the core uses.
#include "user/core/internal.h"

#include "common/utf8.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>
#include <map>
#include <unordered_map>

namespace platform {

using namespace win;

// Built on the first call, so code that runs during static initialization can already use it. All
// callers share this one object, and reset_window_system assigns a fresh state through the
// reference.
UserState& user_state() {
  static UserState state;
  return state;
}

// -- Handles ------------------------------------------------------------------
// A handle is (generation << 16) | slot. Slots are reused oldest-freed first
// and every allocation takes the next generation, so a handle value comes
// back only after 65535 further windows have been created in that slot.
namespace {

struct Table {
  // Each window is its own heap object, so a Window* stays put when this vector grows or when the
  // window moves on to `parked`.
  std::vector<std::unique_ptr<Window>> slots{1};  // slot 0 unused
  std::deque<std::size_t> free_slots;
  std::uint32_t generation = 0;
  std::vector<std::unique_ptr<Window>> parked;    // dead, freed when safe
  std::unordered_map<NativeId, Window*> by_native;
  std::unordered_map<NativeId, Window*> foreign;
  std::vector<Window*> toplevel;                  // this process's, topmost first
  Window* desktop = nullptr;
  // Number of procedure calls now running through call_procedure; parked windows may be freed only
  // at 0.
  int depth = 0;
};

Table& window_table() {
  static Table table;
  return table;
}

// The low 16 bits pick the slot: 0x00030005 is slot 5, generation 3. A null handle gives slot 0,
// which holds no window.
std::size_t slot_of(HWND h) { return reinterpret_cast<UINT_PTR>(h) & 0xFFFF; }

}  // namespace

// The slot alone proves nothing, since it may have been reused. Comparing the whole handle also
// compares the generation: once slot 5 holds 0x00090005, the older 0x00030005 finds null.
Window* find_window(HWND hwnd) {
  std::size_t slot = slot_of(hwnd);
  Table& t = window_table();
  if (hwnd == nullptr || slot == 0 || slot >= t.slots.size()) return nullptr;
  Window* w = t.slots[slot].get();
  if (w == nullptr || w->handle != hwnd || !w->alive) return nullptr;
  return w;
}

Window* own_window(HWND hwnd) {
  Window* w = find_window(hwnd);
  return (w != nullptr && !w->foreign) ? w : nullptr;
}

// The new window is in the table at once, so find_window resolves its handle before the caller has
// filled in the fields. Null means that the table is full.
Window* alloc_window() {
  Table& t = window_table();
  std::size_t slot;
  // While the table can still grow, 64 or fewer freed slots are left to rest and a new slot is
  // added; the 65th freed slot starts reuse. Once all 65535 slots exist, one free slot is enough.
  if (!t.free_slots.empty() && (t.slots.size() > 0xFFFF || t.free_slots.size() > 64)) {
    // Reuse only once enough slots are free that reuse is spread out.
    slot = t.free_slots.front();
    t.free_slots.pop_front();
  } else if (t.slots.size() <= 0xFFFF) {
    slot = t.slots.size();
    t.slots.emplace_back();
  } else {
    return nullptr;  // 65535 windows at once
  }
  // The counter is shared by all slots. 65534 goes to 65535, and 65535 % 65535 + 1 goes to 1, so
  // the upper half of a handle is not zero.
  t.generation = (t.generation % 0xFFFF) + 1;  // 1..65535, never 0
  auto w = std::make_unique<Window>();
  w->handle = reinterpret_cast<HWND>(static_cast<UINT_PTR>(t.generation) << 16 | slot);
  t.slots[slot] = std::move(w);
  return t.slots[slot].get();
}

// The map entries are erased by the native ids stored in the window, so top->native and
// foreign_native must still be set here. With no procedure call in progress the window is freed
// before this returns, and the caller must not touch it again.
void release_window(Window* w) {
  Table& t = window_table();
  std::size_t slot = slot_of(w->handle);
  assert(slot < t.slots.size() && t.slots[slot].get() == w && "releasing a window twice");
  w->alive = false;
  if (w->top && w->top->native != 0) t.by_native.erase(w->top->native);
  if (w->foreign) t.foreign.erase(w->foreign_native);
  // Moving the pointer out empties the slot, so the handle stops resolving now although the memory
  // may live on. The slot can be given out again while the old window is still parked.
  t.parked.push_back(std::move(t.slots[slot]));
  t.free_slots.push_back(slot);
  collect_dead_windows();
}

void collect_dead_windows() {
  Table& t = window_table();
  if (t.depth == 0) t.parked.clear();
}

Window* window_for_native(NativeId native) {
  auto it = window_table().by_native.find(native);
  return it == window_table().by_native.end() ? nullptr : it->second;
}

void register_native(Window* w) { window_table().by_native[w->top->native] = w; }

Window* foreign_window_for(NativeId native) {
  if (native == 0) return nullptr;
  if (Window* own = window_for_native(native)) return own;
  Table& t = window_table();
  auto it = t.foreign.find(native);
  if (it != t.foreign.end()) return it->second;
  Window* w = alloc_window();
  if (w == nullptr) return nullptr;
  w->foreign = true;
  w->foreign_native = native;
  t.foreign[native] = w;
  return w;
}

std::vector<Window*>& toplevel_order() { return window_table().toplevel; }

// The desktop window has no class, no TopLevel and no place in toplevel_order. It is not foreign,
// so own_window returns it and code that must treat it differently tests `desktop`.
Window* desktop_window() {
  Table& t = window_table();
  if (t.desktop == nullptr) {
    t.desktop = alloc_window();
    t.desktop->desktop = true;
    t.desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  }
  // Read again on each call, so the rectangle follows a change of the primary screen.
  t.desktop->rect = backend().screen().primary;
  return t.desktop;
}

// The procedure is an argument rather than w->proc because CallWindowProc passes other ones. A
// null procedure falls back to the default handling.
LRESULT call_procedure(Window* w, WNDPROC proc, UINT msg, WPARAM wp, LPARAM lp) {
  if (proc == nullptr) return DefWindowProc(w->handle, msg, wp, lp);
  // The destructor lowers the count on every way out, an exception included. It frees nothing
  // itself: parked windows wait for the next collect_dead_windows call made at depth 0.
  struct Depth {
    Depth() { ++window_table().depth; }
    ~Depth() { --window_table().depth; }
  } depth;
  return proc(w->handle, msg, wp, lp);
}

// Forgets every window without sending anything (display reset).
void drop_all_windows() {
  Table& t = window_table();
  for (auto& slot : t.slots)
    if (slot) slot->alive = false;
  t.parked.clear();
  t.slots.clear();
  // Puts the unused slot 0 back; without it alloc_window would give out slot 0, which find_window
  // rejects. The generation keeps running, so handles from before the reset do not at once match
  // new windows.
  t.slots.resize(1);
  t.free_slots.clear();
  t.by_native.clear();
  t.foreign.clear();
  t.toplevel.clear();
  t.desktop = nullptr;
}

// -- Classes ------------------------------------------------------------------
namespace {

struct Classes {
  std::multimap<std::string, std::shared_ptr<WindowClass>> by_name;  // lower-case name
  ATOM next_atom = 0xC000;
  // The list is a static of its own and is not touched by reset_classes, so the system classes can
  // be registered again after a reset.
  std::vector<std::function<void()>>& registrars() {
    static std::vector<std::function<void()>> list;
    return list;
  }
  bool system_registered = false;
};

Classes& window_classes() {
  static Classes classes;
  return classes;
}

// The flag is set before the registrars run, so one that looks up a class comes straight back here
// instead of starting the list again.
void ensure_system_classes() {
  Classes& c = window_classes();
  if (c.system_registered) return;
  c.system_registered = true;
  for (const auto& fn : c.registrars()) fn();
}

// Returns the new atom, or 0 when refused. Names must be real, non-empty text, and each extra-byte
// count must lie in 0..4096.
ATOM add_class(const WNDCLASSEX& wc, bool system) {
  if (wc.lpszClassName == nullptr || IS_INTRESOURCE(wc.lpszClassName) ||
      wc.lpszClassName[0] == '\0' || wc.cbWndExtra < 0 || wc.cbClsExtra < 0 ||
      wc.cbWndExtra > 4096 || wc.cbClsExtra > 4096)
    return 0;
  Classes& c = window_classes();
  std::string key = utf8::ascii_lower(wc.lpszClassName);
  // Two classes may share a name if they belong to different instances and at most one of them is
  // global. So a program can register its own class under a system class's name, and find_class
  // then prefers it for that instance.
  bool global = system || wc.hInstance == nullptr || (wc.style & CS_GLOBALCLASS) != 0;
  auto range = c.by_name.equal_range(key);
  for (auto it = range.first; it != range.second; ++it) {
    const WindowClass& have = *it->second;
    bool have_global = have.system || have.instance == nullptr || (have.style & CS_GLOBALCLASS);
    if (have.instance == wc.hInstance || (global && have_global)) return 0;  // already there
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc.lpszClassName;
  cls->atom = c.next_atom++;
  cls->style = wc.style;
  cls->proc = wc.lpfnWndProc;
  cls->wnd_extra = wc.cbWndExtra;
  cls->class_extra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
  cls->instance = wc.hInstance;
  cls->icon = wc.hIcon;
  cls->icon_small = wc.hIconSm;
  cls->cursor = wc.hCursor;
  cls->background = wc.hbrBackground;
  // Menu text is copied, so the caller's string may go away after registration. menu_name then
  // points into this same object, which is why the class is shared by pointer: a plain copy would
  // still point into the original.
  if (wc.lpszMenuName != nullptr && !IS_INTRESOURCE(wc.lpszMenuName)) {
    cls->menu_name_text = wc.lpszMenuName;
    cls->menu_name = cls->menu_name_text.c_str();
  } else {
    cls->menu_name = wc.lpszMenuName;
  }
  cls->system = system;
  c.by_name.emplace(key, cls);
  return cls->atom;
}

}  // namespace

// Only records the function. It runs at the first class lookup or registration, and again after
// each reset_classes.
SystemClasses::SystemClasses(void (*register_fn)()) { window_classes().registrars().push_back(register_fn); }

SystemClasses::SystemClasses(const char* name, WNDPROC proc, LPCSTR cursor, UINT style) {
  // The lambda copies the pointers, not the text, so `name` and a textual `cursor` must outlive
  // every later registration; string literals do. LoadCursor is put off until then as well.
  window_classes().registrars().push_back([=] {
    WNDCLASSEX wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.lpszClassName = name;
    register_system_class(wc);
  });
}

ATOM register_system_class(const WNDCLASSEX& wc) { return add_class(wc, true); }

// An integer name is taken as an atom and matched without regard to the instance. For a text name,
// a class of this very instance wins over a global one wherever it stands in the range.
std::shared_ptr<WindowClass> find_class(LPCSTR name, HINSTANCE instance) {
  ensure_system_classes();
  Classes& c = window_classes();
  if (name == nullptr) return nullptr;
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(name));
    for (auto& [key, cls] : c.by_name)
      if (cls->atom == atom) return cls;
    return nullptr;
  }
  auto range = c.by_name.equal_range(utf8::ascii_lower(name));
  std::shared_ptr<WindowClass> global;
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second->instance == instance && !it->second->system) return it->second;
    if (it->second->system || it->second->instance == nullptr ||
        (it->second->style & CS_GLOBALCLASS))
      global = it->second;
  }
  return global;
}

// Windows hold their class by shared_ptr, so a class still in use outlives this. Atoms are not
// restarted, and the next lookup registers the system classes again.
void reset_classes() {
  Classes& c = window_classes();
  c.by_name.clear();
  c.system_registered = false;
}

// -- Coordinates --------------------------------------------------------------
Window* root_of(Window* w) {
  while (w->parent != nullptr) w = w->parent;
  return w;
}

RECT client_in_window(const Window* w) {
  return RECT{w->nc.left, w->nc.top, w->width() - w->nc.right, w->height() - w->nc.bottom};
}

// The loop stops at the top-level window, so that window's own screen position is left out. A 100
// x 50 child at (10, 20) in a top-level window with insets 4 and 24 gives (14, 44, 114, 94).
RECT rect_in_root(const Window* w) {
  RECT r{0, 0, w->width(), w->height()};
  for (const Window* p = w; p->parent != nullptr; p = p->parent) {
    RECT pc = client_in_window(p->parent);
    r = rect_offset(r, p->rect.left + pc.left, p->rect.top + pc.top);
  }
  return r;
}

POINT window_origin_on_screen(const Window* w) {
  const Window* root = w;
  while (root->parent != nullptr) root = root->parent;
  RECT r = rect_in_root(w);
  // Only the root's rectangle is in screen coordinates, so it is added once, here.
  return POINT{root->rect.left + r.left, root->rect.top + r.top};
}

POINT client_origin_on_screen(const Window* w) {
  POINT p = window_origin_on_screen(w);
  return POINT{p.x + w->nc.left, p.y + w->nc.top};
}

POINT client_origin_in_surface(const Window* w) {
  const Window* root = w;
  while (root->parent != nullptr) root = root->parent;
  RECT r = rect_in_root(w);
  // The surface starts at the native window, inset by what the backend draws.
  int sx = 0, sy = 0;
  // When the backend draws the frame, the surface begins inside it. With a left inset of 4 in both
  // nc and the frame, the top-level client area starts at surface x = 0 + 4 - 4 = 0.
  if (root->top && !root->top->frame.platform_draws) {
    sx = root->top->frame.insets.left;
    sy = root->top->frame.insets.top;
  }
  return POINT{r.left + w->nc.left - sx, r.top + w->nc.top - sy};
}

// -- Text helpers -------------------------------------------------------------
int copy_text(const std::string& text, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // One byte is kept for the terminator: a size of 5 offers 4 bytes of text. The returned count
  // leaves the terminator out.
  std::size_t n = utf8::floor(text, std::min(text.size(), static_cast<std::size_t>(size - 1)));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}


}  // namespace platform

// -- Public class API -----------------------------------------------------------
namespace win {

using namespace platform;

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  if (wc == nullptr) return 0;
  // System classes must be there first, or a program's global class could take one of their names
  // before the check in add_class sees it.
  ensure_system_classes();
  return add_class(*wc, false);
}

ATOM RegisterClass(const WNDCLASS* wc) {
  if (wc == nullptr) return 0;
  WNDCLASSEX ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassEx(&ex);
}

// The name and any menu text handed out point into the class object. They stay valid only while
// the class table or a window still holds that class.
BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR class_name, WNDCLASSEX* wc) {
  auto cls = find_class(class_name, instance);
  if (!cls || wc == nullptr) return FALSE;
  wc->style = cls->style;
  wc->lpfnWndProc = cls->proc;
  wc->cbClsExtra = static_cast<int>(cls->class_extra.size());
  wc->cbWndExtra = cls->wnd_extra;
  wc->hInstance = cls->instance;
  wc->hIcon = cls->icon;
  wc->hIconSm = cls->icon_small;
  wc->hCursor = cls->cursor;
  wc->hbrBackground = cls->background;
  wc->lpszMenuName = cls->menu_name;
  wc->lpszClassName = cls->name.c_str();
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR class_name, WNDCLASS* wc) {
  WNDCLASSEX ex;
  if (wc == nullptr || !GetClassInfoEx(instance, class_name, &ex)) return FALSE;
  wc->style = ex.style;
  wc->lpfnWndProc = ex.lpfnWndProc;
  wc->cbClsExtra = ex.cbClsExtra;
  wc->cbWndExtra = ex.cbWndExtra;
  wc->hInstance = ex.hInstance;
  wc->hIcon = ex.hIcon;
  wc->hCursor = ex.hCursor;
  wc->hbrBackground = ex.hbrBackground;
  wc->lpszMenuName = ex.lpszMenuName;
  wc->lpszClassName = ex.lpszClassName;
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Window* w = find_window(hwnd);
  if (w == nullptr) return 0;
  if (w->foreign) {
    NativeWindowInfo info;
    if (!backend().describe_window(w->foreign_native, info)) return 0;
    return copy_text(info.class_name, buffer, size);
  }
  // The desktop window has no class object, so its name is given here, the one Windows uses for
  // its desktop.
  if (w->desktop) return copy_text("#32769", buffer, size);
  return copy_text(w->cls ? w->cls->name : std::string(), buffer, size);
}

}  // namespace win
