// Helpers for the stream driver's tests: media made by the ffmpeg program
// from its test sources (kept in the test folder once made), a small HTTP
// server on 127.0.0.1, a private PulseAudio server with a null sink and a
// recorder on that sink's monitor, and a scratch working folder.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pulse/simple.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace stream_test {

using namespace std::chrono_literals;

inline bool have_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

// Runs a program to its end; its exit status, or -1.
inline int run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A transport stream of `seconds` of a solid colour (0xRRGGBB) with a sine
// tone, made once into the test folder; its path. `interlaced` encodes
// interlaced MPEG-2 pictures.
inline std::string media(std::uint32_t colour, int hz, bool interlaced = false, int seconds = 6) {
  char name[96];
  std::snprintf(name, sizeof name, "stream-media/c%06x-%d%s-%ds.ts", colour, hz, interlaced ? "-i" : "", seconds);
  std::string path = std::string(TELVANA_TEST_DIR) + "/" + name;
  if (::access(path.c_str(), R_OK) == 0) return path;
  std::filesystem::create_directories(std::string(TELVANA_TEST_DIR) + "/stream-media");
  char colour_text[16];
  std::snprintf(colour_text, sizeof colour_text, "0x%06X", colour);
  std::string tmp = path + ".part" + std::to_string(::getpid()) + ".ts";
  std::vector<std::string> args = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y",
                                   "-f", "lavfi", "-i",
                                   std::string("color=c=") + colour_text + ":s=320x240:r=25:d=" + std::to_string(seconds),
                                   "-f", "lavfi", "-i",
                                   "sine=frequency=" + std::to_string(hz) + ":sample_rate=48000:duration=" +
                                       std::to_string(seconds)};
  if (interlaced)
    args.insert(args.end(), {"-c:v", "mpeg2video", "-flags", "+ilme+ildct", "-top", "1", "-q:v", "3"});
  else
    args.insert(args.end(), {"-c:v", "mpeg2video", "-q:v", "3", "-g", "12"});
  args.insert(args.end(), {"-c:a", "mp2", "-b:a", "128k", "-ac", "2", "-f", "mpegts", tmp});
  if (run(args) != 0) return "";
  std::filesystem::rename(tmp, path);
  return path;
}

// A transport stream with one picture and two sound tracks, 440 Hz marked
// English and 880 Hz marked German, made once; its path.
inline std::string two_language_media() {
  std::string path = std::string(TELVANA_TEST_DIR) + "/stream-media/two-languages.ts";
  if (::access(path.c_str(), R_OK) == 0) return path;
  std::filesystem::create_directories(std::string(TELVANA_TEST_DIR) + "/stream-media");
  std::string tmp = path + ".part" + std::to_string(::getpid()) + ".ts";
  if (run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
           "color=c=0x808080:s=320x240:r=25:d=20", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=20",
           "-f", "lavfi", "-i", "sine=frequency=880:sample_rate=48000:duration=20", "-map", "0:v", "-map", "1:a",
           "-map", "2:a", "-c:v", "mpeg2video", "-q:v", "3", "-c:a", "mp2", "-ac", "2", "-metadata:s:a:0",
           "language=eng", "-metadata:s:a:1", "language=deu", "-f", "mpegts", tmp}) != 0)
    return "";
  std::filesystem::rename(tmp, path);
  return path;
}

