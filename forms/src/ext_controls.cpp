// Pictures, bevels, shapes and timers.
#include <forms/application.h>
#include <forms/ext_controls.h>

#include "internal.h"

#include <map>

namespace forms {

// == TImage ===============================================================================
TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  m_width = 105;
  m_height = 105;
  m_picture.OnChange = [this](TObject*) { picture_changed(); };
}

void TImage::picture_changed() {
  if (m_auto_size && m_picture.Width() > 0 && m_picture.Height() > 0)
    SetBounds(m_left, m_top, m_picture.Width(), m_picture.Height());
  Invalidate();
}

void TImage::SetAutoSize(bool on) {
  m_auto_size = on;
  picture_changed();
}

void TImage::Paint() {
  TGraphic* g = m_picture.Graphic();
  if (!g || g->Empty()) return;
  TRect r = Bounds(0, 0, g->Width(), g->Height());
  if (m_stretch) r = ClientRect();
  bool was = g->Transparent();
  if (was != m_transparent) {
    // Drawn with the image's transparency, without telling the picture.
    auto saved = std::move(g->OnChange);
    g->SetTransparent(m_transparent);
    m_canvas.StretchDraw(r, g);
    g->SetTransparent(was);
    g->OnChange = std::move(saved);
  } else {
    m_canvas.StretchDraw(r, g);
  }
}

// == TBevel ===============================================================================
TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  m_width = 50;
  m_height = 50;
}

void TBevel::Paint() {
  win::HDC dc = m_canvas.Handle();
  win::COLORREF dark = win::GetSysColor(win::COLOR_BTNSHADOW);
  win::COLORREF light = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
  if (m_style == TBevelStyle::bsRaised) std::swap(dark, light);
  auto hline = [&](win::COLORREF c, int x1, int x2, int y) {
    detail::fill(dc, win::RECT{x1, y, x2, y + 1}, static_cast<TColor>(c));
  };
  auto vline = [&](win::COLORREF c, int x, int y1, int y2) {
    detail::fill(dc, win::RECT{x, y1, x + 1, y2}, static_cast<TColor>(c));
  };
  // A box: the first colour along the top and left, the second along the
  // bottom and right.
  auto box = [&](win::COLORREF tl, win::COLORREF br, int l, int t, int r, int b) {
    hline(tl, l, r, t);
    vline(tl, l, t, b);
    hline(br, l, r, b - 1);
    vline(br, r - 1, t, b);
  };
  const int w = m_width, h = m_height;
  switch (m_shape) {
    case TBevelShape::bsBox: box(dark, light, 0, 0, w, h); break;
    case TBevelShape::bsFrame:
      box(light, light, 1, 1, w, h);
      box(dark, dark, 0, 0, w - 1, h - 1);
      break;
    case TBevelShape::bsTopLine:
      hline(dark, 0, w, 0);
      hline(light, 0, w, 1);
      break;
    case TBevelShape::bsBottomLine:
      hline(dark, 0, w, h - 2);
      hline(light, 0, w, h - 1);
      break;
    case TBevelShape::bsLeftLine:
      vline(dark, 0, 0, h);
      vline(light, 1, 0, h);
      break;
    case TBevelShape::bsRightLine:
      vline(dark, w - 2, 0, h);
      vline(light, w - 1, 0, h);
      break;
    case TBevelShape::bsSpacer:
      break;
  }
}

// == TShape ===============================================================================
TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {
  m_width = 65;
  m_height = 65;
  m_pen.OnChange = [this](TObject*) { Invalidate(); };
  m_brush.OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::Paint() {
  m_canvas.Pen()->Assign(m_pen);
  m_canvas.Brush()->Assign(m_brush);
  // The pen's line lies inside the control.
  int pw = std::max(m_pen.Width(), 1);
  int x = pw / 2, y = pw / 2;
  int w = m_width - pw + 1, h = m_height - pw + 1;
  if (m_shape == TShapeType::stSquare || m_shape == TShapeType::stRoundSquare || m_shape == TShapeType::stCircle) {
    int s = std::min(w, h);
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  switch (m_shape) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare:
      m_canvas.Rectangle(x, y, x + w, y + h);
      break;
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare:
      m_canvas.RoundRect(x, y, x + w, y + h, std::min(w, h) / 4, std::min(w, h) / 4);
      break;
    case TShapeType::stEllipse:
    case TShapeType::stCircle:
      m_canvas.Ellipse(x, y, x + w, y + h);
      break;
  }
}

// == TTimer ===============================================================================
namespace {

std::map<win::UINT_PTR, TTimer*>& timers() {
  static std::map<win::UINT_PTR, TTimer*> map;
  return map;
}

}  // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { update(); }

TTimer::~TTimer() {
  m_enabled = false;
  update();
}

void TTimer::SetEnabled(bool on) {
  if (on == m_enabled) return;
  m_enabled = on;
  update();
}

void TTimer::SetInterval(unsigned ms) {
  m_interval = ms;
  if (m_id) {
    // A new interval starts a new period.
    win::KillTimer(nullptr, m_id);
    timers().erase(m_id);
    m_id = 0;
  }
  update();
}

void TTimer::update() {
  bool run = m_enabled && m_interval > 0;
  if (run && !m_id) {
    m_id = win::SetTimer(nullptr, 0, m_interval, &TTimer::tick);
    if (m_id) timers()[m_id] = this;
  } else if (!run && m_id) {
    win::KillTimer(nullptr, m_id);
    timers().erase(m_id);
    m_id = 0;
  }
}

void CALLBACK TTimer::tick(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  auto it = timers().find(id);
  if (it == timers().end()) return;
  TTimer* t = it->second;
  if (!t->OnTimer) return;
  try {
    t->OnTimer(t);
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(t, e);
  }
}

}  // namespace forms
