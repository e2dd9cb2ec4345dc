// The panel's start-up pass over its settings file: for every slot
// Station<n> then Image<n>, then the five keys of the current slot, each one
// profile-string read. Prints the time of the whole pass, the time per key
// read, and the ratio to parsing the same file once in memory; then shows
// that a read right after another process's write sees that write.
//
//   profile_bench [rounds]
#include "profile/ini.h"
#include "profile/store.h"

#include <win/profile.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFile = ".\\MARVEX.INI";

// A settings file as the suite leaves it after a while: 200 named stations
// with their logo and picture keys, the panel's and video client's state,
// the external programs.
std::string settings_file() {
  std::ostringstream s;
  s << "[TV]\r\nPanelTop=612\r\nPanelLeft=344\r\nCurChannel=105\r\nCurrentChannel=105\r\n"
       "CurrentVolume=640\r\nRun=.\\Vexel.exe\r\nTTX=C:\\Program Files\\Teletext\\ttx.exe\r\n"
       "SpecialMode=1\r\nDesign=2\r\nWidth=320\r\nHeight=240\r\nTop=120\r\nLeft=360\r\n";
  for (int n = 1; n <= 200; ++n) {
    s << "Station" << n << "=" << (n <= 100 ? "Antenna " : "Cable ") << "station " << n << "\r\n";
    s << "Image" << n << "=" << (n % 10) << "\r\n";
    s << "Volume" << n << "=" << 500 + n << "\r\nBrightness" << n << "=100\r\nContrast" << n
      << "=100\r\nColor" << n << "=100\r\nColorTemp" << n << "=" << (n % 2) << "\r\n";
  }
  s << "[ExternalPrg]\r\nMixer=C:\\ATI\\mixer.exe\r\nVPSInfo=C:\\ATI\\vps.exe\r\n"
       "ATImisch=C:\\ATI\\atimisch.exe\r\nMTune=C:\\ATI\\mtune.exe\r\n"
       "[Config]\r\nDriver32=ATIDRV32.DLL\r\n";
  return s.str();
}

// The panel's integer rule: "0x..." (more than two characters) or "$..." is
// hexadecimal, anything else decimal; text that is not a number gives the
// default.
long panel_int(const char* text, long def) {
  const char* p = text;
  int base = 10;
  if (std::strlen(p) > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    base = 16;
  } else if (p[0] == '$') {
    ++p;
    base = 16;
  }
  char* end = nullptr;
  long v = std::strtol(p, &end, base);
  return (*p && end && *end == '\0') ? v : def;
}

int g_sink = 0;  // keeps the reads from being optimised away

void read_int(const std::string& key) {
  char buf[2048];
  win::GetPrivateProfileStringA("TV", key.c_str(), "0", buf, sizeof buf, kFile);
  g_sink += static_cast<int>(panel_int(buf, 0));
}

// Returns the number of keys read.
int startup_pass() {
  char buf[2048];
  int keys = 0;
  for (int n = 1; n <= 200; ++n) {
    const std::string num = std::to_string(n);
    g_sink += static_cast<int>(win::GetPrivateProfileStringA("TV", ("Station" + num).c_str(), "", buf, sizeof buf, kFile));
    read_int("Image" + num);
    keys += 2;
  }
  for (const char* k : {"Volume", "Brightness", "Contrast", "ColorTemp", "Color"}) {
    read_int(std::string(k) + "105");
    ++keys;
  }
  return keys;
}

template <typename F>
double median_us(int rounds, F&& f) {
  std::vector<double> t;
  for (int i = 0; i < rounds; ++i) {
    auto a = Clock::now();
    f();
    t.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 101;
  namespace fs = std::filesystem;
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/profile-bench-XXXXXX";
  if (!::mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  fs::current_path(tmpl);
  const std::string bytes = settings_file();
  std::ofstream("MARVEX.INI", std::ios::binary) << bytes;

  const int keys = startup_pass();
  const double parse = median_us(rounds, [&] {
    auto doc = platform::ini::Document::parse(bytes);
    doc.prepare_reads();
    g_sink += static_cast<int>(doc.section_names().size());
  });
  // First pass of a program: nothing cached yet, so it includes one parse.
  const double cold = median_us(rounds, [] {
    platform::profile::clear_cache();
    startup_pass();
  });
  const double warm = median_us(rounds, [] { startup_pass(); });

  std::printf("settings file: %zu bytes, %d keys read per pass (%s in %s)\n", bytes.size(), keys, "MARVEX.INI",
              tmpl.c_str());
  std::printf("start-up pass, first in the process: %8.1f us  (%.3f ms)\n", cold, cold / 1000);
  std::printf("start-up pass, file unchanged:       %8.1f us  (%.3f ms)\n", warm, warm / 1000);
  std::printf("per key read:                        %8.2f us  (first pass %.2f us)\n", warm / keys, cold / keys);
  std::printf("parsing the file once in memory:     %8.1f us\n", parse);
  std::printf("ratio pass / one parse:              %8.2f  (first pass %.2f)\n", warm / parse, cold / parse);
  std::printf("goal: whole pass well under 5 ms:    %s\n", cold < 5000 ? "met" : "MISSED");

  // Another process writes; the very next read must see it.
  int stale = 0;
  double after_write = 0;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "Fresh name " + std::to_string(i);
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(win::WritePrivateProfileStringA("TV", "Station7", name.c_str(), kFile) ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    auto a = Clock::now();
    char buf[2048];
    win::GetPrivateProfileStringA("TV", "Station7", "", buf, sizeof buf, kFile);
    startup_pass();
    after_write += std::chrono::duration<double, std::micro>(Clock::now() - a).count();
    if (name != buf || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++stale;
  }
  std::printf("reads right after another process's write: %d of 20 saw it; pass after a write %.1f us\n", 20 - stale,
              after_write / 20);

  fs::current_path("/");
  fs::remove_all(tmpl);
  return (stale == 0 && g_sink != 0) ? 0 : 1;
}
