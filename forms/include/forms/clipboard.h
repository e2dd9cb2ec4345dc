// The system clipboard as the form library offers it: text and bitmaps.
#pragma once

#include <forms/graphics.h>

#include <string>

namespace forms {

class TClipboard : public TObject {
public:
  // CF_TEXT, CF_BITMAP, CF_DIB ... (a bitmap is offered as both).
  bool HasFormat(win::UINT format) const;
  std::string AsText() const;
  void SetAsText(std::string_view text);
  // Puts a copy of the bitmap on the clipboard.
  void Assign(const TBitmap& bitmap);
  // A copy of the clipboard's bitmap into `bitmap`; false when there is none.
  bool get_bitmap(TBitmap& bitmap) const;
  // Bumped by the system on every change.
  win::DWORD sequence() const;
};

// The one clipboard object.
TClipboard* Clipboard();

}  // namespace forms
