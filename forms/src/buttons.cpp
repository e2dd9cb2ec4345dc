// Push buttons, picture buttons and radio buttons: pressing with mouse and Space, the
// default and cancel buttons, the classic raised look, radio groups.
#include <forms/ext_controls.h>
#include <forms/form.h>
#include <forms/std_controls.h>

#include "internal.h"

#include <algorithm>
#include <cctype>

namespace forms {

// == TButtonControl ===================================================================
TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
  m_tab_stop = true;
  m_class_name = "TButton";
}

void TButtonControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::mbLeft) return;
  if (!Focused() && CanFocus()) SetFocus();
  // Leaving the focused field may have sent the focus back (its OnExit
  // refused the text): then the button is not pressed.
  if (!Focused()) return;
  m_tracking = true;
  m_down = true;
  // The capture keeps mouse messages coming while the pointer is outside the button, so MouseMove
  // and MouseUp can follow the press to its end.
  win::SetCapture(Handle());
  Invalidate();
}

void TButtonControl::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (!m_tracking) return;
  // During a press the button comes up when the pointer leaves it and goes down again when it
  // returns. It repaints only when that state changes.
  bool inside = ClientRect().Contains(TPoint{x, y});
  if (inside != m_down) {
    m_down = inside;
    Invalidate();
  }
}

void TButtonControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (button != TMouseButton::mbLeft || !m_tracking) return;
  // Tracking ends before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED
  // and WndProc would take that for a cancelled press while m_tracking is still set.
  m_tracking = false;
  bool clicked = m_down && ClientRect().Contains(TPoint{x, y});
  m_down = false;
  if (win::GetCapture() == m_handle) win::ReleaseCapture();
  Invalidate();
  // Click runs last, once the pressed state and the capture are settled, since it may run code
  // that opens a window or changes this button.
  if (clicked) Click();
}

void TButtonControl::key_down(win::WORD& key, TShiftState shift) {
  // Holding Space repeats the key-down message; m_space_down lets only the first one start a
  // press.
  if (key == win::VK_SPACE && !m_space_down) {
    m_space_down = true;
    m_down = true;
    Invalidate();
  }
  TCustomControl::key_down(key, shift);
}

void TButtonControl::key_up(win::WORD& key, TShiftState shift) {
  // The click comes on release, and only if the press began here: focus_changed clears
  // m_space_down, so a Space released after the focus has left and come back does nothing.
  if (key == win::VK_SPACE && m_space_down) {
    m_space_down = false;
    m_down = false;
    Invalidate();
    Click();
  }
  TCustomControl::key_up(key, shift);
}

void TButtonControl::focus_changed(bool focused) {
  if (!focused) {
    m_space_down = false;
    // Losing the focus drops a press made with Space, but a mouse press still being tracked keeps
    // its look.
    m_down = m_tracking && m_down;
  }
  // The default frame moves between buttons with the focus.
  if (TCustomForm* f = ParentForm())
    if (f->HandleAllocated())
      win::RedrawWindow(f->Handle(), nullptr, nullptr, win::RDW_INVALIDATE | win::RDW_ALLCHILDREN);
}

namespace {

// The lower-case letter after the single '&' of a caption, 0 when none.
TKeyChar accelerator(const std::string& caption) {
  // A doubled "&&" stands for a literal ampersand and is skipped as a pair, so "Save && E&xit"
  // gives 'x'. The bound i + 1 keeps a lone '&' at the end from reading past the caption.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(caption[i + 1]);
    // Only ASCII is lowered. Bytes from 0x80 up pass unchanged, and the unsigned char keeps them
    // from turning negative.
    return c < 0x80 ? static_cast<TKeyChar>(std::tolower(c)) : static_cast<TKeyChar>(c);
  }
  return 0;
}

}  // namespace

