// Push buttons, picture buttons and radio buttons on the system's BUTTON
// windows: the click they report, the default and cancel buttons, the
// default frame that follows the focus, radio groups, and the picture
// button's own face (an owner-drawn button).
#include <forms/ext_controls.h>
#include <forms/form.h>
#include <forms/std_controls.h>

#include "internal.h"

#include <algorithm>
#include <cctype>

namespace forms {

// == TButtonControl ===================================================================
TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
  // Buttons take part in the tab order by default; TRadioButton narrows this to one stop per group
  // in tab_stop_now.
  m_tab_stop = true;
  m_class_name = "TButton";
}

void TButtonControl::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.SystemClassName = "Button";
  p.Style &= ~win::WS_CLIPCHILDREN;
}

namespace {

// The lower-case letter after the single '&' of a caption, 0 when none.
TKeyChar accelerator(const std::string& caption) {
  // Stopping one short of the end keeps caption[i + 1] in range, so an empty caption or a trailing
  // '&' yields 0. A doubled '&' is a literal ampersand and is skipped as a pair: "A&&B&Copy"
  // passes over the first two and returns 'c'.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    // The unsigned cast keeps bytes from 0x80 up from turning negative, which tolower must not be
    // given. Those bytes are returned unchanged, and mnemonic treats its key the same way so the
    // two can be compared.
    unsigned char c = static_cast<unsigned char>(caption[i + 1]);
    return c < 0x80 ? static_cast<TKeyChar>(std::tolower(c)) : static_cast<TKeyChar>(c);
  }
  return 0;
}

// Every push button of the form (in panels too) learns where the focus is.
void move_default_frame(TWinControl* parent, win::HWND focus) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    // TButton has to be tested first: it is a TWinControl too, and the second branch would only
    // search its children and never update its own frame.
    if (auto* b = dynamic_cast<TButton*>(c)) b->show_default_frame(focus);
    else if (auto* w = dynamic_cast<TWinControl*>(c)) move_default_frame(w, focus);
  }
}

}  // namespace

// Returns true only when the key was used. Both sides are lower-cased below 0x80, so Alt+C and
// Alt+Shift+C reach the same button.
bool TButtonControl::mnemonic(TKeyChar key) {
  TKeyChar a = accelerator(m_text);
  TKeyChar k = key < 0x80 ? static_cast<TKeyChar>(std::tolower(static_cast<int>(key))) : key;
  // The test for 0 keeps a caption without an accelerator from matching a key of 0.
  if (a == 0 || a != k || !CanFocus()) return false;
  discard_typed_chars();
  // A radio button takes the focus with its check; a push button clicks.
  if (dynamic_cast<TRadioButton*>(this)) SetFocus();
  Click();
  return true;
}

void TButtonControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      // The notification code sits in the high word of WParam. Other notifications end here too,
      // with a result of 0 and no click.
      if (win::HIWORD(static_cast<win::DWORD>(m.WParam)) == win::BN_CLICKED) Click();
      m.Result = 0;
      return;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
      // The inherited handling comes first and the focus is read afterwards, so the frames follow
      // the window that holds the focus once that handling is done.
      TWinControl::WndProc(m);
      if (TCustomForm* f = ParentForm()) move_default_frame(f, win::GetFocus());
      return;
  }
  TWinControl::WndProc(m);
}

// == TButton ==============================================================================
TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  m_width = 75;
  m_height = 25;
}

// The frame is chosen at creation by the same rule that show_default_frame applies later, so a new
// window starts with the right style.
void TButton::CreateParams(TCreateParams& p) {
  TButtonControl::CreateParams(p);
  p.Style |= default_frame_for(win::GetFocus()) ? win::BS_DEFPUSHBUTTON : win::BS_PUSHBUTTON;
}

// Without a window only the flag is stored, and CreateParams reads it when the window is made.
void TButton::SetDefault(bool on) {
  m_default = on;
  if (HandleAllocated()) show_default_frame(win::GetFocus());
}

