// The video client's resource script as C++ tables: menu 105, the dialog
// templates (the four error dialogs, "CONFIGURATION", "About" and the
// picture dialog 10000), the string table, the accelerator table "HotKeys"
// and the names of its cursors and icon.
//
// Dialog coordinates are dialog units, as in a resource script.
#pragma once

#include <win/base.h>

#include <span>

namespace vexel {

using win::BYTE;
using win::WORD;

enum class ItemKind {
  Text,           // static text, left aligned
  CentredText,    // static text, centred
  GroupBox,
  PushButton,
  DefPushButton,  // the default push button
  CheckBox,       // automatic check box
  RadioButton,    // automatic radio button
};

struct DialogItem {
  ItemKind kind;
  const char* text;
  WORD id;
  short x, y, cx, cy;
  bool group = false;  // starts a group (radio buttons, tab stops)
};

struct DialogResource {
  const char* name;  // by name, or null for one known by number
  WORD number;       // when name is null
  const char* caption;
  short x, y, cx, cy;
  WORD pointSize;
  const char* font;
  std::span<const DialogItem> items;
};

// Finds a dialog template by name (case-insensitive) or by number made
// with MAKEINTRESOURCE; null when there is none.
const DialogResource* findDialog(win::LPCSTR name);

struct MenuItem {
  const char* text;  // null for a separator
  WORD id;
};
struct MenuPopup {
  const char* text;
  std::span<const MenuItem> items;
};
struct MenuResource {
  WORD number;
  std::span<const MenuPopup> popups;
};
const MenuResource& windowMenu();

// Accelerator entries: flags as in an accelerator table.
inline constexpr BYTE kAccelVirtKey = 0x01;
inline constexpr BYTE kAccelShift = 0x04;
inline constexpr BYTE kAccelControl = 0x08;
inline constexpr BYTE kAccelAlt = 0x10;
struct Accelerator {
  BYTE flags;
  WORD key;  // virtual-key code
  WORD command;
};
struct AcceleratorResource {
  const char* name;
  std::span<const Accelerator> entries;
};
const AcceleratorResource& hotKeys();

// The string table: the text of entry `id`, or "" for an absent entry.
const char* resourceString(WORD id);

inline constexpr const char* kCursorCamera = "CAMERA";
inline constexpr const char* kCursorTransparent = "TRANSPARENT";
inline constexpr const char* kApplicationIcon = "APPLICATIONICON";

}  // namespace vexel
