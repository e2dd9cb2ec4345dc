// The standard controls: push buttons, radio buttons, edit fields, labels.
//
// Buttons are the system's BUTTON windows in the classic raised look; the
// default button (or the focused button) carries the dark frame. A button
// click sets its form's ModalResult to the button's ModalResult, then runs
// OnClick.
#pragma once

#include <forms/controls.h>

namespace forms {

// A control that is clicked: a BUTTON window, which the mouse (pressed and
// released over it) and Space click, and Enter and Esc for the default and
// cancel buttons. The system button's BN_CLICKED runs Click.
class TButtonControl : public TWinControl {
public:
  explicit TButtonControl(TComponent* AOwner);

protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& m) override;
  bool wants_chars() const override { return false; }
  bool mnemonic(TKeyChar key) override;
};

class TButton : public TButtonControl {
public:
  explicit TButton(TComponent* AOwner);

  bool Default() const { return m_default; }
  void SetDefault(bool on);
  bool Cancel() const { return m_cancel; }
  void SetCancel(bool on) { m_cancel = on; }
  int ModalResult() const { return m_modal_result; }
  void SetModalResult(int result) { m_modal_result = result; }

  void Click() override;

  // -- Used by the library ---------------------------------------------------------
  // The focus went to `focus`: the dark default frame goes to the focused
  // button, or to the default button while no button has the focus.
  virtual void show_default_frame(win::HWND focus);

protected:
  void CreateParams(TCreateParams& params) override;
  bool dialog_key(win::WORD key, bool focused) override;
  // Whether the dark default frame shows when `focus` has the focus.
  bool default_frame_for(win::HWND focus) const;

  bool m_default = false;
  bool m_cancel = false;
  int m_modal_result = 0;
};

class TRadioButton : public TButtonControl {
public:
  explicit TRadioButton(TComponent* AOwner);

  bool Checked() const;
  // Checking one unchecks the other radio buttons of the same parent and
  // runs OnClick (also when the program checks it).
  void SetChecked(bool on);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment a);

  void Click() override;

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  bool wants_key(win::WORD key) const override;
  void key_down(win::WORD& key, TShiftState shift) override;
  bool tab_stop_now() const override;

private:
  // The radio buttons of the same parent that can take the focus, in tab order.
  std::vector<TRadioButton*> group() const;
  bool m_checked = false;  // kept for the window, which may not exist yet
  TAlignment m_alignment = TAlignment::taRightJustify;
};

// A text field on the system's EDIT window, which draws it and takes the
// keys, the mouse and the clipboard. Text is UTF-8; selection positions
// count bytes and always lie on character boundaries. Text follows the
// window's EN_CHANGE; the other properties are read and set through WM_
// and EM_ messages once the window exists.
class TCustomEdit : public TWinControl {
public:
  explicit TCustomEdit(TComponent* AOwner);

  bool ReadOnly() const { return m_read_only; }
  void SetReadOnly(bool on);
  // Characters the user may type; 0 for no limit.
  int MaxLength() const { return m_max_length; }
  void SetMaxLength(int n);
  // Select the whole text whenever the field gets the focus by key or program.
  bool AutoSelect() const { return m_auto_select; }
  void SetAutoSelect(bool on) { m_auto_select = on; }
  TBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TBorderStyle style);

  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);
  std::string SelText() const;
  void SetSelText(std::string_view text);  // replaces the selection
  void SelectAll();
  void ClearSelection();
  void Clear() { SetText(""); }
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  bool Modified() const;
  void SetModified(bool on);

  // Runs whenever the text changes, by the user or the program.
  TNotifyEvent OnChange;

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void text_changed() override;
  bool wants_key(win::WORD key) const override;
  void WndProc(TMessage& m) override;
  // The text changed in the window: Text follows, then OnChange runs.
  virtual void window_text_changed();
  // The window's text as it is now.
  std::string window_text() const;
  // The selection as the window has it (0, 0 without a window).
  void selection(win::DWORD& start, win::DWORD& end) const;

  bool m_read_only = false;
  int m_max_length = 0;
  bool m_auto_select = true;
  TBorderStyle m_border_style = TBorderStyle::bsSingle;
  bool m_modified = false;  // kept while there is no window
};

class TEdit : public TCustomEdit {
public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

enum class TTextLayout { tlTop, tlCenter, tlBottom };

// Text drawn by its parent. With AutoSize the label takes its text's size
// (a right-justified label keeps its right edge, a centred one its centre).
class TLabel : public TGraphicControl {
public:
  explicit TLabel(TComponent* AOwner);

  bool AutoSize() const { return m_auto_size; }
  void SetAutoSize(bool on);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment a);
  TTextLayout Layout() const { return m_layout; }
  void SetLayout(TTextLayout l) { m_layout = l; Invalidate(); }
  // Transparent: the parent's picture shows around the letters.
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool on) { m_transparent = on; Invalidate(); }
  bool WordWrap() const { return m_word_wrap; }
  void SetWordWrap(bool on) { m_word_wrap = on; adjust_bounds(); Invalidate(); }
  // "&x" underlines x unless this is off.
  bool ShowAccelChar() const { return m_show_accel; }
  void SetShowAccelChar(bool on) { m_show_accel = on; adjust_bounds(); Invalidate(); }

protected:
  void Paint() override;
  void text_changed() override;
  void font_changed() override;
  void adjust_bounds();
  unsigned text_flags() const;

private:
  bool m_auto_size = true;
  TAlignment m_alignment = TAlignment::taLeftJustify;
  TTextLayout m_layout = TTextLayout::tlTop;
  bool m_transparent = false;
  bool m_word_wrap = false;
  bool m_show_accel = true;
  bool m_adjusting = false;
};

}  // namespace forms
