// Colours, fonts, pens, brushes, the canvas over a device context, and
// pictures: bitmaps read from BMP files or taken from the clipboard, icons.
//
// Index: 1. colours  2. fonts, pens, brushes  3. canvas  4. graphics and
// bitmaps  5. icons  6. pictures
#pragma once

#include <forms/classes.h>
#include <forms/sets.h>
#include <forms/types.h>

#include <win/gdi.h>
#include <win/user.h>

#include <cstdint>
#include <memory>
#include <string>

namespace forms {

// == 1. Colours ===================================================================
// A TColor is blue * 65536 + green * 256 + red for a plain colour; a value
// with the top bit set names a system colour (0x80000000 | COLOR_ index),
// resolved through the platform's scheme when drawn.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clLtGray = clSilver;
inline constexpr TColor clDkGray = clGray;

constexpr TColor system_color(int index) { return static_cast<TColor>(0x80000000u | static_cast<unsigned>(index)); }
inline constexpr TColor clScrollBar = system_color(win::COLOR_SCROLLBAR);
inline constexpr TColor clBackground = system_color(win::COLOR_BACKGROUND);
inline constexpr TColor clActiveCaption = system_color(win::COLOR_ACTIVECAPTION);
inline constexpr TColor clInactiveCaption = system_color(win::COLOR_INACTIVECAPTION);
inline constexpr TColor clMenu = system_color(win::COLOR_MENU);
inline constexpr TColor clWindow = system_color(win::COLOR_WINDOW);
inline constexpr TColor clWindowFrame = system_color(win::COLOR_WINDOWFRAME);
inline constexpr TColor clMenuText = system_color(win::COLOR_MENUTEXT);
inline constexpr TColor clWindowText = system_color(win::COLOR_WINDOWTEXT);
inline constexpr TColor clCaptionText = system_color(win::COLOR_CAPTIONTEXT);
inline constexpr TColor clActiveBorder = system_color(win::COLOR_ACTIVEBORDER);
inline constexpr TColor clInactiveBorder = system_color(win::COLOR_INACTIVEBORDER);
inline constexpr TColor clAppWorkSpace = system_color(win::COLOR_APPWORKSPACE);
inline constexpr TColor clHighlight = system_color(win::COLOR_HIGHLIGHT);
inline constexpr TColor clHighlightText = system_color(win::COLOR_HIGHLIGHTTEXT);
inline constexpr TColor clBtnFace = system_color(win::COLOR_BTNFACE);
inline constexpr TColor clBtnShadow = system_color(win::COLOR_BTNSHADOW);
inline constexpr TColor clGrayText = system_color(win::COLOR_GRAYTEXT);
inline constexpr TColor clBtnText = system_color(win::COLOR_BTNTEXT);
inline constexpr TColor clInactiveCaptionText = system_color(win::COLOR_INACTIVECAPTIONTEXT);
inline constexpr TColor clBtnHighlight = system_color(win::COLOR_BTNHIGHLIGHT);
inline constexpr TColor cl3DDkShadow = system_color(win::COLOR_3DDKSHADOW);
inline constexpr TColor cl3DLight = system_color(win::COLOR_3DLIGHT);
inline constexpr TColor clInfoText = system_color(win::COLOR_INFOTEXT);
inline constexpr TColor clInfoBk = system_color(win::COLOR_INFOBK);
// No colour at all (a transparent colour that matches nothing).
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// The plain colour a TColor shows now (system colours resolved), as the
// platform's COLORREF.
win::COLORREF ColorToRGB(TColor color);
// A plain TColor from its three parts.
constexpr TColor RGBColor(int red, int green, int blue) {
  return static_cast<TColor>((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}

// == 2. Fonts, pens, brushes ===================================================================
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum class TFontPitch { fpDefault, fpVariable, fpFixed };
// The platform's character sets: win::DEFAULT_CHARSET, win::EASTEUROPE_CHARSET ...
using TFontCharset = std::uint8_t;

// Screen resolution the library converts points at.
inline constexpr int kPixelsPerInch = 96;

// A font description and its platform font, made when first asked for.
// Height is in pixels: negative for the character height (what Size sets:
// 8 points is -11 pixels at 96 dpi), positive for the cell height.
class TFont : public TObject {
public:
  TFont();
  TFont(const TFont& other);
  TFont& operator=(const TFont& other);
  ~TFont() override;

  const std::string& Name() const { return m_name; }
  void SetName(std::string name);
  int Size() const;  // points
  void SetSize(int points);
  int Height() const { return m_height; }
  void SetHeight(int pixels);
  TFontStyles Style() const { return m_style; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  void SetCharset(TFontCharset charset);
  TFontPitch Pitch() const { return m_pitch; }
  void SetPitch(TFontPitch pitch);
  void Assign(const TFont& other) { *this = other; }
  bool same_as(const TFont& other) const;

  // The platform font; stays the font's until the description changes.
  win::HFONT Handle() const;

  TNotifyEvent OnChange;

private:
  void changed();
  void drop_handle() const;

  std::string m_name = "MS Sans Serif";
  int m_height = -11;
  TFontStyles m_style;
  TColor m_color = clWindowText;
  TFontCharset m_charset = win::DEFAULT_CHARSET;
  TFontPitch m_pitch = TFontPitch::fpDefault;
  mutable win::HFONT m_handle = nullptr;
};

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TPenMode { pmCopy, pmNot, pmXor, pmNotXor };

class TPen : public TObject {
public:
  TPen() = default;
  TPen(const TPen&) = delete;
  TPen& operator=(const TPen&) = delete;
  ~TPen() override;
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  int Width() const { return m_width; }
  void SetWidth(int width);
  TPenStyle Style() const { return m_style; }
  void SetStyle(TPenStyle style);
  TPenMode Mode() const { return m_mode; }
  void SetMode(TPenMode mode) { m_mode = mode; if (OnChange) OnChange(this); }
  void Assign(const TPen& other);
  win::HPEN Handle() const;
  TNotifyEvent OnChange;

private:
  void changed();
  TColor m_color = clBlack;
  int m_width = 1;
  TPenStyle m_style = TPenStyle::psSolid;
  TPenMode m_mode = TPenMode::pmCopy;
  mutable win::HPEN m_handle = nullptr;
};

enum class TBrushStyle { bsSolid, bsClear };

class TBrush : public TObject {
public:
  TBrush() = default;
  TBrush(const TBrush&) = delete;
  TBrush& operator=(const TBrush&) = delete;
  ~TBrush() override;
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  TBrushStyle Style() const { return m_style; }
  void SetStyle(TBrushStyle style);
  void Assign(const TBrush& other);
  win::HBRUSH Handle() const;
  TNotifyEvent OnChange;

private:
  void changed();
  TColor m_color = clWhite;
  TBrushStyle m_style = TBrushStyle::bsSolid;
  mutable win::HBRUSH m_handle = nullptr;
};

// == 3. Canvas ===================================================================
class TGraphic;
class TBitmap;


// Drawing on a device context with the canvas's pen, brush and font. A
// canvas either borrows a DC for a while (SetHandle, during painting) or
// owns one (a bitmap's). Each drawing call selects the current objects.
class TCanvas : public TObject {
public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  win::HDC Handle() const { return m_dc; }
  // Borrows `dc` (null lets go); the caller keeps and releases it.
  void SetHandle(win::HDC dc);
  bool HandleAllocated() const { return m_dc != nullptr; }

  TFont* Font() { return &m_font; }
  TPen* Pen() { return &m_pen; }
  TBrush* Brush() { return &m_brush; }
  TPoint PenPos() const;

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Polygon(const TPoint* points, int count);
  void FillRect(const TRect& r);   // with the brush
  void FrameRect(const TRect& r);  // one-pixel frame in the brush's colour
  void DrawFocusRect(const TRect& r);
  TColor Pixels(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  // Text in the canvas font; the background is filled with the brush
  // unless the brush style is bsClear.
  void TextOut(int x, int y, std::string_view text);
  // Text clipped to `r`, drawn at (x, y); the rectangle is filled first
  // unless the brush style is bsClear.
  void TextRect(const TRect& r, int x, int y, std::string_view text);
  // DrawText with the platform's DT_ flags (single line, centring ...).
  int DrawText(std::string_view text, TRect& r, unsigned flags);
  int TextWidth(std::string_view text);
  int TextHeight(std::string_view text);
  TPoint TextExtent(std::string_view text);

  // Pictures: drawn at natural size, stretched, or copied between canvases.
  void Draw(int x, int y, TGraphic* graphic);
  void StretchDraw(const TRect& r, TGraphic* graphic);
  void CopyRect(const TRect& dest, TCanvas* source, const TRect& src);
  // Copies `src` of `bitmap` to `dest`, leaving pixels of `transparent` unpainted.
  void BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& src, TColor transparent);

  TNotifyEvent OnChange;

protected:
  void set_owned_handle(win::HDC dc);  // a DC this canvas deletes

private:
  friend class TBitmap;
  void select_objects();
  void restore_objects();

  win::HDC m_dc = nullptr;
  bool m_owned = false;
  TFont m_font;
  TPen m_pen;
  TBrush m_brush;
  win::HGDIOBJ m_old_pen = nullptr, m_old_brush = nullptr, m_old_font = nullptr;
};

// Lends `dc` to `canvas` for one paint: the canvas lets go of it when the
// scope ends, also when the painting throws.
class TCanvasLend {
public:
  TCanvasLend(TCanvas& canvas, win::HDC dc) : m_canvas(canvas) { m_canvas.SetHandle(dc); }
  ~TCanvasLend() { m_canvas.SetHandle(nullptr); }
  TCanvasLend(const TCanvasLend&) = delete;
  TCanvasLend& operator=(const TCanvasLend&) = delete;

private:
  TCanvas& m_canvas;
};

// == 4. Graphics and bitmaps ============================================================
// A picture of some kind that draws itself on a canvas.
class TGraphic : public TObject {
public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const = 0;
  // Draws the picture scaled to `r`.
  virtual void Draw(TCanvas* canvas, const TRect& r) = 0;
  // Raises EFOpenError "Cannot open file %s" when the file is missing or
  // unreadable, EInvalidGraphic when its contents are not a picture; the
  // graphic keeps its old picture in both cases.
  virtual void LoadFromFile(const std::string& path) = 0;
  virtual std::unique_ptr<TGraphic> clone() const = 0;

  // Transparent pictures leave their TransparentColor unpainted.
  bool Transparent() const { return m_transparent; }
  virtual void SetTransparent(bool on) { m_transparent = on; changed(); }

  TNotifyEvent OnChange;

protected:
  void changed() { if (OnChange) OnChange(this); }
  bool m_transparent = false;
};

enum class TTransparentMode { tmAuto, tmFixed };

class TClipboard;

class TBitmap : public TGraphic {
public:
  TBitmap();
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  ~TBitmap() override;

  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  bool Empty() const override { return m_handle == nullptr; }
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);

  // The bitmap's own canvas (a memory DC with the bitmap selected).
  TCanvas* Canvas();
  win::HBITMAP Handle() const { return m_handle; }
  // Takes ownership of `bitmap` (null empties the picture).
  void SetHandle(win::HBITMAP bitmap);
  // Gives the handle away; the picture becomes empty.
  win::HBITMAP ReleaseHandle();

  void Draw(TCanvas* canvas, const TRect& r) override;
  void LoadFromFile(const std::string& path) override;
  std::unique_ptr<TGraphic> clone() const override { return std::make_unique<TBitmap>(*this); }
  void Assign(const TBitmap& other) { *this = other; }
  // The clipboard's bitmap; raises EInvalidGraphic when it holds none.
  void Assign(TClipboard* clipboard);

  // With tmAuto the transparent colour is the bottom-left pixel's.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor color);

private:
  void drop_canvas();
  void replace(win::HBITMAP bitmap);

  win::HBITMAP m_handle = nullptr;
  int m_width = 0;
  int m_height = 0;
  std::unique_ptr<TCanvas> m_canvas;
  TColor m_transparent_color = clDefault;
  TTransparentMode m_transparent_mode = TTransparentMode::tmAuto;
};

// == 5. Icons ===================================================================
// An icon: a picture with a mask, read from an icon file or made from a
// bitmap whose transparent colour (its bottom-left pixel's, unless fixed)
// is left out. Copies are whole icons of their own.
class TIcon : public TGraphic {
public:
  TIcon() = default;
  TIcon(const TIcon& other);
  TIcon& operator=(const TIcon& other);
  ~TIcon() override;

  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  bool Empty() const override { return m_handle == nullptr; }
  win::HICON Handle() const { return m_handle; }
  // Takes ownership of `icon`.
  void SetHandle(win::HICON icon, int width, int height);
  void Draw(TCanvas* canvas, const TRect& r) override;
  // Reads an icon file (the image nearest 32 x 32), or a BMP file whose
  // bottom-left pixel's colour is transparent.
  void LoadFromFile(const std::string& path) override;
  std::unique_ptr<TGraphic> clone() const override { return std::make_unique<TIcon>(*this); }
  // Makes the icon from `bitmap`, leaving out its transparent colour.
  void Assign(const TBitmap& bitmap);
  void Assign(const TIcon& other) { *this = other; }
  // The picture the icon was made from (empty when read from an icon file
  // or made from a handle).
  const TBitmap& bitmap() const { return m_bitmap; }

private:
  void release();
  // Takes `icon` (the bitmap it was made from goes), its size from the icon.
  void take_handle(win::HICON icon);
  win::HICON m_handle = nullptr;
  int m_width = 0;
  int m_height = 0;
  TBitmap m_bitmap;
};

// == 6. Pictures ===================================================================
// Holds one graphic of any kind; a TImage shows its picture.
class TPicture : public TObject {
public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  TGraphic* Graphic() const { return m_graphic.get(); }
  void SetGraphic(const TGraphic* graphic);  // copies it; null empties
  // The picture as a bitmap; an empty or non-bitmap picture is replaced by
  // an empty bitmap first.
  TBitmap* Bitmap();
  TIcon* Icon();
  int Width() const { return m_graphic ? m_graphic->Width() : 0; }
  int Height() const { return m_graphic ? m_graphic->Height() : 0; }

  // ".ico" files load as icons, everything else as bitmaps. On failure the
  // picture keeps what it had and the error (EFOpenError, EInvalidGraphic)
  // propagates.
  void LoadFromFile(const std::string& path);
  void Assign(const TPicture* other) { SetGraphic(other ? other->Graphic() : nullptr); }
  void Assign(const TGraphic* graphic) { SetGraphic(graphic); }
  // The clipboard's bitmap; raises EInvalidGraphic when it holds none.
  void Assign(TClipboard* clipboard);

  TNotifyEvent OnChange;

private:
  void take(std::unique_ptr<TGraphic> graphic);
  void changed() { if (OnChange) OnChange(this); }
  std::unique_ptr<TGraphic> m_graphic;
};

}  // namespace forms
