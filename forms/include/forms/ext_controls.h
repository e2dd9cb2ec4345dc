// Pictures, bevels, shapes, picture buttons and timers.
#pragma once

#include <forms/controls.h>
#include <forms/std_controls.h>

#include <win/dialogs.h>

#include <memory>

namespace forms {

// A picture drawn by its parent: at natural size from the top-left corner,
// or stretched to the control.
class TImage : public TGraphicControl {
public:
  explicit TImage(TComponent* AOwner);

  TPicture* Picture() { return &m_picture; }
  bool Stretch() const { return m_stretch; }
  void SetStretch(bool on) { m_stretch = on; Invalidate(); }
  // Transparent: the picture's transparent colour (its bottom-left pixel's)
  // lets the parent show through.
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool on) { m_transparent = on; Invalidate(); }
  // AutoSize: the control takes the picture's size.
  bool AutoSize() const { return m_auto_size; }
  void SetAutoSize(bool on);
  TCanvas* Canvas() { return &m_canvas; }

protected:
  void Paint() override;

private:
  void picture_changed();
  TPicture m_picture;
  bool m_stretch = false;
  bool m_transparent = false;
  bool m_auto_size = false;
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum class TBevelStyle { bsLowered, bsRaised };

// A 3-D frame or line in the button shadow and highlight colours.
class TBevel : public TGraphicControl {
public:
  explicit TBevel(TComponent* AOwner);
  TBevelShape Shape() const { return m_shape; }
  void SetShape(TBevelShape s) { m_shape = s; Invalidate(); }
  TBevelStyle Style() const { return m_style; }
  void SetStyle(TBevelStyle s) { m_style = s; Invalidate(); }

protected:
  void Paint() override;

private:
  TBevelShape m_shape = TBevelShape::bsBox;
  TBevelStyle m_style = TBevelStyle::bsLowered;
};

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// A figure drawn with its pen and filled with its brush.
class TShape : public TGraphicControl {
public:
  explicit TShape(TComponent* AOwner);
  TShapeType Shape() const { return m_shape; }
  void SetShape(TShapeType s) { m_shape = s; Invalidate(); }
  TPen* Pen() { return &m_pen; }
  TBrush* Brush() { return &m_brush; }

protected:
  void Paint() override;

private:
  TShapeType m_shape = TShapeType::stRectangle;
  TPen m_pen;
  TBrush m_brush;
};

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// A push button with a picture, owner-drawn on its BUTTON window. The glyph's bottom-left pixel's colour is
// transparent. With NumGlyphs 2 to 4 the glyph holds that many pictures
// side by side: normal, disabled, pressed, down.
class TBitBtn : public TButton {
public:
  explicit TBitBtn(TComponent* AOwner);
  TBitmap* Glyph() { return &m_glyph; }
  void SetGlyph(const TBitmap& glyph) { m_glyph.Assign(glyph); }
  int NumGlyphs() const { return m_num_glyphs; }
  void SetNumGlyphs(int n);
  TButtonLayout Layout() const { return m_layout; }
  void SetLayout(TButtonLayout l) { m_layout = l; Invalidate(); }
  // Pixels between the edge and the glyph (-1: centred) and between glyph and text.
  int Margin() const { return m_margin; }
  void SetMargin(int m) { m_margin = m; Invalidate(); }
  int Spacing() const { return m_spacing; }
  void SetSpacing(int s) { m_spacing = s; Invalidate(); }

  void show_default_frame(win::HWND focus) override;

protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& m) override;
  // Draws the face into the system button's WM_DRAWITEM.
  void paint(const win::DRAWITEMSTRUCT& item);

private:
  // The button's face: edges and, pushed in, the sunken look; returns the
  // rectangle inside.
  TRect paint_frame(win::HDC dc, bool framed);
  void paint_caption(win::HDC dc, const TRect& r);

  bool m_down = false;      // drawn pushed in
  bool m_framed = false;    // drawn with the dark default frame
  TBitmap m_glyph;
  int m_num_glyphs = 1;
  TButtonLayout m_layout = TButtonLayout::blGlyphLeft;
  int m_margin = -1;
  int m_spacing = 4;
};

// Runs OnTimer every Interval milliseconds while Enabled. Ticks come from
// the message loop, so they also run inside modal forms and message boxes.
class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool on);
  unsigned Interval() const { return m_interval; }
  // Restarts the period; 0 stops the ticks.
  void SetInterval(unsigned ms);
  TNotifyEvent OnTimer;

private:
  void update();
  static void CALLBACK tick(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD);
  bool m_enabled = true;
  unsigned m_interval = 1000;
  win::UINT_PTR m_id = 0;
};

}  // namespace forms