// Returns true only when this button took the key. The test for a == 0 keeps a key of 0 from
// matching a caption that has no accelerator.
bool TButtonControl::mnemonic(TKeyChar key) {
  TKeyChar a = accelerator(m_text);
  TKeyChar k = key < 0x80 ? static_cast<TKeyChar>(std::tolower(static_cast<int>(key))) : key;
  if (a == 0 || a != k || !CanFocus()) return false;
  discard_typed_chars();
  // A radio button takes the focus with its check; a push button clicks.
  if (dynamic_cast<TRadioButton*>(this)) SetFocus();
  Click();
  return true;
}

void TButtonControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case win::WM_CANCELMODE:
    case win::WM_CAPTURECHANGED:
      // LParam of WM_CAPTURECHANGED is the window gaining the capture, so a change to this same
      // window leaves the press alone. Otherwise the press ends without a Click, as MouseUp
      // ignores a release once m_tracking is off.
      if (m_tracking && (m.Msg == win::WM_CANCELMODE || reinterpret_cast<win::HWND>(m.LParam) != m_handle)) {
        m_tracking = false;
        m_down = false;
        Invalidate();
      }
      break;
  }
  TCustomControl::WndProc(m);
}

// == TButton ==============================================================================
TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  m_width = 75;
  m_height = 25;
}

void TButton::SetDefault(bool on) {
  m_default = on;
  Invalidate();
}

void TButton::Click() {
  // The form gets its modal result before the inherited Click, so code run by that call finds it
  // already set.
  if (TCustomForm* f = ParentForm()) f->SetModalResult(m_modal_result);
  TButtonControl::Click();
}

bool TButton::dialog_key(win::WORD key, bool focused) {
  // Enter goes to the focused button or to the default one, while Escape goes to the cancel button
  // wherever the focus is. A button that cannot take the focus returns false and leaves the key
  // unhandled.
  bool take = (key == win::VK_RETURN && (focused || m_default)) || (key == win::VK_ESCAPE && m_cancel);
  if (!take || !CanFocus()) return false;
  discard_typed_chars();
  Click();
  return true;
}

// The frame follows the focus among the push buttons of a form. With the focus in an edit field or
// on another form's button the default button keeps it; once another TButton of the same form is
// focused, that one shows it instead.
bool TButton::shows_default_frame() const {
  if (Focused()) return true;
  if (!m_default) return false;
  // No other button holds the focus.
  TWinControl* focused = TWinControl::from_handle(win::GetFocus());
  return dynamic_cast<TButton*>(focused) == nullptr || focused->ParentForm() != ParentForm();
}

// Draws from the outside in, shrinking r after each layer, and returns what is left for the
// caption. A raised 75 x 25 button with the default frame loses 1 pixel to the frame and 2 to the
// edge on each side, leaving (3, 3, 72, 22); pressed, it leaves (2, 2, 73, 23).
void TButton::paint_frame(TRect& inside) {
  win::HDC dc = m_canvas.Handle();
  win::RECT r = ClientRect().to_rect();
  detail::fill_sys(dc, r, win::COLOR_BTNFACE);
  if (shows_default_frame()) {
    win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_WINDOWFRAME));
    win::InflateRect(&r, -1, -1);
  }
  if (m_down) {
    win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    win::InflateRect(&r, -1, -1);
  } else {
    win::DrawEdge(dc, &r, win::EDGE_RAISED, win::BF_RECT | win::BF_ADJUST);
  }
  inside = TRect::from_rect(r);
}

