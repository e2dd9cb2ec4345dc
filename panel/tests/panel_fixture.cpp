// The in-process panel of the tests (see panel_fixture.h).
#include "panel_fixture.h"

#include "entry.h"
#include "frame_links.h"
#include "program.h"
#include "settings.h"

#include <win/profile.h>
#include <win/user.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace marvex_test {

namespace {

PanelTest* g_test = nullptr;

// Forwards to the real settings file and logs every access.
class LoggedSettings : public Settings {
 public:
  // Owns the inner settings but only borrows the log, which must outlive this object.
  LoggedSettings(std::unique_ptr<Settings> inner, std::vector<std::string>* log)
      : m_inner(std::move(inner)), m_log(log) {}
  std::string read_string(std::string_view section, std::string_view key, std::string_view def) override {
    m_log->push_back("read " + name(section, key));
    return m_inner->read_string(section, key, def);
  }
  std::int32_t read_integer(std::string_view section, std::string_view key, std::int32_t def) override {
    m_log->push_back("read " + name(section, key));
    return m_inner->read_integer(section, key, def);
  }
  void write_string(std::string_view section, std::string_view key, std::string_view value) override {
    // A write is logged after it has been passed on, a read before, so a write entry means the
    // inner call has returned.
    m_inner->write_string(section, key, value);
    m_log->push_back("write " + name(section, key) + "=" + std::string(value));
  }
  void write_integer(std::string_view section, std::string_view key, std::int32_t value) override {
    m_inner->write_integer(section, key, value);
    m_log->push_back("write " + name(section, key) + "=" + std::to_string(value));
  }

 private:
  static std::string name(std::string_view s, std::string_view k) { return std::string(s) + "/" + std::string(k); }
  std::unique_ptr<Settings> m_inner;
  std::vector<std::string>* m_log;
};

win::LRESULT CALLBACK video_proc(win::HWND hwnd, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
  if (g_test && msg == win::WM_COMMAND) {
    // The whole lp is one signed 32-bit value, so a packed pair arrives as a single number: -4 and
    // -5 come as -4 * 65536 - 5 = -262149.
    g_test->record_command(win::LOWORD(wp), static_cast<win::LONG>(lp));
    return 0;
  }
  if (g_test && msg == win::WM_CLOSE) {
    // Recorded before the window goes, because record_close reads CurChannel from the file at this
    // moment and so shows what was saved by then.
    g_test->record_close();
    win::DestroyWindow(hwnd);
    return 0;
  }
  return win::DefWindowProc(hwnd, msg, wp, lp);
}

void CALLBACK open_video_window(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  // Timers repeat, so this one is stopped first; otherwise each period would open another video
  // window.
  win::KillTimer(nullptr, id);
  if (g_test) g_test->make_video_window();
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Command& c) { return os << "{" << c.id << ", " << c.value << "}"; }

void PanelTest::SetUp() {
  g_test = this;
  // A test may run SetUp again for a second case: every record starts empty.
  commands.clear();
  on_command = nullptr;
  startup_commands.clear();
  closes = 0;
  cur_channel_at_close.clear();
  shell_calls.clear();
  boxes.clear();
  settings_log.clear();
  window_after_ms = 0;
  shell_result = 42;
  program_ended = false;
  // The application goes before its display is replaced, and the new one is made only once the new
  // display is in use.
  delete forms::Application;
  platform::use_backend(make_display());
  forms::Application = new forms::TApplication;
  forms::SetMessageBoxHandler([this](const forms::TMessageBoxRequest& r) {
    boxes.push_back(r);
    return forms::box::kIdOk;
  });
  panel_state() = PanelState{};

  char buffer[4096];
  m_old_dir = getcwd(buffer, sizeof buffer) ? buffer : ".";
  std::string templ = std::string(TELVANA_TEST_DIR) + "/panel-XXXXXX";
  // mkdtemp overwrites the six X's in place, so the folder's name is taken from the buffer only
  // afterwards.
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  folder = templ;
  // The design files and MARVEX.INI are found by relative path, so this must come before any form
  // is made or any settings are opened.
  ASSERT_EQ(chdir(folder.c_str()), 0);

  // The design files the frame loads from the working folder.
  for (const auto& entry : std::filesystem::directory_iterator(TELVANA_BIN_DIR)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".bmp" && name != "Pink.bmp")
      std::filesystem::copy_file(entry.path(), folder + "/" + name);
  }
  set_program_pictures_dir(TELVANA_BIN_DIR);

