// The panel's and the frame's keys, typed as a user types them: the
// on-screen menu, mute and previous volume, the station keys, the snapshot,
// the TV-window size presets, the panel to the bottom centre, the quick
// channel, the dialogs and the teletext program; the characters the
// panel's controls never see; a keyboard layout that needs Shift for
// digits; and the video window gone.
#include "panel_fixture.h"

#include "backend/headless/headless_backend.h"
#include "commands.h"
#include "frame_links.h"
#include "keyboard.h"

#include <forms/trayicon.h>

namespace marvex_test {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kStations =
    "CurChannel=2\nStation1=One\nStation2=Two\nStation3=Three\nStation105=Cable Five\n"
    "PanelLeft=300\nPanelTop=600\nWidth=320\nHeight=240\nSpecialMode=1\n";

class Keys : public PanelTest {
 public:
  // The panel started on station Two with these values, shown, its frame
  // above it; the record starts empty. `more` goes first: where a key is
  // twice in the file, the first counts.
  void start_on(const std::string& values, const std::string& more = "") {
    write_ini("Run=./vexel\n" + more + kStations + values);
    start();
    show();
    window_after_ms = -1;  // later shell calls start no second video window
    commands.clear();
    boxes.clear();
    shell_calls.clear();
  }

  // Types `keys` into the active window one at a time ('\x1b' is Esc),
  // each followed by `after` (the state it leaves, for tables).
  void type(const std::string& keys, const std::function<void()>& after = {}) {
    for (char ch : keys) {
      if (ch == '\x1b')
        hl::key_press(win::VK_ESCAPE);
      else
        hl::type_text(std::string(1, ch));
      hl::advance(10);
      if (after) after();
    }
  }
  // A key with Ctrl held (or none).
  void press(win::UINT vk, bool ctrl = false) {
    if (ctrl) hl::key_down(win::VK_CONTROL);
    hl::key_press(vk);
    if (ctrl) hl::key_up(win::VK_CONTROL);
    hl::advance(10);
  }

  // What the frame's on-screen menu shows: the caption, or "" while hidden.
  static std::string caption() { return Form7->Label1->Visible() ? Form7->Label1->Caption() : ""; }
  // The level bar's width, or -1 while hidden.
  static int bar() { return Form7->Image10->Visible() ? Form7->Image10->Width() : -1; }

  static void focus_frame() {
    Form7->Show();
    hl::advance(10);
  }
  void destroy_video_window() { win::DestroyWindow(win::FindWindow("MARVEX", "MARVEX")); }

  // Runs `in_modal` once a modal loop is running (10 ms after the next
  // key), and says which of the panel's dialogs was modal then.
  std::string modal_during(const std::function<void()>& key, const std::function<void()>& in_modal = {}) {
    s_modal.clear();
    s_in_modal = in_modal;
    win::UINT_PTR timer = win::SetTimer(nullptr, 0, 10, look_at_modal);
    key();
    hl::advance(50);
    win::KillTimer(nullptr, timer);
    s_in_modal = nullptr;
    return s_modal;
  }
  static std::string s_modal;
  static std::function<void()> s_in_modal;
  static void CALLBACK look_at_modal(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
    win::KillTimer(nullptr, id);
    const std::pair<TCustomForm*, const char*> dialogs[] = {{Form3, "Form3"}, {Form4, "Form4"}, {Form5, "Form5"}};
    for (auto [form, name] : dialogs)
      if (form->modal()) {
        s_modal = name;
        if (s_in_modal) s_in_modal();
        if (form->modal()) form->Close();
      }
  }

  // Place in the stacking order, 0 the top (-1 when not there).
  static int z_place(win::HWND hwnd) {
    static std::vector<win::HWND> order;
    order.clear();
    win::EnumWindows([](win::HWND h, win::LPARAM) -> win::BOOL {
      order.push_back(h);
      return win::TRUE;
    }, 0);
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i] == hwnd) return static_cast<int>(i);
    return -1;
  }
};
std::string Keys::s_modal;
std::function<void()> Keys::s_in_modal;