void TButton::paint_caption(const TRect& area, std::string_view text) {
  win::HDC dc = m_canvas.Handle();
  win::RECT r = area.to_rect();
  // The pressed caption moves one pixel right and down. TBitBtn::Paint has already moved its whole
  // block, and sets m_caption_placed so that the caption is not shifted twice.
  if (m_down && !m_caption_placed) win::OffsetRect(&r, 1, 1);
  win::HGDIOBJ old = win::SelectObject(dc, m_font.Handle());
  win::SetBkMode(dc, win::TRANSPARENT);
  std::string t(text);
  unsigned flags = win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE;
  if (!Enabled()) {
    // Disabled text is drawn twice: a highlight copy one pixel right and down, then the grey text
    // over it, which gives the engraved look. The order matters, as the later copy covers the
    // earlier one.
    win::RECT e = r;
    win::OffsetRect(&e, 1, 1);
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
    win::DrawText(dc, t.c_str(), -1, &e, flags);
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_GRAYTEXT));
  } else {
    // A font left at the window text colour uses the button text colour instead; any other font
    // colour is kept.
    win::SetTextColor(dc, ColorToRGB(m_font.Color() == clWindowText ? clBtnText : m_font.Color()));
  }
  win::DrawText(dc, t.c_str(), -1, &r, flags);
  win::SelectObject(dc, old);
}

void TButton::Paint() {
  TRect inside;
  paint_frame(inside);
  paint_caption(inside, m_text);
  if (Focused()) {
    TRect f = inside;
    f.Left += 3, f.Top += 3, f.Right -= 3, f.Bottom -= 3;
    m_canvas.DrawFocusRect(f);
  }
}

// == TRadioButton ===========================================================================
TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  m_class_name = "TRadioButton";
  m_width = 113;
  m_height = 17;
}

void TRadioButton::SetChecked(bool on) {
  if (on == m_checked) return;
  // The new state is stored before the siblings are visited. Each sibling's SetChecked(false)
  // returns before its own loop, so unchecking does not spread further and fires no Click.
  m_checked = on;
  Invalidate();
  if (!on) return;
  if (m_parent)
    for (int i = 0; i < m_parent->ControlCount(); ++i)
      if (auto* r = dynamic_cast<TRadioButton*>(m_parent->Controls(i)); r && r != this) r->SetChecked(false);
  // The base Click is named explicitly: a plain Click() would come back through
  // TRadioButton::Click to SetChecked(true), which returns at once as the button is already
  // checked.
  TControl::Click();
}

// Clicking a button that is already checked changes nothing and fires no Click.
void TRadioButton::Click() { SetChecked(true); }

bool TRadioButton::wants_key(win::WORD key) const {
  return key == win::VK_UP || key == win::VK_DOWN || key == win::VK_LEFT || key == win::VK_RIGHT;
}

// The group is the set of radio buttons under the same parent that can take the focus now, in tab
// order. The stable sort keeps the parent's order for equal tab orders.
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
  // With no candidate left in the group, this button's own tab stop decides, and that was found to
  // be set above.
  if (g.empty()) return true;
  auto checked = std::find_if(g.begin(), g.end(), [](TRadioButton* r) { return r->m_checked; });
  // The first candidate also stands in when the checked button was left out, for example because
  // it cannot take the focus.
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
      // Both directions wrap round. In a group of three, Up from index 0 gives (0 + 3 - 1) % 3 = 2
      // and Down from index 2 gives 0; adding n keeps the left side of % from going negative.
      i = (key == win::VK_UP || key == win::VK_LEFT) ? (i + n - 1) % n : (i + 1) % n;
      TRadioButton* next = g[static_cast<std::size_t>(i)];
      next->SetFocus();
      next->SetChecked(true);
    }
    // The arrow counts as used even when there is no other button to move to, so the inherited
    // handler does not see it.
    key = 0;
    return;
  }
  TButtonControl::key_down(key, shift);
}

