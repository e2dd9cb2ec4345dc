// The set-up every video-client test shares: a private current folder
// (where .\MARVEX.INI lives), a private platform folder, the platform
// family, and a recording driver module placed where the client looks for
// its library: as dva32.so in the current folder for the Invoke16Func
// binding, and named by Driver32 for the ordinal binding.
#pragma once

#include "recording_driver.h"

#include <win/base.h>

#include <gtest/gtest.h>

#include <string>

namespace vexel_test {

enum class Recorder {
  Complete,   // every export
  NoInit,     // no DVAInitDll
  NoEntries,  // neither Invoke16Func nor any ordinal
};

enum class Binding { Win95, Nt };

class DriverFixture : public ::testing::Test {
public:
  void SetUp() override;
  void TearDown() override;

  // Puts the recorder where the binding finds it, chooses the platform
  // family and returns the recorder's (freshly reset) state. For the NT
  // binding it also writes Driver32 unless `writeDriver32` is false.
  recording_driver::State& installDriver(Binding binding, Recorder recorder = Recorder::Complete,
                                         bool writeDriver32 = true);
  recording_driver::State& driver() { return *m_state; }
  // Puts the build's own capture driver libraries where the binding finds
  // them (dva32.so, and atidrv32.so named by Driver32).
  void installRealDriver(Binding binding);

  // The settings file's text; empty when it does not exist.
  std::string settingsText() const;
  void writeSettings(const std::string& text) const;
  const std::string& folder() const { return m_folder; }

private:
  std::string m_folder;
  std::string m_previous;
  win::HMODULE m_module = nullptr;
  recording_driver::State* m_state = nullptr;
};

}  // namespace vexel_test
