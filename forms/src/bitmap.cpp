// Bitmaps (read from BMP files through the platform's loader, drawn plain,
// stretched or with a transparent colour), icons made from bitmaps, and the
// picture that holds either.
#include <forms/clipboard.h>
#include <forms/graphics.h>
#include <forms/sysutils.h>

#include <algorithm>
#include <vector>

namespace forms {

namespace {

// Raises the library's error for the platform's last failed image load.
[[noreturn]] void raise_load_error(const std::string& path, const std::string& kind = "Bitmap") {
  // Reads the platform's record of the last failure, so it must run before another image is
  // loaded. A file that cannot be opened raises EFOpenError; other failures raise EInvalidGraphic.
  switch (platform::last_image_error_kind()) {
    case platform::ImageLoadError::not_found:
    case platform::ImageLoadError::unreadable:
      throw EFOpenError(open_file_text(path));
    default:
      break;
  }
  std::string detail = platform::last_image_error();
  throw EInvalidGraphic(detail.empty() ? kind + " image is not valid"
                                       : kind + " image is not valid (" + detail + ")");
}

bool named_ico(const std::string& path) {
  return SameText(ExtractFileExt(path), ".ico");
}

win::HBITMAP new_bitmap(int width, int height) {
  // Null stands for an empty picture. A new bitmap's pixels are undefined, so callers fill it
  // themselves.
  if (width <= 0 || height <= 0) return nullptr;
  return win::CreateBitmap(width, height, 1, 32, nullptr);
}

}  // namespace

// -- TBitmap ------------------------------------------------------------------------
TBitmap::TBitmap() = default;

TBitmap::TBitmap(const TBitmap& other) : TGraphic() { *this = other; }

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this == &other) return *this;
  m_transparent = other.m_transparent;
  m_transparent_color = other.m_transparent_color;
  m_transparent_mode = other.m_transparent_mode;
  win::HBITMAP copy = nullptr;
  if (!other.Empty()) {
    copy = new_bitmap(other.m_width, other.m_height);
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, copy);
    // Copy through the other bitmap's own canvas: a bitmap lives in one DC.
    TCanvas* src = const_cast<TBitmap&>(other).Canvas();
    win::BitBlt(dc, 0, 0, other.m_width, other.m_height, src->Handle(), 0, 0, win::SRCCOPY);
    // The copy must leave this temporary DC before its own canvas can select it.
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
  }
  replace(copy);
  changed();
  return *this;
}

TBitmap::~TBitmap() {
  // The canvas goes first, because a bitmap cannot be deleted while it is selected into a DC.
  drop_canvas();
  if (m_handle) win::DeleteObject(m_handle);
}

// Destroys the canvas, so a pointer obtained from Canvas() is invalid after a resize, load,
// assignment or handle change.
void TBitmap::drop_canvas() { m_canvas.reset(); }

// Takes ownership of the bitmap and deletes the old one, so it must not be given the handle
// already held. It does not notify; callers call changed() once their state is complete.
void TBitmap::replace(win::HBITMAP bitmap) {
  drop_canvas();
  if (m_handle) win::DeleteObject(m_handle);
  m_handle = bitmap;
  m_width = m_height = 0;
  win::BITMAP info;
  if (m_handle && win::GetObject(m_handle, sizeof info, &info)) {
    m_width = info.bmWidth;
    m_height = info.bmHeight;
  }
}

// Made on first use with the bitmap selected into its DC, so drawing on the canvas changes the
// picture directly.
TCanvas* TBitmap::Canvas() {
  if (!m_canvas) {
    m_canvas = std::make_unique<TCanvas>();
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    if (m_handle) win::SelectObject(dc, m_handle);
    m_canvas->set_owned_handle(dc);
  }
  return m_canvas.get();
}

void TBitmap::SetHandle(win::HBITMAP bitmap) {
  replace(bitmap);
  changed();
}

// Ownership passes to the caller. Dropping the canvas first leaves the bitmap free to be selected
// into another DC.
win::HBITMAP TBitmap::ReleaseHandle() {
  drop_canvas();
  win::HBITMAP h = m_handle;
  m_handle = nullptr;
  m_width = m_height = 0;
  changed();
  return h;
}

// On a new picture, SetWidth(40) asks for 40x0, which makes no bitmap but remembers the 40;
// SetHeight(30) then creates a 40x30 one.
void TBitmap::SetWidth(int width) { SetSize(width, m_height); }
void TBitmap::SetHeight(int height) { SetSize(m_width, height); }