void TButton::Click() {
  // The modal result is set before the inherited click runs, so code run by that click finds it in
  // place and can still change it.
  if (TCustomForm* f = ParentForm()) f->SetModalResult(m_modal_result);
  TButtonControl::Click();
}

// Return goes to the focused button or to the default one, while Escape needs only m_cancel,
// wherever the focus is. A button that cannot take the focus leaves the key unused.
bool TButton::dialog_key(win::WORD key, bool focused) {
  bool take = (key == win::VK_RETURN && (focused || m_default)) || (key == win::VK_ESCAPE && m_cancel);
  if (!take || !CanFocus()) return false;
  discard_typed_chars();
  Click();
  return true;
}

// At most the focused button and the default button qualify. If OK is the default and the focus
// moves to Cancel, Cancel gets the frame and OK loses it; when the focus goes on to an edit field
// or a radio button, neither of which is a TButton, OK has it back.
bool TButton::default_frame_for(win::HWND focus) const {
  if (m_handle && focus == m_handle) return true;
  if (!m_default) return false;
  // No other button of the form holds the focus.
  TWinControl* focused = TWinControl::from_handle(focus);
  // The null test must stay first, because focused is dereferenced only after the cast has
  // succeeded.
  return dynamic_cast<TButton*>(focused) == nullptr || focused->ParentForm() != ParentForm();
}

void TButton::show_default_frame(win::HWND focus) {
  if (!m_handle) return;
  win::DWORD type = default_frame_for(focus) ? win::BS_DEFPUSHBUTTON : win::BS_PUSHBUTTON;
  win::DWORD style = static_cast<win::DWORD>(win::GetWindowLong(m_handle, win::GWL_STYLE));
  // The style is sent only when it differs, as BM_SETSTYLE with TRUE redraws the button and every
  // focus change on the form comes through here.
  if ((style & win::BS_TYPEMASK) != type) send(win::BM_SETSTYLE, type, win::TRUE);
}

// == TRadioButton ===========================================================================
TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  m_class_name = "TRadioButton";
  m_width = 113;
  m_height = 17;
}

void TRadioButton::CreateParams(TCreateParams& p) {
  TButtonControl::CreateParams(p);
  // The form library checks and unchecks the group itself.
  p.Style |= win::BS_RADIOBUTTON;
  if (m_alignment == TAlignment::taLeftJustify) p.Style |= win::BS_LEFTTEXT;
}

// A check set before the window existed lives only in m_checked and is handed to the new window
// here.
void TRadioButton::CreateWnd() {
  TButtonControl::CreateWnd();
  send(win::BM_SETCHECK, m_checked ? win::BST_CHECKED : win::BST_UNCHECKED);
}

// Once there is a window, its own check state is the one that counts; m_checked answers only
// before that.
bool TRadioButton::Checked() const {
  if (!m_handle) return m_checked;
  return win::SendMessage(m_handle, win::BM_GETCHECK, 0, 0) == win::BST_CHECKED;
}

// Only the BS_LEFTTEXT bit is changed in a live window, leaving the other style bits alone.
// Without a window the stored value waits for CreateParams.
void TRadioButton::SetAlignment(TAlignment a) {
  m_alignment = a;
  if (!m_handle) return;
  auto style = win::GetWindowLong(m_handle, win::GWL_STYLE);
  auto left = static_cast<win::LONG>(win::BS_LEFTTEXT);
  win::SetWindowLong(m_handle, win::GWL_STYLE, a == TAlignment::taLeftJustify ? style | left : style & ~left);
  Invalidate();
}

