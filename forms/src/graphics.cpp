// Colours, fonts, pens and brushes: descriptions that make their platform
// objects when first asked for and drop them when they change.
#include <forms/graphics.h>

#include <cstring>

namespace forms {

// Turns stored colours, fonts, pens and brushes into GDI objects on demand. Setters change plain
// fields, delete the cached handle and call OnChange; the next Handle() call builds a fresh object
// from the fields and caches it until the next change or the destructor. The handle belongs to the
// object, so callers must fetch it again after a change rather than keep it. Colours pass through
// ColorToRGB as pens and brushes are built: a value with the top bit set names a system colour by
// its low byte, so 0x8000000F asks GetSysColor for index 15.
win::COLORREF ColorToRGB(TColor color) {
  auto bits = static_cast<std::uint32_t>(color);
  if (bits & 0x80000000u) return win::GetSysColor(static_cast<int>(bits & 0xFF));
  return bits & 0x00FFFFFFu;
}

// -- TFont -------------------------------------------------------------------------
TFont::TFont() = default;

// Copies the description only. The handle is left out because two fonts sharing one would both
// delete it, and OnChange stays with the source.
TFont::TFont(const TFont& other)
    : TObject(), m_name(other.m_name), m_height(other.m_height), m_style(other.m_style),
      m_color(other.m_color), m_charset(other.m_charset), m_pitch(other.m_pitch) {}

TFont& TFont::operator=(const TFont& other) {
  // An equal font returns early, which keeps the cached handle and spares listeners a needless
  // OnChange.
  if (this == &other || same_as(other)) return *this;
  m_name = other.m_name;
  m_height = other.m_height;
  m_style = other.m_style;
  m_color = other.m_color;
  m_charset = other.m_charset;
  m_pitch = other.m_pitch;
  changed();
  return *this;
}

TFont::~TFont() { drop_handle(); }

bool TFont::same_as(const TFont& o) const {
  return m_name == o.m_name && m_height == o.m_height && m_style == o.m_style && m_color == o.m_color &&
         m_charset == o.m_charset && m_pitch == o.m_pitch;
}

void TFont::drop_handle() const {
  if (m_handle) win::DeleteObject(m_handle);  // freed once no DC holds it
  m_handle = nullptr;
}

void TFont::changed() {
  drop_handle();
  // Called after the handle is gone, so a listener that asks for Handle() gets a font built from
  // the new values.
  if (OnChange) OnChange(this);
}

void TFont::SetName(std::string name) {
  if (name == m_name) return;
  m_name = std::move(name);
  changed();
}

int TFont::Size() const {
  // Points from pixels, rounded as MulDiv rounds.
  int h = m_height < 0 ? -m_height : m_height;
  // The sign of the height is dropped first; adding half the divisor rounds to the nearest point.
  return (h * 72 + kPixelsPerInch / 2) / kPixelsPerInch;
}

void TFont::SetSize(int points) {
  int a = points < 0 ? -points : points;
  // A negative height asks GDI for character height rather than cell height. At 96 pixels per
  // inch, 10 points give (960 + 36) / 72 = 13, stored as -13, and Size() turns that back into (936
  // + 48) / 96 = 10.
  SetHeight(-((a * kPixelsPerInch + 36) / 72));
}

void TFont::SetHeight(int pixels) {
  if (pixels == m_height) return;
  m_height = pixels;
  changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == m_style) return;
  m_style = style;
  changed();
}

void TFont::SetColor(TColor color) {
  if (color == m_color) return;
  m_color = color;
  if (OnChange) OnChange(this);  // the platform font does not hold the colour
}

void TFont::SetCharset(TFontCharset charset) {
  if (charset == m_charset) return;
  m_charset = charset;
  changed();
}

void TFont::SetPitch(TFontPitch pitch) {
  if (pitch == m_pitch) return;
  m_pitch = pitch;
  changed();
}

