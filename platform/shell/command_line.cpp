// Splitting a parameter string into arguments the way programs of the
// system we stand in for split their command line.
#include "shell/shell.h"

namespace platform {

std::vector<std::string> split_command_line(std::string_view s) {
  std::vector<std::string> args;
  std::size_t i = 0, n = s.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  for (;;) {
    while (i < n && blank(s[i])) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || !blank(s[i]))) {
      if (s[i] == '\\') {
        std::size_t run = 0;
        while (i < n && s[i] == '\\') ++run, ++i;
        if (i < n && s[i] == '"') {
          // 2n backslashes and a quote: n backslashes, the quote counts;
          // 2n + 1: n backslashes and a literal quote.
          arg.append(run / 2, '\\');
          if (run % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(run, '\\');  // backslashes not before a quote are plain
        }
        continue;
      }
      if (s[i] == '"') {
        if (quoted && i + 1 < n && s[i + 1] == '"') {
          arg += '"';  // "" inside quotes: a literal quote
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg += s[i++];
    }
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace platform
