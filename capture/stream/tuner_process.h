// A tuner command run without a shell: its standard output is a pipe the
// driver reads a transport stream from; its standard input is /dev/null
// and it inherits no other descriptor. Ending it (or destroying this)
// terminates its process group and reaps it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace capture::stream {

class TunerProcess {
 public:
  TunerProcess() = default;
  ~TunerProcess() { end(); }
  TunerProcess(const TunerProcess&) = delete;
  TunerProcess& operator=(const TunerProcess&) = delete;

  // Starts `words` (the program, looked up in PATH, and its arguments);
  // false with `error` set when it cannot be started.
  bool start(const std::vector<std::string>& words, std::string* error);
  // Reads up to n bytes, waiting at most `wait_ms`: the count, 0 at the
  // end of the output, -1 when nothing came in time (EAGAIN), -2 on error.
  long read(unsigned char* buffer, int n, int wait_ms);
  // Why the output ended: "exit status N", "killed by signal N" or "".
  std::string ended_how();
  void end();

 private:
  pid_t m_pid = -1;
  int m_fd = -1;
  int m_status = -1;
};

}  // namespace capture::stream