void TRadioButton::Paint() {
  win::HDC dc = m_canvas.Handle();
  win::RECT all = ClientRect().to_rect();
  detail::fill(dc, all, m_color);
  const int d = 12;
  int top = (m_height - d) / 2;
  // taLeftJustify puts the text on the left and the circle at the right edge; at the default width
  // of 113 the circle then starts at x = 101.
  bool box_right = m_alignment == TAlignment::taLeftJustify;
  int left = box_right ? m_width - d : 0;
  // The sunken circle: shadow above-left, highlight below-right, white inside.
  win::HGDIOBJ old_pen = win::SelectObject(dc, win::GetStockObject(win::NULL_PEN));
  win::HBRUSH shadow = win::GetSysColorBrush(win::COLOR_BTNSHADOW);
  win::HBRUSH light = win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT);
  win::HBRUSH dark = win::GetSysColorBrush(win::COLOR_3DDKSHADOW);
  win::HBRUSH face = win::GetSysColorBrush(Enabled() && !m_down ? win::COLOR_WINDOW : win::COLOR_BTNFACE);
  win::HGDIOBJ old_brush = win::SelectObject(dc, light);
  // Each ellipse covers most of the one before, leaving only a rim of it visible, so the drawing
  // order makes the sunken look. This first one reaches a pixel further right and down, which
  // leaves the highlight there.
  win::Ellipse(dc, left, top, left + d + 1, top + d + 1);
  win::SelectObject(dc, shadow);
  win::Ellipse(dc, left, top, left + d, top + d);
  win::SelectObject(dc, dark);
  win::Ellipse(dc, left + 1, top + 1, left + d, top + d);
  win::SelectObject(dc, face);
  win::Ellipse(dc, left + 2, top + 2, left + d - 1, top + d - 1);
  if (m_checked) {
    win::SelectObject(dc, win::GetSysColorBrush(Enabled() ? win::COLOR_WINDOWTEXT : win::COLOR_GRAYTEXT));
    win::Ellipse(dc, left + 4, top + 4, left + d - 3, top + d - 3);
  }
  // The old brush and pen go back into the device context; the ones used here are system and stock
  // objects, which must not be deleted.
  win::SelectObject(dc, old_brush);
  win::SelectObject(dc, old_pen);
  win::RECT text = all;
  if (box_right) text.right = left - 4;
  else text.left = d + 5;
  win::HGDIOBJ old_font = win::SelectObject(dc, m_font.Handle());
  win::SetBkMode(dc, win::TRANSPARENT);
  win::SetTextColor(dc, Enabled() ? ColorToRGB(m_font.Color()) : win::GetSysColor(win::COLOR_GRAYTEXT));
  // DT_CALCRECT writes the text's size into the rectangle instead of drawing, so it works on a
  // copy. The size is needed below to fit the focus rectangle round the text.
  win::RECT measured = text;
  win::DrawText(dc, m_text.c_str(), -1, &measured, win::DT_CALCRECT | win::DT_SINGLELINE);
  win::DrawText(dc, m_text.c_str(), -1, &text, win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE);
  win::SelectObject(dc, old_font);
  if (Focused()) {
    int h = measured.bottom - measured.top;
    TRect f{text.left - 1, (m_height - h) / 2 - 1, text.left + (measured.right - measured.left) + 1,
            (m_height - h) / 2 + h + 1};
    m_canvas.DrawFocusRect(f);
  }
}

}  // namespace forms

// == TBitBtn ================================================================================
namespace forms {

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
  m_class_name = "TBitBtn";
  m_glyph.OnChange = [this](TObject*) { Invalidate(); };
}

// Paint divides the glyph's width by this number, so the clamp also rules out a division by zero.
void TBitBtn::SetNumGlyphs(int n) {
  m_num_glyphs = std::clamp(n, 1, 4);
  Invalidate();
}

