// The shared set-up of the video-client tests (see driver_fixture.h).
#include "driver_fixture.h"

#include "client_state.h"
#include "driver.h"
#include "system/internal.h"

#include <win/modules.h>
#include <win/profile.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vexel_test {

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder and places a driver library there for the client to load. SetUp
// creates the folder, makes it current and clears the client's binding; installDriver then loads a
// recorder, resets its state and links it under the name the chosen binding looks for. The test
// and the client share that state, which lives inside the module. TearDown undoes this in reverse:
// the client's library goes first, then the test's own hold, then the folder.
const char* moduleFile(Recorder recorder) {
  switch (recorder) {
    case Recorder::Complete: return "recorder.so";
    case Recorder::NoInit: return "recorder_noinit.so";
    case Recorder::NoEntries: return "recorder_noentries.so";
  }
  return "";
}

}  // namespace

void DriverFixture::SetUp() {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/vexel-test-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  m_folder = pattern;
  m_previous = fs::current_path().string();
  fs::current_path(m_folder);
  fs::create_directory(m_folder + "/config");
  ::setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
  // The binding is a global that outlives a test, so a test must not start with the previous
  // one's.
  vexel::g_driver = vexel::DriverBinding{};
}

void DriverFixture::TearDown() {
  vexel::unloadDriver();
  // Null when a test never called installDriver, or used only the real driver.
  if (m_module) win::FreeLibrary(m_module);
  m_module = nullptr;
  // The process leaves the folder before it is deleted; otherwise its current folder would be
  // gone.
  fs::current_path(m_previous);
  std::error_code ignored;
  // With an error code the removal does not throw, so a failed clean-up does not fail the test.
  fs::remove_all(m_folder, ignored);
}

recording_driver::State& DriverFixture::installDriver(Binding binding, Recorder recorder, bool writeDriver32) {
  const std::string module = std::string(TELVANA_TEST_DIR) + "/vexel/" + moduleFile(recorder);
  // The test keeps its own use of the module, so that its records outlive
  // the client's FreeLibrary.
  m_module = win::LoadLibrary(module.c_str());
  EXPECT_NE(m_module, nullptr) << module;
  auto state = reinterpret_cast<recording_driver::StateProc>(win::GetProcAddress(m_module, recording_driver::kStateExport));
  m_state = state();
  *m_state = recording_driver::State{};

  if (binding == Binding::Win95) {
    // A link and not a copy: both paths lead to one file, so the client's calls land in the state
    // the test holds.
    fs::create_symlink(module, m_folder + "/dva32.so");
    platform::set_platform_family(platform::PlatformFamily::Windows);
  } else {
    fs::create_symlink(module, m_folder + "/vexrec.so");
    platform::set_platform_family(platform::PlatformFamily::NT);
    if (writeDriver32) win::WritePrivateProfileString("Config", "Driver32", "VEXREC.DLL", vexel::kSettingsFile);
  }
  return *m_state;
}

// Sets no recorder state, so a test that uses only this must not call driver(), which would
// dereference a null pointer.
void DriverFixture::installRealDriver(Binding binding) {
  const std::string bin = TELVANA_BIN_DIR;
  if (binding == Binding::Win95) {
    fs::create_symlink(bin + "/dva32.so", m_folder + "/dva32.so");
    platform::set_platform_family(platform::PlatformFamily::Windows);
  } else {
    fs::create_symlink(bin + "/atidrv32.so", m_folder + "/atidrv32.so");
    platform::set_platform_family(platform::PlatformFamily::NT);
    win::WritePrivateProfileString("Config", "Driver32", "ATIDRV32.DLL", vexel::kSettingsFile);
  }
}

std::string DriverFixture::settingsText() const {
  std::ifstream in(m_folder + "/MARVEX.INI");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole file, including a Driver32 entry written by installDriver. The temporary
// stream closes at the end of the statement, so the text is complete when the client reads it.
void DriverFixture::writeSettings(const std::string& text) const {
  std::ofstream(m_folder + "/MARVEX.INI") << text;
}

}  // namespace vexel_test