void TBitmap::SetSize(int width, int height) {
  if (width == m_width && height == m_height) return;
  win::HBITMAP fresh = new_bitmap(width, height);
  if (fresh) {
    // The new area is white; what fits of the old picture is kept.
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, fresh);
    win::PatBlt(dc, 0, 0, width, height, win::WHITENESS);
    // Must come before replace, which deletes the old bitmap. Going from 10x10 to 20x5 keeps the
    // 10x5 at the top left and leaves the right half white.
    if (m_handle)
      win::BitBlt(dc, 0, 0, std::min(width, m_width), std::min(height, m_height), Canvas()->Handle(), 0, 0,
                  win::SRCCOPY);
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
  }
  replace(fresh);
  if (!fresh) {
    // An empty picture still remembers the size asked for.
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
  }
  changed();
}

void TBitmap::LoadFromFile(const std::string& path) {
  auto h = static_cast<win::HBITMAP>(win::LoadImage(nullptr, path.c_str(), win::IMAGE_BITMAP, 0, 0,
                                                    win::LR_LOADFROMFILE));
  // Raises before replace, so a failed load keeps the old picture.
  if (!h) raise_load_error(path);
  replace(h);
  changed();
}

void TBitmap::Assign(TClipboard* clipboard) {
  if (!clipboard || !clipboard->get_bitmap(*this))
    throw EInvalidGraphic("The clipboard holds no bitmap");
}

TColor TBitmap::TransparentColor() const {
  if (m_transparent_mode == TTransparentMode::tmFixed && m_transparent_color != clDefault)
    return m_transparent_color;
  if (Empty()) return clDefault;
  // Without a fixed colour the bottom-left pixel decides; rows count from the top, so in a 16x16
  // picture that is (0, 15).
  return const_cast<TBitmap*>(this)->Canvas()->Pixels(0, m_height - 1);
}

void TBitmap::SetTransparentColor(TColor color) {
  m_transparent_color = color;
  // clDefault goes back to taking the colour from the picture.
  m_transparent_mode = color == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
  changed();
}

void TBitmap::Draw(TCanvas* canvas, const TRect& r) {
  if (Empty() || !canvas || !canvas->Handle() || r.IsEmpty()) return;
  win::HDC src = Canvas()->Handle();
  win::HDC dst = canvas->Handle();
  // TransparentBlt also scales, so only the opaque picture needs separate calls for equal and
  // different sizes.
  if (m_transparent) {
    win::TransparentBlt(dst, r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, m_width, m_height,
                        ColorToRGB(TransparentColor()));
  } else if (r.Width() == m_width && r.Height() == m_height) {
    win::BitBlt(dst, r.Left, r.Top, m_width, m_height, src, 0, 0, win::SRCCOPY);
  } else {
    win::StretchBlt(dst, r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, m_width, m_height, win::SRCCOPY);
  }
}

// -- TIcon --------------------------------------------------------------------------
TIcon::TIcon(const TIcon& other) : TGraphic() { *this = other; }

TIcon& TIcon::operator=(const TIcon& other) {
  if (this == &other) return *this;
  // An icon made from a bitmap is rebuilt from the bitmap it kept, so the copy keeps that source
  // too.
  if (!other.m_bitmap.Empty()) {
    Assign(other.m_bitmap);
    return *this;
  }
  win::HICON copy = nullptr;
  win::ICONINFO info;
  if (other.m_handle && win::GetIconInfo(other.m_handle, &info)) {
    copy = win::CreateIconIndirect(&info);
    // GetIconInfo hands out new bitmaps that the caller must delete, and CreateIconIndirect has
    // made its own copies by now.
    win::DeleteObject(info.hbmColor);
    win::DeleteObject(info.hbmMask);
  }
  take_handle(copy);
  changed();
  return *this;
}

TIcon::~TIcon() { release(); }

// Leaves m_bitmap alone; callers clear or replace it, since Draw prefers it to the handle.
void TIcon::release() {
  if (m_handle) win::DestroyIcon(m_handle);
  m_handle = nullptr;
  m_width = m_height = 0;
}

// Takes ownership of the icon and reads its size from the colour bitmap; the size stays 0 if that
// fails. Callers notify.
void TIcon::take_handle(win::HICON icon) {
  release();
  m_bitmap.SetHandle(nullptr);
  m_handle = icon;
  win::ICONINFO info;
  if (icon && win::GetIconInfo(icon, &info)) {
    win::BITMAP size;
    if (win::GetObject(info.hbmColor, sizeof size, &size)) {
      m_width = size.bmWidth;
      m_height = size.bmHeight;
    }
    win::DeleteObject(info.hbmColor);
    win::DeleteObject(info.hbmMask);
  }
}

// Takes ownership too, but records the size it is given without asking the icon.
void TIcon::SetHandle(win::HICON icon, int width, int height) {
  release();
  m_bitmap.SetHandle(nullptr);
  m_handle = icon;
  m_width = width;
  m_height = height;
  changed();
}

