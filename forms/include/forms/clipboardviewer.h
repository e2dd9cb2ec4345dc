// TClipboardViewer: shows what the system clipboard holds, a bitmap at its
// own size from the top-left corner or text wrapped to the width, and
// follows every change of the clipboard (OnChange runs after each). Scroll
// bars appear when the content is larger than the control; the wheel
// scrolls it up and down. A new content starts scrolled to its corner.
#pragma once

#include <forms/controls.h>
#include <forms/graphics.h>
#include <forms/grid_scrollbar.h>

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
  // How far the content is scrolled, in pixels.
  int ScrollX() const { return m_x; }
  int ScrollY() const { return m_y; }

  TNotifyEvent OnChange;

protected:
  void Paint() override;
  void WndProc(TMessage& message) override;
  void handle_created() override;
  void DestroyWnd() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void bounds_changed(bool moved, bool sized) override;

private:
  void read_clipboard();
  void layout();
  win::RECT view_rect() const;  // where the content shows
  void scroll_to(int x, int y);
  ScrollBarPress::Step bar_step();
  void stop_pressing();

  TBorderStyle m_border_style = TBorderStyle::bsSingle;
  TClipboardContent m_content = TClipboardContent::ccNone;
  TBitmap m_bitmap;
  std::string m_text_shown;
  bool m_listening = false;
  int m_content_w = 0, m_content_h = 0;
  int m_x = 0, m_y = 0;
  ScrollBar m_vbar, m_hbar;
  bool m_vshown = false, m_hshown = false;
  ScrollBarPress m_scroll;
};

}  // namespace forms
