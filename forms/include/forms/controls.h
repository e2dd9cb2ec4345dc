// Controls: the base of everything placed on a form.
//
//   TControl          position, size, visibility, text, colour, font, hint,
//                     cursor, popup menu, anchors, mouse events
//   TGraphicControl   drawn by its parent into the parent's window (labels,
//                     pictures, bevels, shapes); no window of its own
//   TWinControl       owns a platform window (made when first needed), has
//                     children, takes focus and keys
//   TCustomControl    a window control that paints itself on its Canvas
//
// Every window control's window uses one window procedure, which hands each
// message to the control's virtual WndProc: a flat switch on the message
// number with small handlers; a control (or a form) overrides WndProc for a
// message of its own and calls the inherited WndProc for the rest. An
// exception escaping a handler is shown in the application's error box.
//
// The standard controls are built on the system's window classes (BUTTON,
// EDIT, LISTBOX): their window class is a copy of the system class with the
// one window procedure, and DefaultHandler hands every message on to the
// system class's procedure, which paints and handles input. What the system
// control tells its parent (WM_COMMAND notifications, WM_DRAWITEM, the
// WM_CTLCOLOR questions) the parent's WndProc hands back to the control as
// CN_COMMAND, CN_DRAWITEM and CN_CTLCOLOR..., where the control turns it
// into its events, its picture and its colours.
//
// Keys reach the focused control in this order: the shortcuts of the popup
// menus of the control and its parents (a key taken as a shortcut goes no
// further and types no character), the dialog keys the control does not
// want itself (Tab, Enter for the default button, Esc for the cancel
// button), the form's OnKeyDown when its KeyPreview is on, the control's
// own OnKeyDown, then the control's default handling. Typed characters go
// to the form's OnKeyPress (KeyPreview), then the control's; a handler that
// sets the key to 0 ends the character's way.
//
// Anchors: a control keeps the distances to the edges it is anchored to
// when its parent's client area changes size. The distances are taken when
// the control is placed (SetBounds, SetParent, SetAnchors), against the
// parent's client size at that moment; set a parent's size before placing
// its children, as a form's constructor does.
#pragma once

#include <forms/classes.h>
#include <forms/graphics.h>
#include <forms/sets.h>
#include <forms/types.h>

#include <win/messages.h>
#include <win/user.h>

#include <string>
#include <vector>

