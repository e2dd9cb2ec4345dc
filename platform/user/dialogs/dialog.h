// The dialog manager's internals shared by its files: the state each
// dialog window keeps, its font and dialog units, and the focus and
// default-button rules the controls call into.
#pragma once

#include <win/dialogs.h>
#include <win/gdi.h>
#include <win/resources.h>

#include <string>
#include <vector>

namespace platform {

struct DialogState {
  win::HFONT font = nullptr;
  int base_x = 0;  // dialog base units in pixels: average character width
  int base_y = 0;  // and height of the dialog's font
  bool modal = false;
  bool ended = false;
  win::INT_PTR result = 0;
  int def_id = 0;                  // set by DM_SETDEFID; 0: the template's default button
  win::HWND saved_focus = nullptr; // restored when the dialog is activated again
};

// The state of a dialog window, or null when hwnd is no dialog.
DialogState* dialog_state(win::HWND hwnd);

// The font a dialog of this face and point size uses (8-point "MS Sans
// Serif" for a null face); shared and never deleted.
win::HFONT dialog_font(const char* face, int points);
// Base units of a font: average width of the alphabet, rounded, and the
// cell height.
void font_base_units(win::HFONT font, int& base_x, int& base_y);

// Moves the focus to a control of a dialog the way the keyboard does: an
// edit control's whole text is selected, and the default-button frame
// follows a focused push button (or returns to the dialog's default).
void dialog_set_focus(win::HWND dialog, win::HWND control, bool select_text);
// A control of a dialog received the focus by any means: the default
// button's frame is updated.
void dialog_focus_changed(win::HWND control);
// A control's WM_SETFOCUS (`gained`) or WM_KILLFOCUS: its focus flag
// follows, it is redrawn, a dialog it is in moves the default-button frame,
// and the parent is told `code` when `notify` and the control still exists.
void control_focus_changed(win::HWND control, bool& focused, bool gained, win::WORD code, bool notify = true);

// The mnemonic of a caption or a menu item's text: the lower-cased
// character after a single "&" (none after a tab), or 0.
char32_t text_mnemonic(const std::string& text);
// The control's mnemonic: the lower-cased character after a single "&"
// of its text, or 0 (none for SS_NOPREFIX statics).
char32_t control_mnemonic(win::HWND control);

// The controls of a control's group among its siblings: from the last
// WS_GROUP sibling at or before it to the one before the next WS_GROUP
// sibling, in z-order (creation order).
std::vector<win::HWND> control_group(win::HWND control);

// WM_COMMAND from a control to its parent.
void notify_parent(win::HWND control, win::WORD code);

}  // namespace platform
