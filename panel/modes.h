// The panel's window modes: dragging the borderless panel (its hit-test
// handler), the items of its context menu RxPopupMenu1 (Hide Panel, On Top,
// Lock, Full Video) and the tray icon's click. The panel form calls these
// from its own handlers; they work on the panel state and panel_links().
#pragma once

#include <forms/controls.h>
#include <forms/menus.h>

namespace marvex {

// Fills RxPopupMenu1 with its eight items, in order, with captions and
// shortcuts, stores them in panel_links() and binds the mode handlers,
// "Video &Desktop" (video_desktop.h) among them. "Pre&view Mode", "Choose
// &TV-Design" and "&About..." get no handler here; their own parts bind
// them.
void build_panel_menu(forms::TPopupMenu* menu);

// Binds the mode handlers to items that exist already (panel_links()).
void bind_mode_handlers();

// The panel's WM_NCHITTEST after the form library's answer is in `message`:
// the whole surface drags the panel, and a locked panel brings frame and
// video back above itself on every hit test.
void panel_hit_test(forms::TMessage& message);

void HidePanelClick(forms::TObject* Sender);
void TVOnTop1Click(forms::TObject* Sender);
void LockedPanel1Click(forms::TObject* Sender);
void FullVideoClick(forms::TObject* Sender);
void RxTrayIcon1Click(forms::TObject* Sender, forms::TMouseButton Button, forms::TShiftState Shift, int X, int Y);

// The hide-panel step on the panel form and the item's caption.
void hide_panel_step();

inline constexpr const char* kLockCaption = "Lock &Panel";
inline constexpr const char* kUnlockCaption = "Unlock &Panel";

}  // namespace marvex