void TBitBtn::Paint() {
  TRect inside;
  paint_frame(inside);
  win::HDC dc = m_canvas.Handle();
  // Glyph and caption as one block, centred unless Margin places it.
  int gw = m_glyph.Empty() ? 0 : m_glyph.Width() / m_num_glyphs, gh = m_glyph.Empty() ? 0 : m_glyph.Height();
  detail::MeasureDC measure(m_font.Handle());
  win::RECT text_size{0, 0, 0, 0};
  if (!m_text.empty()) win::DrawText(measure.dc(), m_text.c_str(), -1, &text_size, win::DT_CALCRECT | win::DT_SINGLELINE);
  int tw = text_size.right, th = text_size.bottom;
  bool across = m_layout == TButtonLayout::blGlyphLeft || m_layout == TButtonLayout::blGlyphRight;
  // Spacing counts only between a glyph and a caption. A 16 wide glyph, a spacing of 4 and a 40
  // wide caption side by side make a block of 60; stacked, the block is 40 wide.
  int spacing = (gw > 0 && tw > 0) ? m_spacing : 0;
  int block_w = across ? gw + spacing + tw : std::max(gw, tw);
  int block_h = across ? std::max(gh, th) : gh + spacing + th;
  int bx = inside.Left + (inside.Width() - block_w) / 2, by = inside.Top + (inside.Height() - block_h) / 2;
  // A negative margin leaves the block centred. Otherwise the margin is measured from the edge on
  // the glyph's side, and only along the direction of the layout; the other direction stays
  // centred.
  if (m_margin >= 0) {
    if (m_layout == TButtonLayout::blGlyphLeft) bx = inside.Left + m_margin;
    if (m_layout == TButtonLayout::blGlyphRight) bx = inside.Right - m_margin - block_w;
    if (m_layout == TButtonLayout::blGlyphTop) by = inside.Top + m_margin;
    if (m_layout == TButtonLayout::blGlyphBottom) by = inside.Bottom - m_margin - block_h;
  }
  if (m_down) ++bx, ++by;
  int gx = bx, gy = by, tx = bx, ty = by;
  // Within the block, glyph and caption follow each other along the layout and are centred across
  // it, so the smaller one lines up with the middle of the larger.
  switch (m_layout) {
    case TButtonLayout::blGlyphLeft: gy = by + (block_h - gh) / 2; tx = bx + gw + spacing; ty = by + (block_h - th) / 2; break;
    case TButtonLayout::blGlyphRight: tx = bx; ty = by + (block_h - th) / 2; gx = bx + tw + spacing; gy = by + (block_h - gh) / 2; break;
    case TButtonLayout::blGlyphTop: gx = bx + (block_w - gw) / 2; tx = bx + (block_w - tw) / 2; ty = by + gh + spacing; break;
    case TButtonLayout::blGlyphBottom: tx = bx + (block_w - tw) / 2; ty = by; gx = bx + (block_w - gw) / 2; gy = by + th + spacing; break;
  }
  if (gw > 0) {
    int index = 0;
    // The pictures lie side by side: normal, disabled, pressed. With three pictures in a glyph 48
    // wide, gw is 16 and the pressed one starts at x = 32. Without a picture for the state, index
    // 0 is used.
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
          // The weights add up to 100, so lum stays within 0 to 255. Pure red gives 76 and is
          // drawn; white gives 255 and is left out, so only the darker parts form the shape.
          int lum = (win::GetRValue(c) * 30 + win::GetGValue(c) * 59 + win::GetBValue(c) * 11) / 100;
          if (lum > 160) continue;
          // The highlight goes one pixel right and down, onto a spot the loops reach later. If the
          // shape has a pixel there too, its shadow overwrites the highlight, which therefore
          // remains only along the lower right rims.
          win::SetPixel(dc, gx + x + 1, gy + y + 1, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
          win::SetPixel(dc, gx + x, gy + y, win::GetSysColor(win::COLOR_BTNSHADOW));
        }
    } else {
      win::TransparentBlt(dc, gx, gy, gw, gh, src, index * gw, 0, gw, gh, key);
    }
  }
  m_caption_placed = true;
  if (tw > 0) paint_caption(TRect{tx, ty, tx + tw, ty + th}, m_text);
  m_caption_placed = false;
  if (Focused()) {
    TRect f = inside;
    f.Left += 2, f.Top += 2, f.Right -= 2, f.Bottom -= 2;
    if (f.Width() > 4 && f.Height() > 4) m_canvas.DrawFocusRect(f);
  }
}

}  // namespace forms