  ProgramHooks& hooks = program_hooks();
  hooks.shell_execute = [this](win::HWND owner, const char* op, const char* file, const char* params, const char* dir,
                               int show) {
    // Null arguments are recorded as empty text, since a std::string must not be built from a null
    // pointer.
    shell_calls.push_back({op ? op : "", file ? file : "", params ? params : "", dir ? dir : "", show, owner});
    // With a delay of 0 the window exists before the shell call returns. A positive delay leaves
    // it to a timer, and -1 matches neither branch, so no window appears.
    if (shell_result > 32 && window_after_ms == 0) make_video_window();
    if (shell_result > 32 && window_after_ms > 0)
      win::SetTimer(nullptr, 0, static_cast<win::UINT>(window_after_ms), open_video_window);
    return reinterpret_cast<win::HINSTANCE>(static_cast<win::INT_PTR>(shell_result));
  };
  hooks.launched_program_ended = [this] { return program_ended; };
  hooks.may_attach = [](win::HWND, const std::string&) { return true; };  // the recording window stands for the client
  hooks.open_settings = [this] { return std::make_unique<LoggedSettings>(open_ini_settings(), &settings_log); };

  win::WNDCLASS wc;
  wc.lpfnWndProc = video_proc;
  wc.lpszClassName = "MARVEX";
  win::RegisterClass(&wc);
  wc.lpfnWndProc = win::DefWindowProc;
  wc.lpszClassName = "Editor";
  win::RegisterClass(&wc);
}

std::unique_ptr<platform::Backend> PanelTest::make_display() { return platform::make_headless_backend(1024, 768); }