// == The on-screen menu ===============================================================
TEST_F(Keys, TheOnScreenMenuFollowsTheKeys) {
  struct Case {
    const char* what;
    int volume, brightness;  // the station's values at start
    std::string keys;
    Strings captions;  // after each key; "" hidden
    std::vector<int> bars;  // after each key; -1 hidden
    int volume_after, brightness_after;
    bool muted;
    Commands sent;
  };
  const Case cases[] = {
      {"five 'c' after the first come back to Volume", 400, 100, "cccccc",
       {"Volume", "Brightness", "Contrast", "Color", "Time: OFF", "Volume"}, {40, 50, 0, 0, -1, 40}, 400, 100, false,
       Commands(6, {CMD_SET_VOLUME, 400})},
      {"Esc steps the item back", 400, 100, "cc\x1b" "c", {"Volume", "Brightness", "", "Brightness"}, {40, 50, -1, 50},
       400, 100, false, Commands(4, {CMD_SET_VOLUME, 400})},
      {"'z' and 'x' without 'c' only send the volume", 400, 100, "zx", {"", ""}, {-1, -1}, 400, 100, false,
       Commands(2, {CMD_SET_VOLUME, 400})},
      {"'z' and 'x' after Esc only send the volume", 400, 100, "c\x1bzx", {"Volume", "", "", ""}, {40, -1, -1, -1},
       400, 100, false, Commands(4, {CMD_SET_VOLUME, 400})},
      {"volume 5 and 'z' go to 0", 5, 100, "cz", {"Volume", "Volume"}, {0, 0}, 0, 100, false,
       {{CMD_SET_VOLUME, 5}, {CMD_SET_VOLUME, 0}, {CMD_SET_VOLUME, 0}}},
      {"volume 15 shows a bar of 2, 'z' one of 0 (0.5 to even)", 15, 100, "cz", {"Volume", "Volume"}, {2, 0}, 5, 100,
       false, {{CMD_SET_VOLUME, 15}, {CMD_SET_VOLUME, 5}, {CMD_SET_VOLUME, 5}}},
      {"volume 1000 and 'x' change nothing", 1000, 100, "cx", {"Volume", "Volume"}, {100, 100}, 1000, 100, false,
       Commands(2, {CMD_SET_VOLUME, 1000})},
      {"brightness 101 is a bar of 50, 'x' makes 103 and 52", 400, 101, "ccx", {"Volume", "Brightness", "Brightness"},
       {40, 50, 52}, 400, 103, false,
       {{CMD_SET_VOLUME, 400}, {CMD_SET_VOLUME, 400}, {CMD_SET_BRIGHTNESS, 103}, {CMD_SET_VOLUME, 400}}},
      {"brightness 1 and 'z' stop at 0", 400, 1, "ccz", {"Volume", "Brightness", "Brightness"}, {40, 0, 0}, 400, 0,
       false, {{CMD_SET_VOLUME, 400}, {CMD_SET_VOLUME, 400}, {CMD_SET_BRIGHTNESS, 0}, {CMD_SET_VOLUME, 400}}},
      {"'q' twice keeps the volume before the first for 'a'", 400, 100, "qqa", {"", "", ""}, {-1, -1, -1}, 400, 100,
       false,
       {{CMD_SET_VOLUME, 0}, {CMD_SET_VOLUME, 0}, {CMD_SET_VOLUME, 0}, {CMD_SET_VOLUME, 400}, {CMD_SET_VOLUME, 400}}},
      {"'q' mutes and shows the symbol", 400, 100, "q", {""}, {-1}, 0, 100, true,
       {{CMD_SET_VOLUME, 0}, {CMD_SET_VOLUME, 0}}},
      {"adjusting brightness leaves the volume 'a' restores", 400, 100, "ccxa",
       {"Volume", "Brightness", "Brightness", "Brightness"}, {40, 50, 51, 51}, 400, 102, false,
       {{CMD_SET_VOLUME, 400}, {CMD_SET_VOLUME, 400}, {CMD_SET_BRIGHTNESS, 102}, {CMD_SET_VOLUME, 400},
        {CMD_SET_VOLUME, 400}}},
      {"'x' on the volume is remembered for 'a'", 400, 100, "cxqa", {"Volume", "Volume", "Volume", "Volume"},
       {40, 41, 41, 41}, 410, 100, false,
       {{CMD_SET_VOLUME, 400}, {CMD_SET_VOLUME, 410}, {CMD_SET_VOLUME, 410}, {CMD_SET_VOLUME, 0}, {CMD_SET_VOLUME, 0},
        {CMD_SET_VOLUME, 410}, {CMD_SET_VOLUME, 410}}},
      {"upper-case letters only send the volume", 400, 100, "CZXQ", {"", "", "", ""}, {-1, -1, -1, -1}, 400, 100,
       false, Commands(4, {CMD_SET_VOLUME, 400})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    start_on("Volume2=" + std::to_string(c.volume) + "\nBrightness2=" + std::to_string(c.brightness) + "\n");
    Strings captions;
    std::vector<int> bars;
    type(c.keys, [&] {
      captions.push_back(caption());
      bars.push_back(bar());
    });
    EXPECT_EQ(captions, c.captions);
    EXPECT_EQ(bars, c.bars);
    EXPECT_EQ(Form1->RxSlider1->Value(), c.volume_after);
    EXPECT_EQ(Form1->RxSlider2->Value(), c.brightness_after);
    EXPECT_EQ(Form7->Image9->Visible(), c.muted);
    EXPECT_EQ(commands, c.sent);
    EXPECT_TRUE(boxes.empty());
    TearDown();
  }
}


TEST_F(Keys, TheTimeItemSwitchesTheClockOnlyWithZOrX) {
  start_on("Volume2=400\n");
  type("ccccc");
  EXPECT_EQ(caption(), "Time: OFF");
  EXPECT_EQ(bar(), -1);
  EXPECT_FALSE(Form7->Label2->Visible());
  type("x");
  EXPECT_EQ(caption(), "Time: ON");
  EXPECT_TRUE(Form7->Label2->Visible());
  EXPECT_TRUE(Form7->Timer1->Enabled());
  EXPECT_EQ(Form7->Label2->Caption(), "--:--");
  hl::advance(10000);
  EXPECT_NE(Form7->Label2->Caption(), "--:--") << "the clock ticks";
  // Esc closes the menu, the clock stays; 'c' shows Time again, still on.
  type("\x1b");
  EXPECT_EQ(caption(), "");
  EXPECT_TRUE(Form7->Label2->Visible());
  type("c");
  EXPECT_EQ(caption(), "Time: ON");
  type("z");
  EXPECT_EQ(caption(), "Time: OFF");
  EXPECT_FALSE(Form7->Label2->Visible());
  EXPECT_FALSE(Form7->Timer1->Enabled());
  EXPECT_EQ(commands, Commands(9, {CMD_SET_VOLUME, 400}));
}

// Outside preview no typed character reaches the focused control; in
// preview every one does, and nothing is sent. The frame's keys work the
// menu on the frame just as the panel's.
TEST_F(Keys, CharactersAreSwallowedOutsidePreviewAndPassInPreview) {
  start_on("Volume2=400\n");
  std::u32string reached;
  Form1->BmpComboBox1->SetFocus();
  Form1->BmpComboBox1->OnKeyPress = [&](TObject*, TKeyChar& key) { reached += key; };
  type("cZ5");
  EXPECT_EQ(reached, U"");
  EXPECT_EQ(caption(), "Volume");
  EXPECT_EQ(commands, Commands(3, {CMD_SET_VOLUME, 400}));

  panel_state().PreviewOn = true;
  commands.clear();
  type("\x1b" "cq");
  press(win::VK_ADD);
  press(win::VK_F4);
  EXPECT_EQ(reached, U"\x1b" "cq+");
  EXPECT_EQ(caption(), "Volume") << "the menu stays as it was";
  EXPECT_EQ(Form1->RxSlider1->Value(), 400);
  EXPECT_EQ(panel_state().TvWidth, 320);
  EXPECT_TRUE(commands.empty());
  panel_state().PreviewOn = false;

  focus_frame();
  type("\x1b" "cc");
  EXPECT_EQ(caption(), "Brightness");
  EXPECT_EQ(commands, Commands(3, {CMD_SET_VOLUME, 400}));
}

// == Key-down commands ==================================================================
TEST_F(Keys, F2ToF10ChooseLayoutAndPictureSize) {
  struct Case {
    win::UINT key;
    bool mini;
    int width, height;
    int frame_left;  // the panel at 300, 600; halves round to even
  };
  const Case cases[] = {
      {win::VK_F2, true, 160, 120, 294},   {win::VK_F3, true, 240, 180, 254},
      {win::VK_F4, false, 320, 240, 294},  {win::VK_F5, false, 400, 300, 254},
      {win::VK_F6, false, 440, 330, 234},  {win::VK_F7, false, 480, 360, 214},
      {win::VK_F8, false, 640, 480, 134},  {win::VK_F9, false, 720, 566, 94},
      {win::VK_F10, false, 312, 234, 298},
  };
  start_on("Volume2=400\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    commands.clear();
    press(c.key);
    EXPECT_EQ(panel_state().MiniLayout, c.mini);
    EXPECT_EQ(Form1->Width(), c.mini ? 167 : 327);
    EXPECT_EQ(panel_state().TvWidth, c.width);
    EXPECT_EQ(panel_state().TvHeight, c.height);
    EXPECT_EQ(commands, (Commands{{CMD_RESIZE, pack_pair(c.width, c.height)},
                                  {CMD_MOVE_ABOVE, pack_pair(300, 600)},
                                  {CMD_MOVE_ABOVE, pack_pair(299, 593)}}));
    EXPECT_EQ(Form7->Left(), c.frame_left);
    EXPECT_EQ(Form7->Top(), 600 - c.height - 21);
    EXPECT_EQ(Form7->Width(), c.width + 18);
    EXPECT_EQ(Form7->Height(), c.height + 21);
  }
  // The frame's keys choose no size.
  focus_frame();
  commands.clear();
  press(win::VK_F8);
  EXPECT_EQ(panel_state().TvWidth, 312);
  EXPECT_TRUE(commands.empty());
}

TEST_F(Keys, KeypadPlusAndMinusStepThroughTheStationsFromEitherWindow) {
  for (bool frame : {false, true}) {
    SCOPED_TRACE(frame ? "frame" : "panel");
    SetUp();
    start_on("Volume2=400\n");
    if (frame) focus_frame();
    const win::UINT keys[] = {win::VK_ADD, win::VK_ADD, win::VK_SUBTRACT, win::VK_SUBTRACT, win::VK_SUBTRACT};
    std::vector<int> items;
    Commands channels;
    for (win::UINT key : keys) {
      press(key);
      items.push_back(Form1->BmpComboBox1->ItemIndex());
    }
    for (const Command& c : commands)
      if (c.id == CMD_SET_CHANNEL) channels.push_back(c);
    EXPECT_EQ(items, (std::vector<int>{2, 2, 1, 0, 0}));
    EXPECT_EQ(channels, (Commands{{CMD_SET_CHANNEL, 3}, {CMD_SET_CHANNEL, 2}, {CMD_SET_CHANNEL, 1}}));
    EXPECT_EQ(panel_state().CurrentSlot, 1);
    TearDown();
  }
}

TEST_F(Keys, CtrlInsTakesASnapshotShowsTheViewerAndBringsTheWindowBack) {
  for (bool frame : {false, true}) {
    SCOPED_TRACE(frame ? "frame" : "panel");
    SetUp();
    start_on("Volume2=400\n");
    if (frame) focus_frame();
    // (Ins alone is the video desktop's shortcut, tested with that mode.)
    press(win::VK_INSERT, true);
    EXPECT_EQ(commands, (Commands{{CMD_SNAPSHOT, 0}}));
    EXPECT_TRUE(Form9->Visible());
    TCustomForm* window = frame ? static_cast<TCustomForm*>(Form7) : Form1;
    EXPECT_TRUE(window->Active());
    EXPECT_LT(z_place(window->Handle()), z_place(Form9->Handle()));
    // F1 shows the quick help, from either window.
    press(win::VK_F1);
    EXPECT_TRUE(Form2->Visible());
    TearDown();
  }
}

// 'w' raises the video window over another program's and brings the
// panel program forward; the frame's 'w' does nothing of that.
TEST_F(Keys, WBringsTheVideoWindowUpFromThePanelOnly) {
  start_on("Volume2=400\n");
  win::HWND video = win::FindWindow("MARVEX", "MARVEX");
  win::HWND other = make_impostor_window();
  win::ShowWindow(other, win::SW_SHOWNOACTIVATE);
  focus_frame();
  type("w");
  EXPECT_GT(z_place(video), z_place(other));
  Form1->Show();
  hl::advance(10);
  win::SetWindowPos(other, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  type("w");
  EXPECT_LT(z_place(video), z_place(other));
  EXPECT_TRUE(Form1->Active());
}

// The dialogs and the teletext program: 'p' from either window, 's' and
// 't' from the panel only. A teletext path of any length goes over whole.
TEST_F(Keys, DialogAndTeletextKeys) {
  const std::string ttx = "/opt/tele text/" + std::string(200, 't') + ";x";
  start_on("Volume2=400\n", "TTX=" + ttx + "\n");
  struct Case {
    char key;
    bool frame;
    const char* modal;  // the dialog shown, "" none
    bool teletext;
  };
  const Case cases[] = {
      {'p', false, "Form4", false}, {'p', true, "Form4", false}, {'s', false, "Form5", false},
      {'s', true, "", false},       {'t', false, "", true},      {'t', true, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + (c.frame ? " on the frame" : " on the panel"));
    if (c.frame)
      focus_frame();
    else
      show();
    shell_calls.clear();
    commands.clear();
    EXPECT_EQ(modal_during([&] { type(std::string(1, c.key)); }), c.modal);
    // The key's own command; what a dialog then sends is the dialog's.
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), (Command{CMD_SET_VOLUME, 400}));
    if (!*c.modal) {
      EXPECT_EQ(commands.size(), 1u);
    }
    ASSERT_EQ(shell_calls.size(), c.teletext ? 1u : 0u);
    if (c.teletext) {
      EXPECT_EQ(shell_calls[0].operation, "OPEN");
      EXPECT_EQ(shell_calls[0].file, ttx);
      EXPECT_EQ(shell_calls[0].parameters, "");
      EXPECT_EQ(shell_calls[0].directory, "");
      EXPECT_EQ(shell_calls[0].show, win::SW_SHOWNORMAL);
      EXPECT_EQ(shell_calls[0].owner, Form1->Handle());
    }
  }
}

