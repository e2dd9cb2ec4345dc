// The video client started in-process on the headless display, with the
// recording driver: start() runs the real start-up, commands go to the
// real main window, close() ends the run as WM_CLOSE does and writes the
// geometry.
#pragma once

#include "app.h"
#include "driver_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace vexel_test {

class ProgramFixture : public DriverFixture {
public:
  void SetUp() override;
  void TearDown() override;

  // Runs the start-up with the given arguments (after the program's name);
  // true when the main window is open.
  bool start(const std::vector<std::string>& args, int show = win::SW_SHOWNORMAL);
  // Sends a window command the way the panel does; returns its answer.
  win::LRESULT command(win::WORD id, win::LPARAM value = 0);
  // WM_CLOSE, the rest of the message loop and the end of the run.
  void close();
  // The program's message loop until it ends by itself, then the end of the run.
  void runToEnd();

  // Answers the next modal dialog or message box once it is open: `inspect`
  // sees it (and may press its controls), then the button `button` ends it.
  // Answers queue up in order. answered() counts the dialogs met so far.
  void answerDialog(int button, std::function<void(win::HWND)> inspect = nullptr);
  int answered() const;
  // Runs `step` on the helper's next tick (every 5 ms of the display's
  // clock, also inside modal loops such as the move and size loop).
  void later(std::function<void()> step);

  win::HWND mainWindow() const { return vexel::g_windows.mainWindow; }
  win::RECT outerRect() const;
  win::SIZE videoSize() const;  // the video window's client size
  std::string channelDisplay() const;

  // The text of a dialog's control (or of the window itself for id -1).
  static std::string text(win::HWND dialog, int id = -1);
  // The texts of all of a window's children, one per line.
  static std::string childTexts(win::HWND window);

private:
  bool m_running = false;
};

}  // namespace vexel_test