namespace forms {

class TWinControl;
class TPopupMenu;
class TCustomForm;

// -- Input types -----------------------------------------------------------------
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateValue { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateValue>;
// A typed character: one Unicode code point; 0 means none.
using TKeyChar = char32_t;

using TKeyEvent = std::function<void(TObject* Sender, win::WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, TKeyChar& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// The shift state of a key message (keyboard state now) and of a mouse message.
TShiftState KeyboardShiftState();
TShiftState MouseShiftState(win::WPARAM mouse_flags);

// -- Layout types ------------------------------------------------------------------
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TBorderStyle { bsNone, bsSingle };

// -- Cursors ------------------------------------------------------------------------
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;
// The platform cursor shown for a TCursor (crNone: no cursor at all).
win::HCURSOR cursor_handle(TCursor cursor);

// -- Messages --------------------------------------------------------------------------
// What a parent reflects to the child control it came from: the child's
// message number is CN_BASE plus the parent's. They are performed directly
// on the control, never sent to a window.
inline constexpr win::UINT CN_BASE = 0xBC00;
inline constexpr win::UINT CN_COMMAND = CN_BASE + win::WM_COMMAND;
inline constexpr win::UINT CN_DRAWITEM = CN_BASE + win::WM_DRAWITEM;
inline constexpr win::UINT CN_CTLCOLOREDIT = CN_BASE + win::WM_CTLCOLOREDIT;
inline constexpr win::UINT CN_CTLCOLORLISTBOX = CN_BASE + win::WM_CTLCOLORLISTBOX;
inline constexpr win::UINT CN_CTLCOLORBTN = CN_BASE + win::WM_CTLCOLORBTN;
inline constexpr win::UINT CN_CTLCOLORSTATIC = CN_BASE + win::WM_CTLCOLORSTATIC;

struct TMessage {
  win::UINT Msg = 0;
  win::WPARAM WParam = 0;
  win::LPARAM LParam = 0;
  win::LRESULT Result = 0;
};

// What a window control's window is made with; CreateParams fills it and
// a control may change it (a borderless form clears WS_CAPTION there).
struct TCreateParams {
  std::string Caption;
  win::DWORD Style = 0;
  win::DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  win::HWND WndParent = nullptr;
  win::UINT ClassStyle = 0;
  std::string WinClassName;
  TCursor ClassCursor = crArrow;  // the cursor when no control asks for another
  // The system class the window is built on ("Button", "Edit", "ListBox"),
  // empty for a window the library paints itself. Its class style and
  // cursor are the system class's.
  std::string SystemClassName;
};

// == TControl =========================================================================
class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return m_parent; }
  virtual void SetParent(TWinControl* parent);
  // The form the control sits on (itself for a form), or null.
  TCustomForm* ParentForm() const;

  // Position and size, relative to the parent's client area (a form's:
  // on the screen, outer edges).
  int Left() const { return m_left; }
  int Top() const { return m_top; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  void SetLeft(int v) { SetBounds(v, m_top, m_width, m_height); }
  void SetTop(int v) { SetBounds(m_left, v, m_width, m_height); }
  void SetWidth(int v) { SetBounds(m_left, m_top, v, m_height); }
  void SetHeight(int v) { SetBounds(m_left, m_top, m_width, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(m_left, m_top, m_width, m_height); }
  virtual TRect ClientRect() const { return Rect(0, 0, m_width, m_height); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  virtual void SetClientWidth(int w) { SetWidth(w); }
  virtual void SetClientHeight(int h) { SetHeight(h); }
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;

  TAnchors Anchors() const { return m_anchors; }
  void SetAnchors(TAnchors anchors);
  TAlign Align() const { return m_align; }
  void SetAlign(TAlign align);

  bool Visible() const { return m_visible; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and every parent up to the form visible too.
  bool Showing() const;
  bool Enabled() const { return m_enabled; }
  virtual void SetEnabled(bool enabled);

  // Caption and Text are the same text.
  const std::string& Caption() const { return m_text; }
  void SetCaption(std::string_view text) { SetText(text); }
  const std::string& Text() const { return m_text; }
  virtual void SetText(std::string_view text);

  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  bool ParentColor() const { return m_parent_color; }
  void SetParentColor(bool on);
  // The font; changing it clears ParentFont. With ParentFont the control
  // takes its parent's font whenever that changes.
  TFont* Font() { return &m_font; }
  const TFont* Font() const { return &m_font; }
  void SetFont(const TFont& font) { m_font.Assign(font); }
  bool ParentFont() const { return m_parent_font; }
  void SetParentFont(bool on);

  const std::string& Hint() const { return m_hint; }
  void SetHint(std::string_view hint);
  bool ShowHint() const;
  void SetShowHint(bool on);
  bool ParentShowHint() const { return m_parent_show_hint; }
  void SetParentShowHint(bool on) { m_parent_show_hint = on; }
  TCursor Cursor() const { return m_cursor; }
  void SetCursor(TCursor cursor);
  // Opened by a right click on the control (or on a child without a menu).
  TPopupMenu* PopupMenu() const { return m_popup_menu; }
  void SetPopupMenu(TPopupMenu* menu);

  void Invalidate();
  void Update();
  void Repaint() { Invalidate(); Update(); }
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();
  win::LRESULT Perform(win::UINT msg, win::WPARAM wparam, win::LPARAM lparam);

  virtual void Click();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // -- Used by the library ---------------------------------------------------------
  // Mouse input in client coordinates, routed here by the window that got it.
  void handle_mouse(win::UINT msg, win::WPARAM flags, TPoint p);
  // Graphic controls draw here, with the canvas's origin at their corner.
  virtual void paint_control(TCanvas* canvas) { (void)canvas; }
  virtual bool is_windowed() const { return false; }
  // The parent's client area changed size: keep the anchored distances.
  void apply_anchors(TPoint parent_size);
  void parent_font_changed(const TFont& font);
  void parent_color_changed(TColor color);
  // A control that handles its own clicks (buttons) ignores the default
  // mouse-up click of controls such as labels and pictures.
  bool m_click_on_mouse_up = false;

protected:
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void DblClick();
  virtual void text_changed() { Invalidate(); }
  virtual void font_changed() { Invalidate(); }
  virtual void color_changed() { Invalidate(); }
  virtual void enabled_changed() { Invalidate(); }
  virtual void visible_changed();
  virtual void bounds_changed(bool moved, bool sized) { (void)moved, (void)sized; }
  void Notification(TComponent* component, TOperation operation) override;
  // Stores new bounds and tells the window; `anchoring`: a move made by the
  // anchors, which keeps the anchor distances as they are.
  virtual void apply_bounds(int left, int top, int width, int height);
  void record_anchors();

  TWinControl* m_parent = nullptr;
  int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
  bool m_visible = true;
  bool m_enabled = true;
  std::string m_text;
  TColor m_color = clBtnFace;
  bool m_parent_color = true;
  TFont m_font;
  bool m_parent_font = true;
  std::string m_hint;
  bool m_show_hint = false;
  bool m_parent_show_hint = true;
  TCursor m_cursor = crDefault;
  TPopupMenu* m_popup_menu = nullptr;
  TAnchors m_anchors{akLeft, akTop};
  TAlign m_align = TAlign::alNone;

private:
  friend class TWinControl;
  TRect m_anchor_origin;
  TPoint m_anchor_parent_size;
  bool m_anchors_recorded = false;
  bool m_anchoring = false;
  bool m_syncing_font = false;
  bool m_pressed = false;  // left button went down on this control
};

// == TGraphicControl ====================================================================
class TGraphicControl : public TControl {
public:
  explicit TGraphicControl(TComponent* AOwner);
  // Valid only while the control paints.
  TCanvas* Canvas() { return &m_canvas; }
  void paint_control(TCanvas* canvas) override;

protected:
  virtual void Paint() {}
  TCanvas m_canvas;
};

// == TWinControl ========================================================================
class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // The control's window, made (with its parents' and children's) when
  // first asked for.
  win::HWND Handle();
  bool HandleAllocated() const { return m_handle != nullptr; }
  void HandleNeeded() { Handle(); }
  // Destroys the window and makes it again with fresh CreateParams.
  void RecreateWnd();

  int ControlCount() const { return static_cast<int>(m_controls.size()); }
  TControl* Controls(int index) const;
  // The child under a point of the client area (graphic children too; the
  // topmost one), or null.
  TControl* ControlAtPos(TPoint p, bool allow_disabled = false, bool windowed_too = true) const;

  void SetFocus();
  bool Focused() const;
  virtual bool CanFocus() const;
  bool TabStop() const { return m_tab_stop; }
  void SetTabStop(bool on) { m_tab_stop = on; }
  int TabOrder() const;
  void SetTabOrder(int order);
  // The next child control in tab order that can take the focus.
  TWinControl* FindNextControl(TWinControl* current, bool forward, bool check_tab_stop) const;
  void SelectNext(TWinControl* current, bool forward, bool check_tab_stop);

  TRect ClientRect() const override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void SetText(std::string_view text) override;
  bool is_windowed() const override { return true; }

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  // The message switch; the default answer of the window class last.
  virtual void WndProc(TMessage& message);
  virtual void DefaultHandler(TMessage& message);

  // -- Used by the library ---------------------------------------------------------
  void insert_control(TControl* c);
  void remove_control(TControl* c);
  void realign();
  void do_enter();
  void do_exit();
  // The control, the window of which is `hwnd` (null for other windows).
  static TWinControl* from_handle(win::HWND hwnd);
  void attach_handle(win::HWND hwnd);
  void window_destroyed();
  // Paints the graphic children that lie in `area` (client coordinates).
  void paint_controls(win::HDC dc, const TRect& area);

protected:
  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // The window the control's window is made in (its parent's), or owned by
  // (a form's: the application window), unless CreateParams named one.
  virtual win::HWND default_window_parent();
  // Runs once the window exists and its children are made.
  virtual void handle_created() {}
  // Paints the window's own content (before the graphic children).
  virtual void paint_window(win::HDC dc) { (void)dc; }
  // A system control's colours: text and background of dc from Font and
  // Color, and the brush of Color (CN_CTLCOLOR...).
  win::HBRUSH control_colors(win::HDC dc);
  // Sends a message to the control's window (made first if need be).
  win::LRESULT send(win::UINT msg, win::WPARAM wparam = 0, win::LPARAM lparam = 0);
  virtual bool erase_background(win::HDC dc);
  // Whether Tab stops at the control now (its TabStop; a radio button only
  // when it is its group's entry).
  virtual bool tab_stop_now() const { return m_tab_stop; }
  // Keys the control handles itself, so they are no dialog keys for it
  // (arrows, Tab, Enter, Esc); and whether it takes typed characters.
  virtual bool wants_key(win::WORD key) const { (void)key; return false; }
  // The control's own key handling after the events (arrows in a list ...).
  virtual void key_down(win::WORD& key, TShiftState shift) { (void)key, (void)shift; }
  virtual void key_up(win::WORD& key, TShiftState shift) { (void)key, (void)shift; }
  virtual void key_press(TKeyChar& key) { (void)key; }
  virtual void focus_changed(bool focused) { (void)focused; }
  // Whether typed characters are the control's (an edit field's) rather
  // than mnemonics of the form's buttons; buttons answer no.
  virtual bool wants_chars() const { return true; }
  // A mnemonic ("&x" in the caption) typed with Alt, or alone while a button
  // has the focus; true when the control took it.
  virtual bool mnemonic(TKeyChar key) { (void)key; return false; }
  // Enter or Esc that no control wants: first asked of the focused control
  // (focused true), then of every other control of the form; true when taken.
  virtual bool dialog_key(win::WORD key, bool focused) { (void)key, (void)focused; return false; }
  // Drops the characters that the key being handled would still type, so a
  // key spent on a shortcut or a button types nothing (even into a dialog
  // that the action opens).
  static void discard_typed_chars();
  void apply_bounds(int left, int top, int width, int height) override;
  void font_changed() override;
  void color_changed() override;
  void enabled_changed() override;

  // -- Message handlers --------------------------------------------------------------
  void wm_paint(TMessage& m);
  void wm_setcursor(TMessage& m);
  void wm_mouse(TMessage& m);
  void wm_keydown(TMessage& m);
  void wm_keyup(TMessage& m);
  void wm_char(TMessage& m);
  void wm_contextmenu(TMessage& m);
  void wm_windowposchanged(TMessage& m);
  void wm_setfocus(TMessage& m);
  void wm_killfocus(TMessage& m);
  // WM_COMMAND, WM_DRAWITEM and WM_CTLCOLOR... from a child control: handed
  // back to it (false when the sender is no control of the library).
  bool reflect(TMessage& m);

  win::HWND m_handle = nullptr;
  // The system class's window procedure, for a control built on one.
  win::WNDPROC m_default_proc = nullptr;
  std::string m_class_name = "TWinControl";
  TCursor m_class_cursor = crArrow;
  std::vector<TControl*> m_controls;
  bool m_tab_stop = false;
  int m_tab_order = -1;

private:
  friend class TControl;
  friend class TCustomForm;
  void create_handle();
  bool try_shortcut(win::WORD key, TShiftState shift);
  bool try_dialog_key(win::WORD key, TShiftState shift);
  TControl* m_mouse_control = nullptr;   // graphic child that has the pressed button
  TControl* m_hover_control = nullptr;   // last control the pointer was over
  bool m_destroying = false;
  TBrush m_control_brush;  // Color's brush, answered to CN_CTLCOLOR...
};

// == TCustomControl ======================================================================
class TCustomControl : public TWinControl {
public:
  explicit TCustomControl(TComponent* AOwner);
  // Valid only while the control paints.
  TCanvas* Canvas() { return &m_canvas; }

protected:
  virtual void Paint() {}
  void paint_window(win::HDC dc) override;
  TCanvas m_canvas;
};

}  // namespace forms