void TRadioButton::SetChecked(bool on) {
  // An unchanged state ends here, which keeps a repeated check from clicking again and stops
  // sibling calls that have nothing to clear.
  if (on == Checked()) return;
  m_checked = on;
  if (m_handle) send(win::BM_SETCHECK, on ? win::BST_CHECKED : win::BST_UNCHECKED);
  // Unchecking goes no further: the siblings stay as they are and no click is reported. This also
  // keeps the loop below from recursing, since it passes false.
  if (!on) return;
  if (m_parent)
    for (int i = 0; i < m_parent->ControlCount(); ++i)
      if (auto* r = dynamic_cast<TRadioButton*>(m_parent->Controls(i)); r && r != this) r->SetChecked(false);
  // The inherited TControl::Click is named on purpose. This class's own Click would call
  // SetChecked(true), find the button already checked and return without reporting anything.
  TControl::Click();
}

// The click is reported from within SetChecked, so clicking a button that is already checked
// reports nothing, while checking one from code does.
void TRadioButton::Click() { SetChecked(true); }

bool TRadioButton::wants_key(win::WORD key) const {
  return key == win::VK_UP || key == win::VK_DOWN || key == win::VK_LEFT || key == win::VK_RIGHT;
}

// The group is the set of radio buttons directly under the same parent that can take the focus
// now, in tab order. Equal tab orders keep their order among the parent's controls because the
// sort is stable.
std::vector<TRadioButton*> TRadioButton::group() const {
  std::vector<TRadioButton*> g;
  if (!m_parent) return g;
  for (int i = 0; i < m_parent->ControlCount(); ++i)
    if (auto* r = dynamic_cast<TRadioButton*>(m_parent->Controls(i)); r && r->CanFocus()) g.push_back(r);
  std::stable_sort(g.begin(), g.end(), [](TRadioButton* a, TRadioButton* b) { return a->TabOrder() < b->TabOrder(); });
  return g;
}

bool TRadioButton::tab_stop_now() const {
  // Tab enters a group once: at its checked button, or at its first when
  // none is checked; the arrows move within it.
  if (!m_tab_stop) return false;
  std::vector<TRadioButton*> g = group();
  std::erase_if(g, [](TRadioButton* r) { return !r->m_tab_stop; });
  // This button has m_tab_stop set, so an empty list means group() left it out, either for lack of
  // a parent or because it cannot take the focus.
  if (g.empty()) return true;
  auto checked = std::find_if(g.begin(), g.end(), [](TRadioButton* r) { return r->Checked(); });
  // With A, B and C in tab order and B checked, only B answers true; with none checked, only A
  // does. A checked button that is disabled is not in the list, so the first one stands in for it.
  return (checked != g.end() ? *checked : g.front()) == this;
}

void TRadioButton::key_down(win::WORD& key, TShiftState shift) {
  if (wants_key(key) && m_parent) {
    // The arrows move to the next radio button of the group and check it.
    std::vector<TRadioButton*> g = group();
    auto it = std::find(g.begin(), g.end(), this);
    if (it != g.end() && g.size() > 1) {
      std::ptrdiff_t i = it - g.begin();
      std::ptrdiff_t n = static_cast<std::ptrdiff_t>(g.size());
      // Adding n before the remainder keeps the index from going negative. With three buttons, Up
      // from index 0 gives (0 + 3 - 1) % 3 = 2, and Down from index 2 gives 0.
      i = (key == win::VK_UP || key == win::VK_LEFT) ? (i + n - 1) % n : (i + 1) % n;
      TRadioButton* next = g[static_cast<std::size_t>(i)];
      // The focus moves before the check, so the click that SetChecked reports runs with the new
      // button focused.
      next->SetFocus();
      next->SetChecked(true);
    }
    // The arrow is used up even when the group has no other button to move to.
    key = 0;
    return;
  }
  TButtonControl::key_down(key, shift);
}

}  // namespace forms

// == TBitBtn ================================================================================
namespace forms {

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
  m_class_name = "TBitBtn";
  // A change inside the glyph repaints the button, as the system knows nothing of the picture.
  m_glyph.OnChange = [this](TObject*) { Invalidate(); };
}

void TBitBtn::CreateParams(TCreateParams& p) {
  TButton::CreateParams(p);
  // The button type is a number in the low bits and not a set of flags, so the old type is cleared
  // before BS_OWNERDRAW goes in.
  p.Style = (p.Style & ~win::BS_TYPEMASK) | win::BS_OWNERDRAW;
}

