// TClipboardViewer: shows what the system clipboard holds, a bitmap at its
// own size from the top-left corner or text wrapped to the width, and
// follows every change of the clipboard (OnChange runs after each).
#pragma once

#include <forms/controls.h>
#include <forms/graphics.h>

#include <string>

namespace forms {

enum class TClipboardContent { ccNone, ccBitmap, ccText };

class TClipboardViewer : public TCustomControl {
public:
  explicit TClipboardViewer(TComponent* AOwner);
  ~TClipboardViewer() override;

  TBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TBorderStyle style);

  // What is shown now.
  TClipboardContent Content() const { return m_content; }
  const TBitmap& bitmap() const { return m_bitmap; }
  const std::string& text() const { return m_text_shown; }

  TNotifyEvent OnChange;

protected:
  void Paint() override;
  void WndProc(TMessage& message) override;
  void handle_created() override;
  void DestroyWnd() override;

private:
  void read_clipboard();

  TBorderStyle m_border_style = TBorderStyle::bsSingle;
  TClipboardContent m_content = TClipboardContent::ccNone;
  TBitmap m_bitmap;
  std::string m_text_shown;
  bool m_listening = false;
};

}  // namespace forms
