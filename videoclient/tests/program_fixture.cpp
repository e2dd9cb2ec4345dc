// The in-process video client of the tests (see program_fixture.h).
#include "program_fixture.h"

#include "user/headless/headless.h"
#include "ids.h"

#include <gtest/gtest.h>

#include <win/dialogs.h>
#include <win/user.h>

#include <deque>
#include <utility>

namespace vexel_test {

namespace {

// One expected dialog: the id of the button to press and an optional check that runs while the
// dialog is still open.
struct Answer {
  int button;
  std::function<void(win::HWND)> inspect;
};

// Kept at file scope because the helper's window procedure has no fixture to reach them through.
// Answers are used in the order queued, one for each dialog.
std::deque<Answer> g_answers;
std::deque<std::function<void()>> g_steps;
int g_answered = 0;
win::HWND g_helper = nullptr;

int g_waited = 0;  // helper ticks spent waiting for the next dialog

// Passed through EnumWindows as its LPARAM: the filter goes in and the window found comes out.
struct Search {
  bool visibleOnly;
  win::HWND found = nullptr;
};

// #32770 is the window class of standard dialogs. Returning FALSE ends the enumeration at the
// first match; found stays null when there is none.
win::HWND findDialog(bool visibleOnly) {
  Search search{visibleOnly};
  win::EnumWindows(
      [](win::HWND hwnd, win::LPARAM out) -> win::BOOL {
        auto* s = reinterpret_cast<Search*>(out);
        char name[16] = {};
        win::GetClassName(hwnd, name, sizeof name);
        if (std::string(name) == "#32770" && (!s->visibleOnly || win::IsWindowVisible(hwnd))) {
          s->found = hwnd;
          return win::FALSE;
        }
        return win::TRUE;
      },
      reinterpret_cast<win::LPARAM>(&search));
  return search.found;
}

// The dialog to answer now: the visible one; after two seconds of the
// display's clock also a hidden one, as a failure (a user could never
// answer it, and the program would wait for ever).
win::HWND openDialog() {
  if (win::HWND dialog = findDialog(true)) return dialog;
  // 400 ticks of the 5 ms timer make the two seconds.
  if (++g_waited < 400) return nullptr;
  win::HWND hidden = findDialog(false);
  if (hidden) ADD_FAILURE() << "a modal dialog is open but not visible: \"" << ProgramFixture::text(hidden) << "\"";
  return hidden;
}

// The helper's timer looks for an open dialog every few milliseconds of
// the display's clock, which modal loops move on while they wait.
win::LRESULT helperProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  // Steps come before answers, one for each tick. The step is taken off the queue before it runs,
  // because it may open a modal dialog whose loop calls this procedure again.
  if (msg == win::WM_TIMER && !g_steps.empty()) {
    std::function<void()> step = std::move(g_steps.front());
    g_steps.pop_front();
    step();
    return 0;
  }
  if (msg == win::WM_TIMER && g_answers.empty()) {
    // A dialog nobody expected would wait for ever: fail and close it.
    if (win::HWND dialog = findDialog(true); dialog && ++g_waited >= 400) {
      ADD_FAILURE() << "an unexpected dialog opened: \"" << ProgramFixture::text(dialog) << "\" "
                    << ProgramFixture::childTexts(dialog);
      // Starting the count again gives the next unexpected dialog its own full wait.
      g_waited = 0;
      win::EndDialog(dialog, 2);
    }
    return 0;
  }
  if (msg == win::WM_TIMER && !g_answers.empty()) {
    if (win::HWND dialog = openDialog()) {
      g_waited = 0;
      // Removed from the queue before use: the check or the button press can run a nested message
      // loop, and a further tick must then see the next answer and not this one.
      Answer answer = std::move(g_answers.front());
      g_answers.pop_front();
      ++g_answered;
      if (answer.inspect) answer.inspect(dialog);
      // The same message a click sends: the button's id in the low word, notification code 0 in
      // the high word and the button's handle as lParam.
      win::SendMessage(dialog, win::WM_COMMAND, win::MAKEWPARAM(static_cast<win::WORD>(answer.button), 0),
                       reinterpret_cast<win::LPARAM>(win::GetDlgItem(dialog, answer.button)));
    }
    return 0;
  }
  return win::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void ProgramFixture::SetUp() {
  DriverFixture::SetUp();
  platform::use_headless_display(800, 600);
  // These globals outlive a test, so leftovers of the one before are dropped here.
  g_answers.clear();
  g_steps.clear();
  g_answered = 0;
  g_waited = 0;
  win::WNDCLASS wc;
  wc.lpfnWndProc = helperProc;
  wc.lpszClassName = "VexelTestHelper";
  win::RegisterClass(&wc);
  // Created without the visible style; the window exists only to receive the timer.
  g_helper = win::CreateWindowEx(0, "VexelTestHelper", "", win::WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                 nullptr);
  win::SetTimer(g_helper, 1, 5, nullptr);
}

// The program is closed while the helper still runs, so dialogs that open during closing can be
// answered. Only then does an unused answer count as a failure.
void ProgramFixture::TearDown() {
  if (m_running) close();
  EXPECT_TRUE(g_answers.empty()) << g_answers.size() << " expected dialogs never opened";
  g_answers.clear();
  g_steps.clear();
  if (g_helper) win::DestroyWindow(g_helper);
  g_helper = nullptr;
  DriverFixture::TearDown();
}

// Has to be called before the action that opens the dialog, since a modal dialog does not return
// to the test until it is answered.
void ProgramFixture::answerDialog(int button, std::function<void(win::HWND)> inspect) {
  g_answers.push_back({button, std::move(inspect)});
}

int ProgramFixture::answered() const { return g_answered; }

// The step runs from the helper's timer, so it needs a message loop, the program's or a dialog's,
// to be running.
void ProgramFixture::later(std::function<void()> step) { g_steps.push_back(std::move(step)); }

std::string ProgramFixture::childTexts(win::HWND window) {
  std::string texts;
  win::EnumChildWindows(
      window,
      [](win::HWND child, win::LPARAM out) -> win::BOOL {
        *reinterpret_cast<std::string*>(out) += text(child) + "\n";
        return win::TRUE;
      },
      reinterpret_cast<win::LPARAM>(&texts));
  return texts;
}

// A negative id reads the window's own text instead of a control's. Text beyond 255 characters is
// cut.
std::string ProgramFixture::text(win::HWND dialog, int id) {
  char buffer[256] = {};
  win::GetWindowText(id < 0 ? dialog : win::GetDlgItem(dialog, id), buffer, sizeof buffer);
  return buffer;
}

bool ProgramFixture::start(const std::vector<std::string>& args, int show) {
  std::vector<std::string> words{"vexel"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken only after the list is complete, since adding words could move the
  // strings. The closing null follows the convention for argv and is not counted in argc.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  m_running = vexel::startVexel(static_cast<int>(words.size()), argv.data(), show);
  return m_running;
}

// The id fills the low word of wParam and leaves the high word 0. SendMessage returns once the
// window has handled the command, so results can be checked at once.
win::LRESULT ProgramFixture::command(win::WORD id, win::LPARAM value) {
  return win::SendMessage(mainWindow(), win::WM_COMMAND, id, value);
}

// The same order as runVexel: the loop has to drain up to the quit message before finishVexel
// releases the driver. Clearing m_running keeps TearDown from closing a second time.
void ProgramFixture::close() {
  if (mainWindow() && win::IsWindow(mainWindow())) win::SendMessage(mainWindow(), win::WM_CLOSE, 0, 0);
  vexel::runMessageLoop();
  vexel::finishVexel();
  m_running = false;
}

// For tests in which a queued step or an answer ends the program; unlike close, it sends no
// WM_CLOSE.
void ProgramFixture::runToEnd() {
  vexel::runMessageLoop();
  vexel::finishVexel();
  m_running = false;
}

win::RECT ProgramFixture::outerRect() const {
  win::RECT r;
  win::GetWindowRect(mainWindow(), &r);
  return r;
}

// The client area of the video window, so the frame, caption and ribbon of the main window are not
// part of it.
win::SIZE ProgramFixture::videoSize() const {
  win::RECT r{};
  win::GetClientRect(vexel::g_windows.videoWindow, &r);
  return {r.right - r.left, r.bottom - r.top};
}

std::string ProgramFixture::channelDisplay() const {
  char text[32] = {};
  win::GetDlgItemText(vexel::g_windows.ribbon, vexel::IDC_CHANNEL_DISPLAY, text, sizeof text);
  return text;
}

}  // namespace vexel_test
