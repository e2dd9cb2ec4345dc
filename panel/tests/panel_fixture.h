// The panel program in-process on the headless display, for tests: a
// working folder with a MARVEX.INI of the test's making, a recording video
// window (caption and class "MARVEX") in place of the video client, a
// recording shell, recorded message boxes and a log of every settings
// access. start() runs the program entry's steps as the program does.
#pragma once

#include "frame_form.h"
#include "clipboard_form.h"
#include "other_forms.h"
#include "panel_form.h"
#include "panel_state.h"
#include "quick_channel_form.h"

#include "backend/backend.h"
#include "user/headless/headless.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace marvex_test {

using namespace marvex;
namespace hl = platform::headless;

// One WM_COMMAND the video window got: command and value.
struct Command {
  win::WORD id;
  win::LONG value;
  bool operator==(const Command&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Command& c);
using Commands = std::vector<Command>;

struct ShellCall {
  std::string operation, file, parameters, directory;
  int show;
  win::HWND owner;
};

class PanelTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;
  // The display the test runs on: a 1024 x 768 headless screen unless a
  // test needs another (several monitors, another keyboard layout, X).
  virtual std::unique_ptr<platform::Backend> make_display();

  // Lines of the [TV] section of the MARVEX.INI the panel starts with.
  void write_ini(const std::string& tv_lines);
  std::string ini_text() const;
  // A key of [TV] as the file holds it now ("" when missing).
  std::string ini_value(const std::string& key) const;

  // The video window: made at once, or when the shell starts the client.
  win::HWND make_video_window();
  // A window of another class whose caption holds "MARVEX".
  win::HWND make_impostor_window();
  // The shell opens the video window after this many ms (-1: never).
  int window_after_ms = 0;
  // What the shell answers (above 32: started).
  int shell_result = 42;
  bool program_ended = false;

  // Runs the program entry: the nine forms, the panel's FormCreate first.
  void start();
  // FormShow, as the message loop's first showing of the panel does.
  void show();
  // The usual start: MARVEX.INI with "Run=./vexel" and `tv_lines`, the
  // program entry, the first showing, and the commands sent so far cleared.
  void start_shown(const std::string& tv_lines);
  // The panel's Close, as the Exit button.
  void close_panel();

  // Picks a station list item as the user does.
  void pick(int index);
  // The quick channel dialog, shown modally; `typed` goes into its field
  // and the button is pressed; true when the dialog closed.
  bool quick_channel(const std::string& typed);
  // The same with `in_dialog` run once the dialog is open; a dialog still
  // open after 500 ms is closed, and focus_in_edit_at_end says whether the
  // entry field had the focus then.
  bool run_quick_channel(std::function<void()> in_dialog);
  bool focus_in_edit_at_end = false;
  // Runs `open`, which shows `form` modally, and `in_dialog` once it is
  // open; a dialog still open after a second is closed. False when it had
  // to be closed so.
  static bool run_modal(forms::TCustomForm* form, const std::function<void()>& open,
                        std::function<void()> in_dialog);

  // A left click at the client point (x, y) of `control`, as the user does.
  static void click(forms::TControl* control, int x, int y);
  // A click in the middle of `button`.
  static void press(forms::TButton* button) { click(button, button->Width() / 2, button->Height() / 2); }

  std::vector<std::string> list_items() const;
  static std::string slot_name(int slot) { return panel_state().Stations.slot(slot).name; }

  // What the video window got since the last clear.
  Commands commands;
  // Runs after the video window recorded a command (a test's stand-in for
  // what the video client does with it).
  std::function<void(win::WORD id, win::LONG value)> on_command;
  // What it had got when the panel form was made (its start-up alone).
  Commands startup_commands;
  int closes = 0;
  // Settings file values seen when the video window got WM_CLOSE.
  std::string cur_channel_at_close;
  std::vector<ShellCall> shell_calls;
  std::vector<forms::TMessageBoxRequest> boxes;
  std::vector<std::string> box_texts() const;
  // "read TV/Station1", "write TV/CurChannel=105" ...
  std::vector<std::string> settings_log;
  std::vector<std::string> writes() const;

  std::string folder;

  // Called by the recording video window.
  void record_command(win::WORD id, win::LONG value);
  void record_close();

 private:
  std::string m_old_dir;
};

}  // namespace marvex_test
