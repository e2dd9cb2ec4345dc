// An in-memory host for the video client's tests: a settings file held in
// a map, and loadable modules whose exports are the recording driver's
// functions. Each test chooses which libraries exist and which exports
// they lack.
#pragma once

#include "host.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace fake_host {

struct State {
  // "section/key" -> value, for both reads and writes.
  std::map<std::string, std::string> settings;
  std::vector<std::string> writes;           // "section/key=value", in order
  std::set<std::string> libraries;           // names LoadLibrary finds (as given)
  std::set<std::string> missingExports;      // "DVAInitDll", "Invoke16Func", "#30" ...
  std::vector<std::string> loads;            // names asked for, in order
  int loaded = 0;                            // libraries currently loaded
  bool win95 = false;
};

State& state();
// Resets the state and installs the fake host as vexel::g_host.
void install();

}  // namespace fake_host
