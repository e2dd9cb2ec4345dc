// Preview mode: the first four stations of the band shown at once in the
// frame's thumbnails Image11..Image14. The panel's Timer1 refreshes them
// in turn, each tick tuning the parked video client to one station, asking
// it for a snapshot and copying the clipboard's picture into the cell. One
// cell can be fixed to show its station live and with sound (Ctrl+1..4),
// and the rotation resumed (Ctrl+0).
#pragma once

#include <forms/controls.h>

#include <win/base.h>

namespace marvex {

// The menu item "Pre&view Mode" (and its shortcut Ctrl+V): switches the
// mode on or off. Does nothing while the video desktop is on.
void PreviewMode1Click(forms::TObject* Sender);

// The panel's Timer1 tick: one step of the rotation, to the stored video
// window without a lookup. A clipboard without a bitmap after the
// snapshot leaves the cell's previous picture and reports nothing.
void Timer1Timer(forms::TObject* Sender);

// The live picture of cell 1..4 with its station's sound, the rotation
// stopped; and the rotation resumed. Both look the video window up first
// and show the not-found message instead when it is missing.
void fix_preview_cell(int cell);
void resume_preview();

// The preview keys of the panel's and the frame's key-down handler:
// Ctrl+1..Ctrl+4 fix a cell, Ctrl+0 resumes, while preview mode is on.
// The digit is matched through the keyboard layout (the key that types it
// without Shift), the shift state must be Ctrl alone. True when the key
// was one of them; the key itself is never changed.
bool preview_key_down(win::WORD key, forms::TShiftState shift);

// Binds the menu item's click and the timer's tick (panel_links()).
void bind_preview_handlers();

}  // namespace marvex
