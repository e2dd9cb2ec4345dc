// TClipboardViewer: reads the clipboard when its window is made and on
// every change the system reports, and paints what it read.
#include <forms/clipboardviewer.h>

#include <forms/clipboard.h>

namespace forms {

using namespace win;

TClipboardViewer::TClipboardViewer(TComponent* AOwner) : TCustomControl(AOwner) {
  m_class_name = "TClipboardViewer";
  m_color = clWindow;
  m_parent_color = false;
  m_width = 185;
  m_height = 105;
}

TClipboardViewer::~TClipboardViewer() {
  if (HandleAllocated() && m_listening) RemoveClipboardFormatListener(m_handle);
}

void TClipboardViewer::SetBorderStyle(TBorderStyle style) {
  m_border_style = style;
  Invalidate();
}

void TClipboardViewer::handle_created() {
  TCustomControl::handle_created();
  m_listening = AddClipboardFormatListener(m_handle) != FALSE;
  read_clipboard();
}

void TClipboardViewer::DestroyWnd() {
  if (HandleAllocated() && m_listening) RemoveClipboardFormatListener(m_handle);
  m_listening = false;
  TCustomControl::DestroyWnd();
}

void TClipboardViewer::read_clipboard() {
  TClipboard* cb = Clipboard();
  m_text_shown.clear();
  if (cb->get_bitmap(m_bitmap)) {
    m_content = TClipboardContent::ccBitmap;
  } else {
    m_bitmap.SetHandle(nullptr);
    if (cb->HasFormat(CF_TEXT)) {
      m_content = TClipboardContent::ccText;
      m_text_shown = cb->AsText();
    } else {
      m_content = TClipboardContent::ccNone;
    }
  }
  Invalidate();
}

void TClipboardViewer::WndProc(TMessage& m) {
  if (m.Msg == WM_CLIPBOARDUPDATE) {
    read_clipboard();
    if (OnChange) OnChange(this);
    m.Result = 0;
    return;
  }
  TCustomControl::WndProc(m);
}

void TClipboardViewer::Paint() {
  TCanvas* c = Canvas();
  TRect all = ClientRect();
  int b = m_border_style == TBorderStyle::bsSingle ? 2 : 0;
  c->Brush()->SetColor(m_color);
  c->FillRect(all);
  TRect inner{all.Left + b, all.Top + b, all.Right - b, all.Bottom - b};
  HDC dc = c->Handle();
  int saved = SaveDC(dc);
  IntersectClipRect(dc, inner.Left, inner.Top, inner.Right, inner.Bottom);
  if (m_content == TClipboardContent::ccBitmap) {
    c->Draw(inner.Left, inner.Top, &m_bitmap);
  } else if (m_content == TClipboardContent::ccText) {
    TRect r{inner.Left + 2, inner.Top + 1, inner.Right - 2, inner.Bottom};
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->DrawText(m_text_shown, r, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
  }
  RestoreDC(dc, saved);
  if (b > 0) {
    RECT e = all.to_rect();
    DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
  }
}

}  // namespace forms
