// telvana-remote's command line: the words a user or a script types, the
// panel action each becomes, and the status lines printed. Plain code, no
// windows, so the whole grammar is tested as a table.
#pragma once

#include "remote_protocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace telvana_remote {

using marvex::RemoteAction;

// What one command line asks for.
struct Request {
  enum class Kind { Action, Status, Snapshot, Help } kind = Kind::Action;
  RemoteAction action = RemoteAction::Ping;
  std::int32_t argument = 0;
  std::string file;  // Snapshot: where the PNG goes
};

// Parses the words after the program name. On failure returns nothing and
// sets `error` to one line for standard error.
std::optional<Request> parse_request(const std::vector<std::string>& words, std::string& error);

// The panel's answers to the four queries, each already decoded (value,
// not value + 1).
struct Status {
  int station = 0;
  int band = 0;  // 0 antenna, 1 cable
  int volume = 0;
  std::uint32_t mode = 0;
};

// The status as "key value" lines, one fact a line, for scripts:
//   station 5 / band antenna / volume 450 / muted no / mode normal /
//   panel shown / on-top no / locked yes
std::string format_status(const Status& status);

// The help text (--help).
const char* help_text();

}  // namespace telvana_remote