win::HFONT TFont::Handle() const {
  if (m_handle == nullptr) {
    win::LOGFONTA lf;
    lf.lfHeight = m_height;
    lf.lfWeight = m_style.Contains(fsBold) ? win::FW_BOLD : win::FW_NORMAL;
    lf.lfItalic = m_style.Contains(fsItalic);
    lf.lfUnderline = m_style.Contains(fsUnderline);
    lf.lfStrikeOut = m_style.Contains(fsStrikeOut);
    lf.lfCharSet = m_charset;
    lf.lfPitchAndFamily = m_pitch == TFontPitch::fpFixed      ? win::FIXED_PITCH
                          : m_pitch == TFontPitch::fpVariable ? win::VARIABLE_PITCH
                                                              : win::DEFAULT_PITCH;
    // Longer names are cut to LF_FACESIZE - 1 bytes.
    std::strncpy(lf.lfFaceName, m_name.c_str(), win::LF_FACESIZE - 1);
    m_handle = win::CreateFontIndirect(&lf);
  }
  return m_handle;
}

// -- TPen ----------------------------------------------------------------------------
TPen::~TPen() {
  if (m_handle) win::DeleteObject(m_handle);
}

void TPen::changed() {
  if (m_handle) win::DeleteObject(m_handle);
  m_handle = nullptr;
  if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor color) {
  if (color == m_color) return;
  m_color = color;
  changed();
}

void TPen::SetWidth(int width) {
  if (width == m_width) return;
  m_width = width;
  changed();
}

void TPen::SetStyle(TPenStyle style) {
  if (style == m_style) return;
  m_style = style;
  changed();
}

// Unlike the font's assignment, this does not compare first: the handle is dropped and OnChange
// runs even when nothing differs.
void TPen::Assign(const TPen& other) {
  m_color = other.m_color;
  m_width = other.m_width;
  m_style = other.m_style;
  m_mode = other.m_mode;
  changed();
}

win::HPEN TPen::Handle() const {
  if (m_handle == nullptr) {
    int style = win::PS_SOLID;
    switch (m_style) {
      case TPenStyle::psSolid: style = win::PS_SOLID; break;
      case TPenStyle::psDash: style = win::PS_DASH; break;
      case TPenStyle::psDot: style = win::PS_DOT; break;
      case TPenStyle::psDashDot: style = win::PS_DASHDOT; break;
      case TPenStyle::psDashDotDot: style = win::PS_DASHDOTDOT; break;
      case TPenStyle::psClear: style = win::PS_NULL; break;
      case TPenStyle::psInsideFrame: style = win::PS_INSIDEFRAME; break;
    }
    // A system colour is resolved here, so the pen keeps that RGB value until a change drops the
    // handle.
    m_handle = win::CreatePen(style, m_width, ColorToRGB(m_color));
  }
  return m_handle;
}

// -- TBrush --------------------------------------------------------------------------
TBrush::~TBrush() {
  if (m_handle) win::DeleteObject(m_handle);
}

void TBrush::changed() {
  if (m_handle) win::DeleteObject(m_handle);
  m_handle = nullptr;
  if (OnChange) OnChange(this);
}

void TBrush::SetColor(TColor color) {
  if (color == m_color) return;
  m_color = color;
  changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == m_style) return;
  m_style = style;
  changed();
}

void TBrush::Assign(const TBrush& other) {
  m_color = other.m_color;
  m_style = other.m_style;
  changed();
}

win::HBRUSH TBrush::Handle() const {
  if (m_handle == nullptr) {
    // A clear brush paints nothing, so the colour is ignored and the stock null brush is used.
    // Passing a stock object to DeleteObject later does no harm, so changed() and the destructor
    // need no special case.
    if (m_style == TBrushStyle::bsClear)
      m_handle = reinterpret_cast<win::HBRUSH>(win::GetStockObject(win::NULL_BRUSH));
    else
      m_handle = win::CreateSolidBrush(ColorToRGB(m_color));
  }
  return m_handle;
}

}  // namespace forms
