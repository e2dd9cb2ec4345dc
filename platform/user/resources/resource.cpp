// The resource registry: the dialog templates, menus, accelerator tables,
// strings, icons and cursors a program registers from its resource script,
// kept as owned copies and found by instance and name.
#include "user/resources/resource.h"

#include "common/utf8.h"
#include "files/paths.h"
#include "common/resource_key.h"
#include "user/resources/resource_icon.h"

#include <win/menus.h>

#include <cctype>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <unistd.h>

namespace platform {

using namespace win;

namespace {

// Everything a copied template points into lives in its pool, so the copy
// stays valid as long as the registration does.
struct Pool {
  // Deques rather than vectors, because growing a deque at the end leaves its existing elements
  // where they are. Copied templates hold c_str() pointers and spans into these elements, and a
  // short string may store its characters inside the string object itself, so moving one would
  // leave the template pointing at freed memory.
  std::deque<std::string> strings;
  std::deque<std::vector<DLGITEMTEMPLATE>> item_lists;
  std::deque<std::vector<MENUTEMPLATEITEM>> menu_lists;

  // Null and numeric names come back unchanged, since neither points at text that could be copied.
  LPCSTR keep(LPCSTR text) {
    if (text == nullptr) return nullptr;
    if (IS_INTRESOURCE(text)) return text;  // an icon named by number
    return strings.emplace_back(text).c_str();
  }
};

struct DialogEntry {
  Pool pool;
  DLGTEMPLATE dialog;
};

struct MenuEntry {
  Pool pool;
  // Points at the top-level list inside this entry's own pool, so it lives exactly as long as the
  // entry.
  const std::vector<MENUTEMPLATEITEM>* items = nullptr;
};

using Key = std::pair<HINSTANCE, std::string>;

struct Registry {
  std::map<Key, std::unique_ptr<DialogEntry>> dialogs;
  std::map<Key, std::unique_ptr<MenuEntry>> menus;
  std::map<Key, std::vector<ACCEL>> accelerators;
  std::map<std::pair<HINSTANCE, UINT>, std::string> strings;
};

// Built on the first call, so registrations made from static initialisers of other source files
// also find it constructed.
Registry& resource_registry() {
  static Registry registry;
  return registry;
}

// Exact instance first, then any instance.
template <typename Map>
auto find_entry(Map& map, HINSTANCE instance, const std::string& key) -> decltype(&map.begin()->second) {
  auto it = map.find({instance, key});
  if (it != map.end()) return &it->second;
  // The scan follows key order, so when several instances registered the name, the one with the
  // lowest handle wins.
  for (auto& [k, v] : map)
    if (k.second == key) return &v;
  return nullptr;
}

// Copies one menu level into the pool and recurses for each submenu. Called with depth 0, it
// follows levels 0 to 16; an item on level 16 keeps its text but gets an empty popup.
const std::vector<MENUTEMPLATEITEM>* copy_menu(Pool& pool, std::span<const MENUTEMPLATEITEM> items,
                                               int depth) {
  // This reference survives the recursive calls below, which append further lists to the same
  // deque.
  auto& list = pool.menu_lists.emplace_back();
  for (const MENUTEMPLATEITEM& item : items) {
    MENUTEMPLATEITEM copy = item;
    copy.text = pool.keep(item.text);
    // A template nested absurdly deep is cut off rather than followed.
    if (!item.popup.empty() && depth < 16) {
      const auto* sub = copy_menu(pool, item.popup, depth + 1);
      // The sublist is complete once the call returns and never grows again, so a span over its
      // storage stays valid.
      copy.popup = std::span<const MENUTEMPLATEITEM>(*sub);
    } else {
      copy.popup = {};
    }
    list.push_back(copy);
  }
  return &list;
}

// The order of the tests matters: a numeric name is not an address, so the first character is read
// only after that case is ruled out.
bool valid_name(LPCSTR name) { return name != nullptr && (IS_INTRESOURCE(name) || *name != '\0'); }

// The program's own files' folder, for bare icon and cursor file names.
std::string program_directory() { return program_files_dir(); }

// Lists the places to look for a file, in order. For "res\app.ico" these are "res/app.ico" under
// the program's folder, then "res/app.ico" relative to the current directory; an absolute path is
// the sole candidate.
std::vector<std::string> candidate_paths(LPCSTR file) {
  std::string f = file;
  for (char& c : f)
    if (c == '\\') c = '/';
  if (f.rfind("./", 0) == 0) f = f.substr(2);
  if (!f.empty() && f[0] == '/') return {f};
  std::vector<std::string> paths;
  std::string dir = program_directory();
  if (!dir.empty()) paths.push_back(dir + "/" + f);
  paths.push_back(f);
  return paths;
}

BOOL add_icon_file(HINSTANCE instance, LPCSTR name, LPCSTR file, bool cursor) {
  if (!valid_name(name) || file == nullptr || IS_INTRESOURCE(file)) return FALSE;
  for (const std::string& path : candidate_paths(file)) {
    if (access(path.c_str(), R_OK) != 0) continue;
    IconFileResult loaded = load_icon_file(path);
    // The first readable candidate decides: if it fails to load, later candidates are not tried.
    if (!loaded) return FALSE;
    HICON icon = make_icon(*loaded.image, cursor);
    if (icon == nullptr) return FALSE;
    return cursor ? RegisterCursorResource(instance, name, icon)
                  : RegisterIconResource(instance, name, icon);
  }
  return FALSE;
}

}  // namespace

const std::vector<MENUTEMPLATEITEM>* find_menu_template(HINSTANCE instance, LPCSTR name) {
  if (!valid_name(name)) return nullptr;
  auto* entry = find_entry(resource_registry().menus, instance, registry_key(name));
  return entry ? (*entry)->items : nullptr;
}

const std::vector<ACCEL>* find_accelerator_template(HINSTANCE instance, LPCSTR name) {
  if (!valid_name(name)) return nullptr;
  return find_entry(resource_registry().accelerators, instance, registry_key(name));
}

}  // namespace platform