void TBitBtn::SetNumGlyphs(int n) {
  // paint divides the glyph's width by this count, so it must never be 0; a value of 0 or less
  // becomes 1.
  m_num_glyphs = std::clamp(n, 1, 4);
  Invalidate();
}

// Compares with the frame paint last drew and asks for a repaint on a difference. Sending
// BM_SETSTYLE as TButton does would replace BS_OWNERDRAW.
void TBitBtn::show_default_frame(win::HWND focus) {
  if (default_frame_for(focus) != m_framed) Invalidate();
}

void TBitBtn::WndProc(TMessage& m) {
  if (m.Msg == CN_DRAWITEM) {
    paint(*reinterpret_cast<const win::DRAWITEMSTRUCT*>(m.LParam));
    m.Result = win::TRUE;
    return;
  }
  TButton::WndProc(m);
}

// Each border drawn shrinks the rectangle, and what remains is returned for the content. A client
// area of 75 by 25 with the default frame and a raised edge leaves 3, 3, 72, 22; pressed, it
// leaves 2, 2, 73, 23.
TRect TBitBtn::paint_frame(win::HDC dc, bool framed) {
  win::RECT r = ClientRect().to_rect();
  detail::fill_sys(dc, r, win::COLOR_BTNFACE);
  if (framed) {
    win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_WINDOWFRAME));
    win::InflateRect(&r, -1, -1);
  }
  if (m_down) {
    win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    win::InflateRect(&r, -1, -1);
  } else {
    win::DrawEdge(dc, &r, win::EDGE_RAISED, win::BF_RECT | win::BF_ADJUST);
  }
  return TRect::from_rect(r);
}

void TBitBtn::paint_caption(win::HDC dc, const TRect& area) {
  win::RECT r = area.to_rect();
  win::HGDIOBJ old = win::SelectObject(dc, m_font.Handle());
  win::SetBkMode(dc, win::TRANSPARENT);
  unsigned flags = win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE;
  if (!Enabled()) {
    // A disabled caption is drawn twice: a highlight copy one pixel down and right, then the grey
    // text over it. The order matters, as the grey must end on top.
    win::RECT e = r;
    win::OffsetRect(&e, 1, 1);
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
    win::DrawText(dc, m_text.c_str(), -1, &e, flags);
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_GRAYTEXT));
  } else {
    win::SetTextColor(dc, ColorToRGB(m_font.Color() == clWindowText ? clBtnText : m_font.Color()));
  }
  win::DrawText(dc, m_text.c_str(), -1, &r, flags);
  win::SelectObject(dc, old);
}

