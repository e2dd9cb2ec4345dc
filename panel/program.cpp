// The real surroundings of the panel program.
#include "program.h"

#include "frame_links.h"
#include "find_window.h"
#include "video_wait.h"

#include <forms/ini_file.h>

#include <win/shell.h>

namespace marvex {

namespace {

// Wraps the form library's ini file in the Settings interface and supplies the real functions
// behind program_hooks(). Three of the hooks share one static process handle: shell_execute stores
// it, and the two questions about the launched program read it. The hooks object is built once and
// handed out by reference, so a hook replaced by one caller is replaced for later callers too.
class IniSettings : public Settings {
 public:
  explicit IniSettings(const std::string& file_name) : m_file(file_name) {}
  std::string read_string(std::string_view section, std::string_view key, std::string_view def) override {
    return m_file.ReadString(section, key, def);
  }
  std::int32_t read_integer(std::string_view section, std::string_view key, std::int32_t def) override {
    return m_file.ReadInteger(section, key, def);
  }
  void write_string(std::string_view section, std::string_view key, std::string_view value) override {
    m_file.WriteString(section, key, value);
  }
  void write_integer(std::string_view section, std::string_view key, std::int32_t value) override {
    m_file.WriteInteger(section, key, value);
  }

 private:
  forms::TIniFile m_file;
};

}  // namespace

std::unique_ptr<Settings> open_ini_settings(const std::string& file_name) {
  return std::make_unique<IniSettings>(file_name);
}

ProgramHooks& program_hooks() {
  static ProgramHooks hooks = [] {
    ProgramHooks h;
    // The last started program's process handle, for the two questions
    // below (asked right after the video client is started).
    static win::HANDLE last = nullptr;
    h.shell_execute = [](win::HWND owner, const char* operation, const char* file, const char* parameters,
                         const char* directory, int show) {
      win::SHELLEXECUTEINFO info;
      // Asks the shell to hand back the process handle. Without this flag hProcess stays null and
      // the two questions below have nothing to ask about.
      info.fMask = win::SEE_MASK_NOCLOSEPROCESS;
      info.hwnd = owner;
      info.lpVerb = operation;
      info.lpFile = file;
      info.lpParameters = parameters;
      info.lpDirectory = directory;
      info.nShow = show;
      win::ShellExecuteEx(&info);
      if (info.hProcess) {
        // The caller owns the handle, so the old one is closed as the new one takes its place; at
        // most one is held open.
        if (last) win::CloseHandle(last);
        last = info.hProcess;
      }
      return info.hInstApp;
    };
    // A timeout of 0 only polls and returns at once. Before the first start the handle is null and
    // the answer is false.
    h.launched_program_ended = [] { return last && win::WaitForSingleObject(last, 0) == win::WAIT_OBJECT_0; };
    h.launched_process_id = [] { return last ? win::GetProcessId(last) : 0; };
    h.may_attach = [](win::HWND window, const std::string& run) {
      // Stays 0 if the window is already gone, so process_runs gets a defined value.
      win::DWORD pid = 0;
      win::GetWindowThreadProcessId(window, &pid);
      return process_runs(pid, run);
    };
    h.open_settings = [] { return open_ini_settings(); };
    return h;
  }();
  return hooks;
}

// No separator is added here, so the folder must end with its own.
std::string picture_path(const std::string& name) { return program_pictures_dir() + name; }

}  // namespace marvex