// The quick channel dialog opens over the frame filled with the number in
// the band (5 for slot 105 of the cable band), or above the panel while
// the frame is hidden; after it the tray hint names the station it chose.
TEST_F(Keys, QuickChannelFromEitherWindowShowsTheNumberInTheBand) {
  struct Case {
    const char* what;
    char key;
    bool frame_window;
    int special_mode;  // 0: video desktop on, the frame hidden
    bool frame_based;  // placed by the frame, else by the panel
    int dy;
  };
  const Case cases[] = {
      {"',' on the panel", ',', false, 1, true, 10},
      {"'.' on the frame", '.', true, 1, true, 5},
      {"'.' on the panel with the frame hidden", '.', false, 0, false, -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    start_on("Station101=Cable One\n", "CurChannel=105\nSpecialMode=" + std::to_string(c.special_mode) + "\n");
    ASSERT_TRUE(panel_state().CableBand);
    ASSERT_EQ(Form7->Visible(), c.special_mode != 0);
    if (c.frame_window) focus_frame();
    Form1->RxTrayIcon1->SetHint("none yet");
    std::string field;
    int x = 0, y = 0;
    std::string modal = modal_during([&] { type(std::string(1, c.key)); },
                                     [&] {
                                       field = Form3->Edit1->Text();
                                       x = Form3->Left();
                                       y = Form3->Top();
                                       hl::type_text("1");
                                       hl::key_press(win::VK_RETURN);
                                       hl::advance(10);
                                     });
    EXPECT_EQ(modal, "Form3");
    EXPECT_EQ(field, "5");
    TCustomForm* base = c.frame_based ? static_cast<TCustomForm*>(Form7) : Form1;
    EXPECT_EQ(x, base->Left() + 10);
    EXPECT_EQ(y, base->Top() + c.dy);
    EXPECT_EQ(panel_state().CurrentSlot, 101);
    EXPECT_EQ(Form1->RxTrayIcon1->Hint(), "Telvana (Cable One)");
    EXPECT_EQ(Form1->ActiveControl(), Form1->RxSlider1);
    TearDown();
  }
}

// Without the video window every character says so (the menu still
// works), and each key-down command that needs it says so and sends
// nothing; sizes and places still change.
// Each key that needs the video window says it is missing, once for one
// loss of it: a second key for the same loss adds no second box.
TEST_F(Keys, WithoutTheVideoWindowEveryKeySaysNotFound) {
  start_on("Volume2=400\n");
  struct Case {
    const char* what;
    std::function<void()> key;
  };
  const Case cases[] = {
      {"'c'", [&] { type("c"); }},
      {"F4", [&] { press(win::VK_F4); }},
      {"Ctrl+Ins", [&] { press(win::VK_INSERT, true); }},
      {"Ctrl+C, whose character is sent the volume too", [&] { press('C', true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A window found again ends the earlier loss; then it goes.
    if (!win::FindWindow("MARVEX", "MARVEX")) make_video_window();
    ASSERT_TRUE(Form1->look_up_video());
    destroy_video_window();
    show();
    boxes.clear();
    commands.clear();
    c.key();
    EXPECT_EQ(box_texts(), Strings(1, kVideoNotFound));
    EXPECT_TRUE(commands.empty());
    boxes.clear();
    c.key();
    EXPECT_TRUE(box_texts().empty()) << "a second box for the same loss";
  }
  // The keys still do what needs no video window: 'c' twice shows the
  // second item, Ctrl+Ins the viewer, Ctrl+C moves the panel.
  EXPECT_EQ(caption(), "Brightness");
  EXPECT_TRUE(Form9->Visible());
  EXPECT_EQ(Form1->Top(), 768 - 100);
}

// == Displays of another kind ==============================================================
// A headless screen whose virtual desktop spans two monitors, and whose
// keyboard layout may need Shift for the digits (as the Czech one does).
class OtherDisplay : public platform::HeadlessBackend {
 public:
  OtherDisplay(win::RECT desktop, bool shifted_digits)
      : HeadlessBackend(1024, 768), m_desktop(desktop), m_shifted_digits(shifted_digits) {}
  platform::Screen screen() override { return {win::RECT{0, 0, 1024, 768}, m_desktop}; }
  win::SHORT vk_key_scan(char32_t ch) override {
    if (m_shifted_digits && ch >= '0' && ch <= '9') return static_cast<win::SHORT>(0x100 | ch);
    return HeadlessBackend::vk_key_scan(ch);
  }

 private:
  win::RECT m_desktop;
  bool m_shifted_digits;
};

class KeysOnOtherDisplay : public Keys {
 public:
  std::unique_ptr<platform::Backend> make_display() override {
    return std::make_unique<OtherDisplay>(desktop, shifted_digits);
  }
  win::RECT desktop{0, 0, 1024, 768};
  bool shifted_digits = false;
};

// Ctrl+C puts the panel at the bottom centre of the whole desktop, across
// both monitors; the video follows, the frame too while the video desktop
// is off. The frame's Ctrl+C does nothing.
TEST_F(KeysOnOtherDisplay, CtrlCMovesThePanelToTheBottomCentreOfTheWholeDesktop) {
  struct Case {
    const char* what;
    win::RECT desktop;
    int width;  // of the video: 160 gives the mini layout
    int special_mode;
    win::POINT panel;
  };
  const Case cases[] = {
      {"a second monitor right of the first", {0, 0, 2304, 1024}, 320, 1, {988, 924}},
      {"the same in the mini layout", {0, 0, 2304, 1024}, 160, 1, {1068, 924}},
      {"the video desktop on: the frame stays", {0, 0, 2304, 1024}, 320, 0, {988, 924}},
      {"a second monitor left of the first", {-1280, -200, 1024, 768}, 320, 1, {-292, 668}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desktop = c.desktop;
    SetUp();
    start_on("Volume2=400\n", "Width=" + std::to_string(c.width) + "\nHeight=" + std::to_string(c.width * 3 / 4) +
                                  "\nSpecialMode=" + std::to_string(c.special_mode) + "\n");
    const win::RECT frame_before{Form7->Left(), Form7->Top(), Form7->Width(), Form7->Height()};
    press('C', true);
    EXPECT_EQ(Form1->Left(), c.panel.x);
    EXPECT_EQ(Form1->Top(), c.panel.y);
    Commands want{{CMD_MOVE_ABOVE, pack_pair(c.panel.x, c.panel.y)}};
    if (c.special_mode != 0) want.push_back({CMD_MOVE_ABOVE, pack_pair(c.panel.x - 1, c.panel.y - 7)});
    want.push_back({CMD_SET_VOLUME, 400});  // for Ctrl+C's character
    EXPECT_EQ(commands, want);
    if (c.special_mode != 0) EXPECT_EQ(Form7->Top() + Form7->Height(), c.panel.y) << "the frame stands on the panel";
    else EXPECT_EQ(Form7->Top(), frame_before.top);
    focus_frame();
    commands.clear();
    press('C', true);
    EXPECT_EQ(Form1->Left(), c.panel.x);
    EXPECT_EQ(commands, (Commands{{CMD_SET_VOLUME, 400}}));
    TearDown();
  }
}

// Ctrl and a character match through the layout's own answer, the shift
// state it needs included: where a digit needs Shift, Ctrl+digit is no
// match; letters are, with Ctrl alone.
TEST_F(KeysOnOtherDisplay, CtrlCharactersFollowTheKeyboardLayout) {
  for (bool shifted : {false, true}) {
    SCOPED_TRACE(shifted ? "digits need Shift" : "digits unshifted");
    shifted_digits = shifted;
    SetUp();
    EXPECT_EQ(ctrl_char_key('1', {ssCtrl}, '1'), !shifted);
    EXPECT_EQ(ctrl_char_key('0', {ssCtrl}, '0'), !shifted);
    EXPECT_FALSE(ctrl_char_key('1', {ssCtrl, ssShift}, '1'));
    EXPECT_TRUE(ctrl_char_key('C', {ssCtrl}, 'c'));
    EXPECT_FALSE(ctrl_char_key('C', {ssCtrl, ssShift}, 'c'));
    EXPECT_FALSE(ctrl_char_key('C', {ssCtrl, ssAlt}, 'c'));
    EXPECT_FALSE(ctrl_char_key('C', {ssCtrl, ssLeft}, 'c'));
    EXPECT_FALSE(ctrl_char_key('C', {}, 'c'));
    EXPECT_FALSE(ctrl_char_key('D', {ssCtrl}, 'c'));
    TearDown();
  }
}

}  // namespace
}  // namespace marvex_test