void TIcon::Assign(const TBitmap& source) {
  // Works on a copy, because the transparent pixels are blackened below while the source must stay
  // intact.
  TBitmap picture(source);
  if (picture.Empty()) {
    release();
    m_bitmap.SetHandle(nullptr);
    changed();
    return;
  }
  const int w = picture.Width(), h = picture.Height();
  // Read before the loop: in automatic mode the colour comes from the bottom-left pixel, which the
  // loop itself turns black.
  const win::COLORREF key = ColorToRGB(picture.TransparentColor());
  // The AND mask: 1 where the picture is transparent; the colour picture
  // is black there, as icons want.
  const int row_bytes = ((w + 15) / 16) * 2;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(row_bytes * h), 0);
  TCanvas* c = picture.Canvas();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (ColorToRGB(c->Pixels(x, y)) == key) {
        // The leftmost pixel is the highest bit of its byte: x = 10 falls in byte 1 with bit 0x80
        // >> 2 = 0x20.
        mask[static_cast<std::size_t>(y * row_bytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        c->SetPixel(x, y, clBlack);
      }
  win::HBITMAP mask_bitmap = win::CreateBitmap(w, h, 1, 1, mask.data());
  win::ICONINFO info;
  info.fIcon = win::TRUE;
  info.hbmMask = mask_bitmap;
  info.hbmColor = picture.Handle();
  win::HICON icon = win::CreateIconIndirect(&info);
  win::DeleteObject(mask_bitmap);
  release();
  m_handle = icon;
  m_width = w;
  m_height = h;
  // Keeps the picture as it was before blackening, for Draw and for copies of this icon.
  m_bitmap = source;
  changed();
}

void TIcon::LoadFromFile(const std::string& path) {
  auto icon = static_cast<win::HICON>(win::LoadImage(nullptr, path.c_str(), win::IMAGE_ICON, 0, 0,
                                                     win::LR_LOADFROMFILE));
  if (icon) {
    take_handle(icon);
    changed();
    return;
  }
  // Only a file that was readable but is no icon gets a second try as a bitmap; a missing file, or
  // one named .ico, raises the icon error.
  if (platform::last_image_error_kind() != platform::ImageLoadError::invalid || named_ico(path))
    raise_load_error(path, "Icon");
  // Not an icon file: a bitmap, whose bottom-left colour is transparent.
  TBitmap b;
  b.LoadFromFile(path);
  Assign(b);
}

void TIcon::Draw(TCanvas* canvas, const TRect& r) {
  if (!canvas || !canvas->Handle() || Empty()) return;
  if (!m_bitmap.Empty()) {
    // Transparency is switched on in a copy, so the kept bitmap does not change. This path scales
    // to r, while DrawIcon uses only its top-left corner.
    TBitmap b(m_bitmap);
    b.SetTransparent(true);
    b.Draw(canvas, r);
  } else {
    win::DrawIcon(canvas->Handle(), r.Left, r.Top, m_handle);
  }
}

// -- TPicture -------------------------------------------------------------------------
void TPicture::take(std::unique_ptr<TGraphic> graphic) {
  m_graphic = std::move(graphic);
  // Later edits to the graphic reach the picture's own listeners through this handler; the call
  // below reports the exchange itself.
  if (m_graphic) m_graphic->OnChange = [this](TObject*) { changed(); };
  changed();
}

void TPicture::SetGraphic(const TGraphic* graphic) {
  // The caller keeps its graphic; the picture owns a clone. Null empties the picture.
  take(graphic ? graphic->clone() : nullptr);
}

// Not a plain getter: when the picture holds an icon or nothing, that is replaced by a new empty
// bitmap and a change is reported. The pointer is valid until the graphic is next replaced.
TBitmap* TPicture::Bitmap() {
  auto* b = dynamic_cast<TBitmap*>(m_graphic.get());
  if (!b) {
    take(std::make_unique<TBitmap>());
    b = static_cast<TBitmap*>(m_graphic.get());
  }
  return b;
}

// The same for icons: calling it on a picture that holds a bitmap discards the bitmap.
TIcon* TPicture::Icon() {
  auto* i = dynamic_cast<TIcon*>(m_graphic.get());
  if (!i) {
    take(std::make_unique<TIcon>());
    i = static_cast<TIcon*>(m_graphic.get());
  }
  return i;
}

void TPicture::LoadFromFile(const std::string& path) {
  std::unique_ptr<TGraphic> g;
  // The extension alone picks the kind, so an icon file under another name is loaded as a bitmap.
  if (named_ico(path))
    g = std::make_unique<TIcon>();
  else
    g = std::make_unique<TBitmap>();
  g->LoadFromFile(path);  // raises; the old picture stays
  take(std::move(g));
}

void TPicture::Assign(TClipboard* clipboard) {
  auto b = std::make_unique<TBitmap>();
  // Raises when there is no bitmap to take, before the old picture is touched.
  b->Assign(clipboard);
  take(std::move(b));
}

}  // namespace forms