// Serves files by path on 127.0.0.1: "/slow..." answers headers and then
// nothing; an unknown path gets 404.
class HttpServer {
 public:
  HttpServer() {
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_socket, 128);
    socklen_t len = sizeof a;
    ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { serve(); });
  }
  ~HttpServer() {
    m_quit = true;
    ::shutdown(m_socket, SHUT_RDWR);
    ::close(m_socket);
    m_thread.join();
    for (auto& t : m_clients) t.join();
  }
  void add(const std::string& path, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    m_files[path] = s.str();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

 private:
  void serve() {
    for (;;) {
      int c = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) {
        if (m_quit) return;
        continue;
      }
      m_clients.emplace_back([this, c] { answer(c); });
    }
  }
  void answer(int c) {
    std::string request;
    char buf[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    std::string path = request.substr(4, request.find(' ', 4) - 4);
    auto send_all = [&](const std::string& s) {
      for (std::size_t off = 0; off < s.size();) {
        ssize_t n = ::send(c, s.data() + off, s.size() - off, MSG_NOSIGNAL);
        if (n <= 0) return false;
        off += static_cast<std::size_t>(n);
      }
      return true;
    };
    if (path.rfind("/slow", 0) == 0) {
      send_all("HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\n\r\n");
      for (int i = 0; i < 200 && !m_quit; ++i) std::this_thread::sleep_for(50ms);
    } else if (auto it = m_files.find(path); it != m_files.end()) {
      send_all("HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nContent-Length: " + std::to_string(it->second.size()) +
               "\r\nConnection: close\r\n\r\n");
      send_all(it->second);
    } else {
      send_all("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    ::close(c);
  }

  int m_socket = -1;
  int m_port = 0;
  std::atomic<bool> m_quit{false};
  std::map<std::string, std::string> m_files;
  std::thread m_thread;
  std::vector<std::thread> m_clients;
};

// A TCP port on 127.0.0.1 that nothing listens on.
inline int closed_port() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

// A private PulseAudio server with the null sink "tv", for this process
// (PULSE_SERVER points at it).
class PulseServer {
 public:
  PulseServer() {
    char dir[] = "/tmp/telvana-pulse-XXXXXX";
    if (!::mkdtemp(dir)) return;
    m_dir = dir;
    std::string socket = m_dir + "/native";
    std::vector<std::string> args = {"pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1",
                                     "--use-pid-file=no", "--system=no", "--log-target=stderr", "--log-level=error",
                                     "--load=module-null-sink sink_name=tv rate=48000",
                                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text = {"HOME=" + m_dir, "XDG_RUNTIME_DIR=" + m_dir, "XDG_CONFIG_HOME=" + m_dir,
                                         "PATH=/usr/bin:/bin"};
    std::vector<char*> env;
    for (auto& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    if (posix_spawnp(&m_pid, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) {
      m_pid = -1;
      return;
    }
    ::setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    for (int i = 0; i < 100 && !m_ready; ++i) {
      std::this_thread::sleep_for(50ms);
      pa_sample_spec format{PA_SAMPLE_S16LE, 48000, 2};
      pa_simple* probe = pa_simple_new(nullptr, "probe", PA_STREAM_RECORD, "tv.monitor", "probe", &format, nullptr,
                                       nullptr, nullptr);
      if (probe) {
        pa_simple_free(probe);
        m_ready = true;
      }
    }
  }
  ~PulseServer() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
    std::error_code ignored;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
  }
  bool ready() const { return m_ready; }

 private:
  std::string m_dir;
  pid_t m_pid = -1;
  bool m_ready = false;
};

// What the sink "tv" plays for `ms`: its root-mean-square level (of full
// scale 32768) and the tone's frequency from its zero crossings, both over
// the 10 ms blocks louder than 100 (0 when there is no sound at all).
struct Heard {
  double rms = 0;
  double hz = 0;
};
inline Heard listen(int ms) {
  pa_sample_spec format{PA_SAMPLE_S16LE, 48000, 1};
  pa_buffer_attr attr{static_cast<std::uint32_t>(-1), 0, 0, 0, 4800};
  pa_simple* rec = pa_simple_new(nullptr, "listen", PA_STREAM_RECORD, "tv.monitor", "listen", &format, nullptr, &attr,
                                 nullptr);
  Heard h;
  if (!rec) return h;
  std::vector<std::int16_t> s(static_cast<std::size_t>(48 * ms));
  pa_simple_read(rec, s.data(), s.size() * 2, nullptr);
  pa_simple_free(rec);
  // Level and frequency over the 10 ms blocks that carry sound, so a short
  // gap (a busy machine) lowers neither.
  double sum = 0;
  int crossings = 0, loud_blocks = 0;
  const std::size_t block = 480;
  for (std::size_t b = 0; b + block <= s.size(); b += block) {
    double block_sum = 0;
    int block_crossings = 0;
    for (std::size_t i = b; i < b + block; ++i) {
      block_sum += static_cast<double>(s[i]) * s[i];
      if (i > 0 && (s[i - 1] < 0) != (s[i] < 0)) ++block_crossings;
    }
    if (std::sqrt(block_sum / block) > 100) sum += block_sum, crossings += block_crossings, ++loud_blocks;
  }
  h.rms = loud_blocks ? std::sqrt(sum / (loud_blocks * static_cast<double>(block))) / 32768.0 : 0;
  h.hz = loud_blocks ? crossings / 2.0 / (loud_blocks * 0.01) : 0;
  return h;
}

// A fresh working folder, left again at the end (removed unless `keep`).
class WorkFolder {
 public:
  WorkFolder() {
    char dir[] = "/tmp/telvana-stream-XXXXXX";
    if (::mkdtemp(dir)) m_path = dir;
    m_previous = std::filesystem::current_path().string();
    std::filesystem::current_path(m_path);
  }
  ~WorkFolder() {
    std::filesystem::current_path(m_previous);
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  void write(const std::string& name, const std::string& text) const { std::ofstream(m_path + "/" + name) << text; }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path, m_previous;
};

template <class Pred>
bool wait_until(Pred pred, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (pred()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return pred();
}

}  // namespace stream_test