void TBitBtn::paint(const win::DRAWITEMSTRUCT& item) {
  win::HDC dc = item.hDC;
  // Both members must be set before paint_frame, which reads m_down, and m_framed is what
  // show_default_frame compares with later.
  m_down = (item.itemState & win::ODS_SELECTED) != 0;
  m_framed = default_frame_for(win::GetFocus());
  const bool focused = (item.itemState & win::ODS_FOCUS) != 0;
  TRect inside = paint_frame(dc, m_framed);
  // Glyph and caption as one block, centred unless Margin places it.
  int gw = m_glyph.Empty() ? 0 : m_glyph.Width() / m_num_glyphs, gh = m_glyph.Empty() ? 0 : m_glyph.Height();
  detail::MeasureDC measure(m_font.Handle());
  win::RECT text_size{0, 0, 0, 0};
  if (!m_text.empty()) win::DrawText(measure.dc(), m_text.c_str(), -1, &text_size, win::DT_CALCRECT | win::DT_SINGLELINE);
  int tw = text_size.right, th = text_size.bottom;
  bool across = m_layout == TButtonLayout::blGlyphLeft || m_layout == TButtonLayout::blGlyphRight;
  // The gap counts only when there are both a picture and a caption, so either one alone is
  // centred exactly.
  int spacing = (gw > 0 && tw > 0) ? m_spacing : 0;
  int block_w = across ? gw + spacing + tw : std::max(gw, tw);
  int block_h = across ? std::max(gh, th) : gh + spacing + th;
  // With 3, 3, 72, 22 inside, a 16 by 16 glyph on the left, a 40 by 13 caption and a spacing of 4,
  // the block is 60 by 16 and starts at 7, 4. The caption then lands at 27, 5.
  int bx = inside.Left + (inside.Width() - block_w) / 2, by = inside.Top + (inside.Height() - block_h) / 2;
  // A negative margin leaves the block centred. Otherwise it is measured from the edge the glyph
  // faces, and the other direction stays centred.
  if (m_margin >= 0) {
    if (m_layout == TButtonLayout::blGlyphLeft) bx = inside.Left + m_margin;
    if (m_layout == TButtonLayout::blGlyphRight) bx = inside.Right - m_margin - block_w;
    if (m_layout == TButtonLayout::blGlyphTop) by = inside.Top + m_margin;
    if (m_layout == TButtonLayout::blGlyphBottom) by = inside.Bottom - m_margin - block_h;
  }
  if (m_down) ++bx, ++by;
  int gx = bx, gy = by, tx = bx, ty = by;
  switch (m_layout) {
    case TButtonLayout::blGlyphLeft: gy = by + (block_h - gh) / 2; tx = bx + gw + spacing; ty = by + (block_h - th) / 2; break;
    case TButtonLayout::blGlyphRight: tx = bx; ty = by + (block_h - th) / 2; gx = bx + tw + spacing; gy = by + (block_h - gh) / 2; break;
    case TButtonLayout::blGlyphTop: gx = bx + (block_w - gw) / 2; tx = bx + (block_w - tw) / 2; ty = by + gh + spacing; break;
    case TButtonLayout::blGlyphBottom: tx = bx + (block_w - tw) / 2; ty = by; gx = bx + (block_w - gw) / 2; gy = by + th + spacing; break;
  }
  if (gw > 0) {
    // The glyph strip holds the normal picture, then the disabled one, then the pressed one. A
    // missing picture falls back to the first, and a fourth is accepted but not drawn.
    int index = 0;
    if (!Enabled() && m_num_glyphs >= 2) index = 1;
    else if (m_down && m_num_glyphs >= 3) index = 2;
    win::COLORREF key = ColorToRGB(m_glyph.TransparentColor());
    win::HDC src = m_glyph.Canvas()->Handle();
    if (!Enabled() && m_num_glyphs < 2) {
      // No disabled picture: the glyph's shape embossed in the button colours.
      for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
          win::COLORREF c = win::GetPixel(src, x, y);
          if (c == key) continue;
          // Weighted brightness from 0 to 255; light pixels are left out so that only the dark
          // shape is embossed. A grey of 192 is skipped and one of 128 is drawn.
          int lum = (win::GetRValue(c) * 30 + win::GetGValue(c) * 59 + win::GetBValue(c) * 11) / 100;
          if (lum > 160) continue;
          // The highlight falls on a pixel the loops reach later, so the shape's own shadow covers
          // it there and the highlight shows only along the lower right rim.
          win::SetPixel(dc, gx + x + 1, gy + y + 1, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
          win::SetPixel(dc, gx + x, gy + y, win::GetSysColor(win::COLOR_BTNSHADOW));
        }
    } else {
      win::TransparentBlt(dc, gx, gy, gw, gh, src, index * gw, 0, gw, gh, key);
    }
  }
  if (tw > 0) paint_caption(dc, TRect{tx, ty, tx + tw, ty + th});
  if (focused) {
    win::RECT f = inside.to_rect();
    win::InflateRect(&f, -2, -2);
    if (f.right - f.left > 4 && f.bottom - f.top > 4) win::DrawFocusRect(dc, &f);
  }
}

}  // namespace forms