void PanelTest::TearDown() {
  // The handler and the hooks below that hold this test's address are dropped, so that none is
  // called after the test object is gone.
  forms::SetMessageBoxHandler(nullptr);
  delete forms::Application;
  forms::Application = nullptr;
  Form1 = nullptr;
  Form2 = nullptr;
  Form3 = nullptr;
  Form4 = nullptr;
  Form5 = nullptr;
  Form6 = nullptr;
  Form7 = nullptr;
  Form8 = nullptr;
  Form9 = nullptr;
  program_hooks().shell_execute = nullptr;
  program_hooks().launched_program_ended = nullptr;
  program_hooks().open_settings = [] { return open_ini_settings(); };
  // The working folder is left before it is removed. A failure is reported without stopping, so
  // the rest of the cleanup still runs.
  if (chdir(m_old_dir.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << m_old_dir;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  g_test = nullptr;
}

// Replaces the whole file. The stream is a temporary and closes at the end of the statement, so
// the text is on disk on return.
void PanelTest::write_ini(const std::string& tv_lines) {
  std::ofstream(folder + "/MARVEX.INI") << "[TV]\n" << tv_lines;
}

std::string PanelTest::ini_text() const {
  std::ifstream in(folder + "/MARVEX.INI");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string PanelTest::ini_value(const std::string& key) const {
  char value[256] = {};
  win::GetPrivateProfileStringA("TV", key.c_str(), "", value, sizeof value, ".\\MARVEX.INI");
  return value;
}

win::HWND PanelTest::make_video_window() {
  return win::CreateWindowEx(0, "MARVEX", "MARVEX", win::WS_POPUP, 0, 0, 320, 264, nullptr, nullptr, nullptr,
                             nullptr);
}

win::HWND PanelTest::make_impostor_window() {
  win::HWND h = win::CreateWindowEx(0, "Editor", "MARVEX.INI - Editor", win::WS_POPUP, 0, 0, 200, 100, nullptr,
                                    nullptr, nullptr, nullptr);
  // Raised to the top without being activated, so it stands ahead of the video window in the
  // z-order.
  win::SetWindowPos(h, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  return h;
}

void PanelTest::record_command(win::WORD id, win::LONG value) {
  commands.push_back({id, value});
  // Runs after the command is stored, so the callback already finds it as the last entry of
  // commands.
  if (on_command) on_command(id, value);
}

void PanelTest::record_close() {
  ++closes;
  cur_channel_at_close = ini_value("CurChannel");
}

void PanelTest::start() {
  // The callback takes a copy, so commands still holds the start-up entries until a test clears
  // it.
  create_forms([this] { startup_commands = commands; });
}

void PanelTest::show() {
  Form1->Show();
  hl::advance(50);
}

void PanelTest::start_shown(const std::string& tv_lines) {
  write_ini("Run=./vexel\n" + tv_lines);
  start();
  show();
  commands.clear();
}

void PanelTest::close_panel() { Form1->Close(); }

void PanelTest::pick(int index) {
  Form1->BmpComboBox1->SetItemIndex(index);
  Form1->BmpComboBox1Change(Form1->BmpComboBox1);
}

namespace {
// Timer procedures are plain functions and can capture nothing, so the action and the result
// pointer are handed over in these globals.
std::function<void()> g_in_dialog;
bool* g_focus_in_edit = nullptr;
void CALLBACK act_in_dialog(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  // Stopped before the action runs: if the action handles messages itself, a second tick would
  // start it again.
  win::KillTimer(nullptr, id);
  if (g_in_dialog) g_in_dialog();
}
void CALLBACK give_up_dialog(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  win::KillTimer(nullptr, id);
  if (!Form3->modal()) return;
  // The focus is read before Close, while the dialog still has it to show.
  if (g_focus_in_edit) *g_focus_in_edit = win::GetFocus() == Form3->Edit1->Handle();
  Form3->Close();
}
}  // namespace

bool PanelTest::run_quick_channel(std::function<void()> in_dialog) {
  g_in_dialog = std::move(in_dialog);
  g_focus_in_edit = &focus_in_edit_at_end;
  focus_in_edit_at_end = false;
  win::UINT_PTR acting = win::SetTimer(nullptr, 0, 10, act_in_dialog);
  win::UINT_PTR giving_up = win::SetTimer(nullptr, 0, 500, give_up_dialog);
  // Blocks until the dialog closes. If the typed text does not close it, the 500 ms timer does,
  // and the result counts as true only for mrOk.
  bool closed = Form3->ShowModal() == forms::mrOk;
  win::KillTimer(nullptr, acting);
  win::KillTimer(nullptr, giving_up);
  // The action may refer to the caller's locals, so it is not kept past this call.
  g_in_dialog = nullptr;
  g_focus_in_edit = nullptr;
  return closed;
}

namespace {
forms::TCustomForm* g_modal_form = nullptr;
bool g_modal_gave_up = false;
void CALLBACK give_up_modal(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  win::KillTimer(nullptr, id);
  // Still modal after 1000 ms means the action did not close the form; run_modal then returns
  // false.
  g_modal_gave_up = g_modal_form->modal();
  if (g_modal_gave_up) g_modal_form->Close();
}
}  // namespace

bool PanelTest::run_modal(forms::TCustomForm* form, const std::function<void()>& open,
                          std::function<void()> in_dialog) {
  g_modal_form = form;
  g_modal_gave_up = false;
  g_in_dialog = std::move(in_dialog);
  win::SetTimer(nullptr, 0, 20, act_in_dialog);
  win::UINT_PTR safety = win::SetTimer(nullptr, 0, 1000, give_up_modal);
  open();
  win::KillTimer(nullptr, safety);
  g_in_dialog = nullptr;
  return !g_modal_gave_up;
}

void PanelTest::click(forms::TControl* control, int x, int y) {
  // The simulated mouse works in screen coordinates, so the client point is converted first.
  forms::TPoint p = control->ClientToScreen(forms::Point(x, y));
  hl::click(p.X, p.Y);
  hl::advance(10);
}

bool PanelTest::quick_channel(const std::string& typed) {
  return run_quick_channel([typed] {
    hl::type_text(typed);
    hl::key_press(win::VK_RETURN);
  });
}

std::vector<std::string> PanelTest::list_items() const {
  std::vector<std::string> items;
  for (int i = 0; i < Form1->BmpComboBox1->Items()->Count(); ++i)
    items.push_back(Form1->BmpComboBox1->Items()->Strings(i));
  return items;
}

std::vector<std::string> PanelTest::box_texts() const {
  std::vector<std::string> texts;
  for (const auto& b : boxes) texts.push_back(b.text);
  return texts;
}

std::vector<std::string> PanelTest::writes() const {
  std::vector<std::string> out;
  for (const auto& l : settings_log)
    if (l.rfind("write ", 0) == 0) out.push_back(l);
  return out;
}

}  // namespace marvex_test
