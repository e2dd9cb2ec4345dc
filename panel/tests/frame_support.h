// Fixture of the frame and window-mode tests: a headless desktop, a fresh
// application, a recording "MARVEX" window in place of the video client
// (it keeps every WM_COMMAND in order), a stand-in panel form 327 x 60 with
// its background picture, sliders, preview timer and context menu, message boxes recorded instead
// of shown, and a current directory holding the design files.
#pragma once

#include "frame_form.h"
#include "frame_links.h"
#include "modes.h"
#include "panel_state.h"

#include "backend/backend.h"
#include "user/headless/headless.h"
#include "artwork/manifest.h"
#include "platform/tests/test_support.h"

#include <forms/forms.h>
#include <forms/rxslider.h>
#include <forms/trayicon.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace frame_test {

using namespace forms;
namespace hl = platform::headless;

struct Command {
  win::WPARAM id;
  win::LPARAM value;
  bool operator==(const Command&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Command& c) {
  return os << "{" << c.id << ", " << c.value << "}";
}

inline std::vector<Command>& recorded() {
  static std::vector<Command> commands;
  return commands;
}

inline win::LRESULT CALLBACK recording_proc(win::HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
  if (msg == win::WM_COMMAND) {
    recorded().push_back({wp, lp});
    return 0;
  }
  return win::DefWindowProc(h, msg, wp, lp);
}

// The panel as far as the frame and the window modes need it: a borderless
// form with the background picture, the sliders, the preview timer and the
// context menu, whose hit test runs the panel's handler.
class StandInPanel : public TForm {
public:
  explicit StandInPanel(TComponent* owner) : TForm(owner) {
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetBounds(400, 600, 327, 60);
    SetCaption("Telvana");
    Background = new TImage(this);
    Background->SetParent(this);
    Background->SetBounds(0, 0, 327, 60);
    Background->SetStretch(true);
    for (std::size_t i = 0; i < Sliders.size(); ++i) {
      Sliders[i] = new TRxSlider(this);
      Sliders[i]->SetParent(this);
      Sliders[i]->SetBounds(8 + 32 * static_cast<int>(i), 21, 25, 30);
      Sliders[i]->SetOrientation(TSliderOrientation::soVertical);
    }
    Timer1 = new TTimer(this);
    Timer1->SetEnabled(false);
    Timer1->SetInterval(500);
    RxPopupMenu1 = new TRxPopupMenu(this);
    marvex::build_panel_menu(RxPopupMenu1);
    SetPopupMenu(RxPopupMenu1);
    marvex::PanelLinks& links = marvex::panel_links();
    links.panel = this;
    links.preview_timer = Timer1;
    links.background = Background;
    links.sliders = Sliders;
  }
  void WndProc(TMessage& m) override {
    TForm::WndProc(m);
    if (m.Msg == win::WM_NCHITTEST) marvex::panel_hit_test(m);
  }
  TImage* Background;
  TRxPopupMenu* RxPopupMenu1;
  std::array<TRxSlider*, 4> Sliders{};
  TTimer* Timer1;
};

class FrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    delete Application;
    platform::use_headless_display(1024, 768);
    Application = new TApplication;
    Application->SetTitle("Telvana");
    boxes.clear();
    SetMessageBoxHandler([this](const TMessageBoxRequest& r) {
      boxes.push_back(r.text);
      return box::kIdOk;
    });
    marvex::panel_state() = marvex::PanelState{};
    marvex::panel_links() = marvex::PanelLinks{};
    marvex::set_program_pictures_dir(TELVANA_BIN_DIR);
    for (const char* name : design_file_names()) {
      std::filesystem::copy_file(std::string(TELVANA_BIN_DIR) + "/" + name, m_dir / name);
    }
    m_cwd = std::make_unique<testing_support::ScopedCwd>(m_dir.path());
    recorded().clear();
  }
  void TearDown() override {
    SetMessageBoxHandler(nullptr);
    if (m_video) win::DestroyWindow(m_video);
    delete Application;
    Application = nullptr;
    marvex::Form7 = nullptr;
    marvex::panel_links() = marvex::PanelLinks{};
    m_cwd.reset();
  }

  static std::vector<const char*> design_file_names();

  // The recording video window, top of the stacking order.
  win::HWND make_video_window() {
    win::WNDCLASS wc{};
    wc.lpfnWndProc = recording_proc;
    wc.lpszClassName = "MARVEX";
    win::RegisterClass(&wc);
    m_video = win::CreateWindowEx(0, "MARVEX", "MARVEX", win::WS_POPUP, 0, 0, 320, 240, nullptr, nullptr, nullptr,
                                  nullptr);
    return m_video;
  }
  void destroy_video_window() {
    win::DestroyWindow(m_video);
    m_video = nullptr;
  }

  // Panel then frame, as the program creates them; the frame's creation
  // handler runs with the state the test set before.
  void create_forms() {
    Application->CreateForm(panel);
    Application->CreateForm(marvex::Form7);
    frame = marvex::Form7;
  }

  std::string file_path(const std::string& name) const { return m_dir / name; }
  static std::string out_path(const std::string& name) { return std::string(TELVANA_TEST_DIR) + "/" + name; }

  // A screen pixel as 0xRRGGBB.
  static std::uint32_t screen_rgb(int x, int y) {
    platform::Surface s = hl::screenshot();
    return s.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x)] &
           0xFFFFFF;
  }

  std::vector<std::string> boxes;
  StandInPanel* panel = nullptr;
  marvex::TForm7* frame = nullptr;
  win::HWND m_video = nullptr;
  testing_support::TempDir m_dir;
  std::unique_ptr<testing_support::ScopedCwd> m_cwd;
};

inline std::vector<const char*> FrameTest::design_file_names() {
  std::vector<const char*> names;
  for (const artwork::Design& d : artwork::kDesigns) {
    names.push_back(d.panel);
    for (const char* piece : d.pieces) names.push_back(piece);
  }
  return names;
}

}  // namespace frame_test
