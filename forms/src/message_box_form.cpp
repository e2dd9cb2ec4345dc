// The message box built from the library's own form and controls: the
// caption, an icon drawn in the classic manner, the text, and OK (or
// OK/Cancel, Yes/No) buttons centred below. Enter presses the first button,
// Esc the cancel one.
#include "message_box_form.h"

#include <forms/form.h>
#include <forms/std_controls.h>

#include "internal.h"

#include <algorithm>

namespace forms {

namespace {

// Turns a message box request into a modal form and hands back the result of the button that
// closed it. The constructor does the whole layout from the request: one group of flag bits picks
// the icon, another the buttons, and the text's size decides the client area. The icon kind is
// kept in the form, because the drawing happens later, from OnPaint. run_message_box_form shows
// the form and translates its modal result into the box's result numbers.
enum class Icon { none, stop, question, warning, information };

Icon icon_of(unsigned flags) {
  // Only the icon bits count here. A value that matches no case gives no icon, and the layout then
  // leaves no room for one.
  switch (flags & 0xF0) {
    case box::kIconStop: return Icon::stop;
    case box::kIconQuestion: return Icon::question;
    case box::kIconWarning: return Icon::warning;
    case box::kIconInformation: return Icon::information;
  }
  return Icon::none;
}

// The label and the buttons are created with the form as their owner and parent; the form itself
// has no owner and lives on the stack of run_message_box_form.
class TMessageForm : public TForm {
public:
  TMessageForm(const TMessageBoxRequest& r) : TForm(nullptr), m_icon(icon_of(r.flags)) {
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons({biSystemMenu});
    SetCaption(r.caption);
    SetPosition(TPosition::poScreenCenter);
    OnPaint = [this](TObject*) { paint_icon(); };

    auto* text = new TLabel(this);
    text->SetParent(this);
    // Message text is shown literally: an ampersand in it must not turn into an underlined letter.
    text->SetShowAccelChar(false);
    text->SetCaption(r.text);
    // 32 for the icon and 14 for the gap after it, so text beside an icon starts at 14 + 46 = 60.
    // The sizes must agree with those in paint_icon.
    const int icon_room = m_icon == Icon::none ? 0 : 32 + 14;
    text->SetLeft(14 + icon_room);
    text->SetTop(18);

    struct Choice {
      const char* caption;
      int result;
    };
    std::vector<Choice> choices;
    switch (r.flags & 0x0F) {
      case box::kOkCancel: choices = {{"OK", box::kIdOk}, {"Cancel", box::kIdCancel}}; break;
      case box::kYesNo: choices = {{"&Yes", box::kIdYes}, {"&No", box::kIdNo}}; break;
      // Any other button set falls back to a single OK.
      default: choices = {{"OK", box::kIdOk}}; break;
    }
    const int bw = 75, bh = 23, gap = 6;
    // Two buttons take 2 * 75 + 6 = 156, one takes 75.
    int buttons_width = static_cast<int>(choices.size()) * bw + (static_cast<int>(choices.size()) - 1) * gap;
    // The buttons go below the text or the icon, whichever reaches lower; the icon ends at 46.
    int text_bottom = std::max(text->Top() + text->Height(), m_icon == Icon::none ? 0 : 14 + 32);
    // The wider of text and button row decides, with 14 on each side of the row: two buttons need
    // at least 156 + 28 = 184. One button with short text falls under the minimum of 160 set next.
    int client_w = std::max(text->Left() + text->Width() + 18, buttons_width + 28);
    client_w = std::max(client_w, 160);
    int client_h = text_bottom + 16 + bh + 12;
    SetClientWidth(client_w);
    SetClientHeight(client_h);
    int x = (client_w - buttons_width) / 2;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      auto* b = new TButton(this);
      b->SetParent(this);
      b->SetCaption(choices[i].caption);
      b->SetBounds(x, client_h - 12 - bh, bw, bh);
      b->SetModalResult(choices[i].result);
      b->SetDefault(i == 0);
      // Esc belongs to the last of several buttons, or to the only one. In a Yes/No box it
      // therefore answers No, and a lone OK is both default and cancel button.
      b->SetCancel(i + 1 == choices.size() && choices.size() > 1 ? true : choices.size() == 1);
      if (i == 0) SetActiveControl(b);
      x += bw + gap;
    }
  }

private:
  void paint_icon() {
    if (m_icon == Icon::none) return;
    TCanvas* c = Canvas();
    const int x = 14, y = 14, s = 32;
    TColor fill = clWhite, mark = clBlack;
    switch (m_icon) {
      case Icon::stop: fill = clRed; mark = clWhite; break;
      case Icon::warning: fill = clYellow; mark = clBlack; break;
      case Icon::question: case Icon::information: fill = clWhite; mark = clBlue; break;
      case Icon::none: break;
    }
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(fill);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    if (m_icon == Icon::warning) {
      // With the icon's corner at (14, 14) the tip is at (30, 14) and the base runs from (14, 44)
      // to (45, 44).
      TPoint tri[3] = {{x + s / 2, y}, {x + s - 1, y + s - 2}, {x, y + s - 2}};
      c->Polygon(tri, 3);
    } else {
      c->Ellipse(x, y, x + s, y + s);
    }
    // The brush is cleared so that the letter is drawn without a filled box behind it.
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->Font()->SetName("MS Sans Serif");
    c->Font()->SetHeight(-20);
    c->Font()->SetStyle({fsBold});
    c->Font()->SetColor(mark);
    const char* glyph = m_icon == Icon::stop ? "X" : m_icon == Icon::warning ? "!" : m_icon == Icon::question ? "?" : "i";
    // The triangle is narrow at the top, so its mark gets a box that starts 4 lower and is 4
    // shorter. The bottom stays put and the centre moves down by 2.
    TRect r = Bounds(x, y + (m_icon == Icon::warning ? 4 : 0), s, s - (m_icon == Icon::warning ? 4 : 0));
    c->DrawText(glyph, r, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX);
  }

  Icon m_icon;
};

}  // namespace

int run_message_box_form(const TMessageBoxRequest& request) {
  TMessageForm form(request);
  TModalResult r = form.ShowModal();
  // A box with only OK has no cancel answer to give, so a cancelled form counts as OK there.
  if (r == mrCancel && (request.flags & 0x0F) == box::kOk) return box::kIdOk;
  return r == mrNone ? box::kIdCancel : r;
}

}  // namespace forms
