// The panel's dialogs on a real X display, with and without a window
// manager: each opens where it belongs, whole on the screen, and its
// picture is kept for a person to look at (tests/marvex_dialog_*.png).
#include "panel_fixture.h"

#include "gdi/png.h"

// Last: Xlib's macros must not meet the platform's names.
#include "tests/support/x11_tools.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace marvex_test {
namespace {

using namespace std::chrono_literals;

class DialogsOnX : public PanelTest {
 public:
  // The X display of the test's server once there is one; headless until then.
  std::unique_ptr<platform::Backend> make_display() override {
    if (!on_x) return PanelTest::make_display();
    std::string error;
    auto x11 = platform::x11::make_x11_backend(error);
    EXPECT_TRUE(x11) << error;
    return x11;
  }
  bool on_x = false;
  // Lets the program and the server talk for a while.
  static void pump(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      forms::Application->ProcessMessages();
      std::this_thread::sleep_for(10ms);
    }
  }
};

TEST_F(DialogsOnX, EachDialogOpensWholeWhereItBelongs) {
  for (bool wm : {false, true}) {
    SCOPED_TRACE(wm ? "with a window manager" : "without a window manager");
    telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = wm});
    ASSERT_TRUE(x.ok()) << x.error();
    {
      telvana::test::DisplayReset guard;
      TearDown();
      on_x = true;
      SetUp();
      on_x = false;
      write_ini("Run=./vexel\nCurChannel=1\nStation1=Meridian News\nPanelLeft=350\nPanelTop=600\nSpecialMode=1\n"
                "Brightness1=100\nContrast1=90\nColor1=80\n");
      std::ofstream(folder + "/Marvex.pre", std::ios::binary)
          << "Evening,120,95,110\r\nVe\xC4\x8D" "er,80,100,90\r\nSport,130,110,120\r\n";
      start();
      Form1->Show();
      pump(300ms);

      struct Dialog {
        const char* name;
        TCustomForm* form;
        bool centred;  // else at the panel's corner + 5
        int width, height;  // the client area the dialog's controls are laid out in
      } dialogs[] = {
          {"presets", Form4, true, 258, 289}, {"size", Form5, false, 169, 31}, {"design", Form8, true, 161, 140},
          {"help", Form2, true, 313, 433},    {"about", Form6, true, 278, 278},
      };
      Display* dpy = XOpenDisplay(x.display().c_str());
      ASSERT_NE(dpy, nullptr);
      for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        if (d.form == Form6) prepare_about_box();
        d.form->Show();
        pump(400ms);
        win::RECT outer{};
        win::GetWindowRect(d.form->Handle(), &outer);
        win::RECT client{};
        win::GetClientRect(d.form->Handle(), &client);
        win::POINT corner{0, 0};
        win::ClientToScreen(d.form->Handle(), &corner);
        EXPECT_EQ(client.right, d.width);
        EXPECT_EQ(client.bottom, d.height);
        EXPECT_GE(outer.left, 0);
        EXPECT_GE(outer.top, 0);
        EXPECT_LE(outer.right, 1024);
        EXPECT_LE(outer.bottom, 768);
        if (d.centred) {
          EXPECT_NEAR((outer.left + outer.right) / 2, 512, 1);
          EXPECT_NEAR((outer.top + outer.bottom) / 2, 384, 1);
        } else {
          EXPECT_EQ(outer.left, Form1->Left() + 5);
          EXPECT_EQ(outer.top, Form1->Top() + 5);
        }
        platform::Surface shot = telvana::test::grab_screen(dpy, outer);
        ASSERT_GT(shot.width, 0);
        platform::write_png(std::string(TELVANA_TEST_DIR) + "/marvex_dialog_" + d.name + (wm ? "_wm" : "") +
                                ".png",
                            shot);
        d.form->Hide();
        pump(100ms);
      }
      XCloseDisplay(dpy);
      EXPECT_TRUE(boxes.empty()) << boxes.front().text;
      TearDown();
    }
  }
}

}  // namespace
}  // namespace marvex_test