// == Public API =====================================================================
namespace win {

using namespace platform;

BOOL AddDialogResource(HINSTANCE instance, LPCSTR name, const DLGTEMPLATE& dialog) {
  if (!valid_name(name)) return FALSE;
  auto entry = std::make_unique<DialogEntry>();
  Pool& pool = entry->pool;
  // The plain copy brings over the numbers but still shares the caller's pointers. Each pointer or
  // span member has to be redirected into the pool below, including any added to the template
  // later.
  entry->dialog = dialog;
  DLGTEMPLATE& d = entry->dialog;
  d.title = pool.keep(dialog.title);
  d.typeface = pool.keep(dialog.typeface);
  d.windowClass = pool.keep(dialog.windowClass);
  d.menu = pool.keep(dialog.menu);
  auto& items = pool.item_lists.emplace_back(dialog.items.begin(), dialog.items.end());
  for (DLGITEMTEMPLATE& item : items) {
    item.windowClass = pool.keep(item.windowClass);
    item.title = pool.keep(item.title);
  }
  d.items = std::span<const DLGITEMTEMPLATE>(items);
  // Registering the same instance and name again destroys the earlier entry with its pool, so
  // pointers handed out for it stop being valid.
  resource_registry().dialogs[{instance, registry_key(name)}] = std::move(entry);
  return TRUE;
}

BOOL AddMenuResource(HINSTANCE instance, LPCSTR name, std::span<const MENUTEMPLATEITEM> menu) {
  if (!valid_name(name)) return FALSE;
  auto entry = std::make_unique<MenuEntry>();
  entry->items = copy_menu(entry->pool, menu, 0);
  resource_registry().menus[{instance, registry_key(name)}] = std::move(entry);
  return TRUE;
}

BOOL AddAcceleratorResource(HINSTANCE instance, LPCSTR name, std::span<const ACCEL> table) {
  if (!valid_name(name)) return FALSE;
  resource_registry().accelerators[{instance, registry_key(name)}] = std::vector<ACCEL>(table.begin(), table.end());
  return TRUE;
}

BOOL AddStringResources(HINSTANCE instance, std::span<const STRINGTABLEENTRY> strings) {
  for (const STRINGTABLEENTRY& s : strings)
    resource_registry().strings[{instance, s.id}] = s.text ? s.text : "";
  return TRUE;
}

BOOL AddIconResource(HINSTANCE instance, LPCSTR name, LPCSTR file) {
  return add_icon_file(instance, name, file, false);
}

BOOL AddCursorResource(HINSTANCE instance, LPCSTR name, LPCSTR file) {
  return add_icon_file(instance, name, file, true);
}

BOOL AddResourceScript(HINSTANCE instance, const RESOURCESCRIPT& script) {
  // A failed entry clears the result but does not stop the rest from being registered.
  bool ok = true;
  for (const NAMEDDIALOG& d : script.dialogs)
    ok &= d.dialog != nullptr && AddDialogResource(instance, d.name, *d.dialog);
  for (const NAMEDMENU& m : script.menus) ok &= AddMenuResource(instance, m.name, m.menu) != FALSE;
  for (const NAMEDACCELERATORS& a : script.accelerators)
    ok &= AddAcceleratorResource(instance, a.name, a.table) != FALSE;
  ok &= AddStringResources(instance, script.strings) != FALSE;
  for (const NAMEDFILE& f : script.icons) ok &= AddIconResource(instance, f.name, f.file) != FALSE;
  for (const NAMEDFILE& f : script.cursors) ok &= AddCursorResource(instance, f.name, f.file) != FALSE;
  return ok ? TRUE : FALSE;
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  auto& strings = resource_registry().strings;
  auto it = strings.find({instance, id});
  // The same any-instance fallback as find_entry, written out because strings are keyed by number
  // instead of by name.
  if (it == strings.end())
    for (auto i = strings.begin(); i != strings.end(); ++i)
      if (i->first.second == id) {
        it = i;
        break;
      }
  if (it == strings.end()) return 0;
  const std::string& text = it->second;
  // Never cut a UTF-8 character in half.
  std::size_t n = utf8::floor(text, std::min(text.size(), static_cast<std::size_t>(size - 1)));
  // With size 3 and the text "aé" (three bytes), the limit of 2 falls inside the é, so n becomes 1
  // and the buffer holds "a". The copy adds no terminator; n is at most size - 1, which leaves
  // room for it.
  text.copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

// Hands out the registry's own copy, which stays valid until the same instance and name are
// registered again.
const DLGTEMPLATE* FindDialogResource(HINSTANCE instance, LPCSTR name) {
  if (!valid_name(name)) return nullptr;
  auto* entry = find_entry(resource_registry().dialogs, instance, registry_key(name));
  return entry ? &(*entry)->dialog : nullptr;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  const auto* items = find_menu_template(instance, name);
  return items ? build_menu(*items, true) : nullptr;
}

// Each successful call creates a new table from the stored entries, so the handle does not depend
// on the registration afterwards.
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  const auto* table = find_accelerator_template(instance, name);
  if (table == nullptr) return nullptr;
  return CreateAcceleratorTable(table->data(), static_cast<int>(table->size()));
}

}  // namespace win
