// The shell's internals, for its tests and fuzz target: the command-line
// splitter ShellExecute hands arguments through, and the document opener.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Splits a parameter string into arguments by the usual command-line
// rules (see ShellExecute in <win/shell.h>). Never fails: any text splits.
std::vector<std::string> split_command_line(std::string_view parameters);

// The program that opens documents and folders ("/usr/bin/xdg-open" unless
// changed); a path that does not exist means there is none.
void set_document_opener(std::string path);

}  // namespace platform
