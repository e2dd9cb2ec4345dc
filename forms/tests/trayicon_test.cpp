// The tray icon on the headless display's notification area: shown and
// removed, its hint, the animation through the icon list, and clicks with
// each button (the right one opening the context menu first).
#include <forms/trayicon.h>

#include <forms/menus.h>

#include "forms_support.h"

namespace forms_test {
namespace {

TIcon icon_of(TColor colour) {
  TBitmap b;
  b.SetSize(16, 16);
  b.Canvas()->Brush()->SetColor(colour);
  b.Canvas()->FillRect(Rect(0, 0, 16, 16));
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect(Rect(0, 15, 1, 16));  // the corner that tells the transparent colour
  TIcon i;
  i.Assign(b);
  return i;
}

class Tray : public FormsTest {
protected:
  // The one icon in the notification area: its colour at the centre, or -1.
  static std::int64_t shown_colour() {
    const auto& icons = platform::backend().tray_icons();
    if (icons.size() != 1) return -1;
    const platform::TrayIconSpec& s = icons.begin()->second;
    if (s.argb.size() != static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) || s.argb.empty())
      return -2;
    return s.argb[static_cast<std::size_t>(s.height / 2 * s.width + s.width / 2)] & 0xFFFFFF;
  }
  static std::string shown_tip() {
    const auto& icons = platform::backend().tray_icons();
    return icons.empty() ? "" : icons.begin()->second.tip;
  }
  static void press(platform::MouseButton button) {
    auto& b = platform::backend();
    std::uint32_t id = b.tray_icons().begin()->first;
    platform::MouseInput in;
    in.screen = {700, 590};
    in.button = button;
    in.action = platform::MouseAction::Down;
    b.tray_events()->tray_mouse(id, in);
    in.action = platform::MouseAction::Up;
    b.tray_events()->tray_mouse(id, in);
  }
};

TEST_F(Tray, ShowsAnimatesAndGoes) {
  auto* tray = new TRxTrayIcon(Application);
  tray->SetIcon(icon_of(clRed));
  tray->SetHint("Telvana (ORF 1)");
  EXPECT_TRUE(platform::backend().tray_icons().empty());  // not active yet
  tray->Show();
  hl::advance(0);
  EXPECT_EQ(shown_colour(), 0xFF0000);  // 0xRRGGBB
  EXPECT_EQ(shown_tip(), "Telvana (ORF 1)");

  for (TColor c : {clLime, clBlue, clYellow}) tray->Icons()->Add(icon_of(c));
  tray->SetInterval(1000);
  tray->SetAnimated(true);
  hl::advance(0);
  EXPECT_EQ(shown_colour(), 0x00FF00);
  std::vector<std::int64_t> frames;
  for (int i = 0; i < 4; ++i) {
    hl::advance(1000);
    frames.push_back(shown_colour());
  }
  EXPECT_EQ(frames, (std::vector<std::int64_t>{0x0000FF, 0xFFFF00, 0x00FF00, 0x0000FF}));
  tray->SetAnimated(false);
  hl::advance(2000);
  EXPECT_EQ(shown_colour(), 0xFF0000);

  // A long hint is cut to the notification area's 63 bytes, whole characters only.
  tray->SetHint(std::string(62, 'a') + "\xC5\xA0" "b");
  EXPECT_EQ(shown_tip(), std::string(62, 'a'));

  tray->Hide();
  EXPECT_TRUE(platform::backend().tray_icons().empty());
  tray->Show();
  EXPECT_EQ(shown_colour(), 0xFF0000);
  delete tray;  // destroying it removes the icon
  EXPECT_TRUE(platform::backend().tray_icons().empty());
}

TEST_F(Tray, EveryButtonClicksAndTheRightOneOpensTheMenuFirst) {
  auto* tray = new TRxTrayIcon(Application);
  tray->SetIcon(icon_of(clRed));
  auto* menu = new TPopupMenu(Application);
  auto* item = new TMenuItem(menu);
  item->SetCaption("&About...");
  menu->Items()->Add(item);
  std::vector<std::string> log;
  menu->OnPopup = [&](TObject*) { log.push_back("popup"); };
  tray->SetPopupMenu(menu);
  tray->OnClick = [&](TObject*, TMouseButton b, TShiftState, int, int) {
    log.push_back(b == TMouseButton::mbLeft ? "left" : b == TMouseButton::mbRight ? "right" : "middle");
  };
  tray->Show();
  hl::advance(0);
  press(platform::MouseButton::Left);
  hl::advance(0);
  press(platform::MouseButton::Middle);
  hl::advance(0);
  press(platform::MouseButton::Right);
  hl::key_press(win::VK_ESCAPE);  // closes the menu once it is open
  hl::advance(0);
  EXPECT_EQ(log, (std::vector<std::string>{"left", "middle", "popup", "right"}));

  delete menu;  // the tray icon forgets a menu that goes
  EXPECT_EQ(tray->PopupMenu(), nullptr);
  press(platform::MouseButton::Right);
  hl::advance(0);
  EXPECT_EQ(log.back(), "right");
}

}  // namespace
}  // namespace forms_test
