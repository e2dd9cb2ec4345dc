// A small stand-in for libFuzzer's driver, so every fuzz target also runs as
// an ordinary test under the sanitizers: it feeds each seed file of the
// given folders, then a fixed number of mutations of them (byte flips,
// inserts, deletions, splices) from a fixed seed, so runs are repeatable.
//
//   target [--runs=N] [--seed=S] [--max_total_time=SECONDS]
//          [--timeout=SECONDS] [--artifact_prefix=DIR/] corpus-dir-or-file...
//
// --max_total_time keeps mutating until that much time has passed (the
// number of runs is then unbounded). With --artifact_prefix an input that
// crashes the target (a signal, or a sanitizer's report) or runs longer than
// --timeout (25 s) is written there as crash-<hash> or timeout-<hash> before
// the program ends, so it can be kept as a seed; the exit code is then 1.
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The input being run, for the crash and timeout handlers.
const std::uint8_t* g_input = nullptr;
std::size_t g_input_size = 0;
std::string g_artifacts;  // prefix; empty: none are written

// Writes the current input as <prefix><kind>-<FNV hash>, with calls that a
// signal handler may make.
void save_input(const char* kind) {
  if (g_artifacts.empty() || (g_input == nullptr && g_input_size > 0)) return;
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < g_input_size; ++i) h = (h ^ g_input[i]) * 1099511628211ull;
  char name[4096];
  std::size_t n = 0;
  for (char c : g_artifacts)
    if (n + 1 < sizeof name - 40) name[n++] = c;
  for (const char* k = kind; *k; ++k) name[n++] = *k;
  name[n++] = '-';
  for (int shift = 60; shift >= 0; shift -= 4) name[n++] = "0123456789abcdef"[(h >> shift) & 0xF];
  name[n] = 0;
  int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < g_input_size) {
    ssize_t w = ::write(fd, g_input + done, g_input_size - done);
    if (w <= 0) break;
    done += static_cast<std::size_t>(w);
  }
  ::close(fd);
  const char said[] = "fuzz: input kept as ";
  (void)!::write(2, said, sizeof said - 1);
  (void)!::write(2, name, n);
  (void)!::write(2, "\n", 1);
}

void on_crash_signal(int sig) {
  save_input("crash");
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void on_timeout(int) {
  save_input("timeout");
  _exit(1);
}

void on_sanitizer_death() { save_input("crash"); }

void run_one(const Bytes& b) {
  // Copy into an exact-size heap block so overreads hit the sanitizer.
  auto* buf = static_cast<std::uint8_t*>(std::malloc(b.size() ? b.size() : 1));
  if (!b.empty()) std::memcpy(buf, b.data(), b.size());
  g_input = buf;
  g_input_size = b.size();
  LLVMFuzzerTestOneInput(buf, b.size());
  g_input = nullptr;
  g_input_size = 0;
  std::free(buf);
}

Bytes mutate(const std::vector<Bytes>& seeds, std::mt19937& rng) {
  Bytes b = seeds.empty() ? Bytes{} : seeds[rng() % seeds.size()];
  int edits = 1 + static_cast<int>(rng() % 8);
  for (int i = 0; i < edits; ++i) {
    std::size_t pos = b.empty() ? 0 : rng() % b.size();
    switch (rng() % 6) {
      case 0:
        if (!b.empty()) b[pos] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        if (!b.empty()) b[pos] = static_cast<std::uint8_t>(rng());
        break;
      case 2:
        b.insert(b.begin() + static_cast<long>(pos), static_cast<std::uint8_t>(rng()));
        break;
      case 3:
        if (!b.empty()) b.erase(b.begin() + static_cast<long>(pos));
        break;
      case 4: {  // interesting values for sizes and counts
        static const std::uint32_t vals[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
        std::uint32_t v = vals[rng() % (sizeof vals / sizeof vals[0])];
        for (int k = 0; k < 4 && pos + k < b.size(); ++k) b[pos + k] = static_cast<std::uint8_t>(v >> (8 * k));
        break;
      }
      case 5:
        if (!seeds.empty()) {  // splice: truncate here and append part of another seed
          const Bytes& other = seeds[rng() % seeds.size()];
          b.resize(pos);
          if (!other.empty()) {
            std::size_t from = rng() % other.size();
            b.insert(b.end(), other.begin() + static_cast<long>(from), other.end());
          }
        }
        break;
    }
  }
  return b;
}

}  // namespace

// Sanitizers call this (when linked in) before they end the program.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

int main(int argc, char** argv) {
  long runs = 1000;
  unsigned seed = 12345;
  long max_time = 0;
  unsigned timeout = 25;
  std::vector<Bytes> seeds;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--runs=", 0) == 0) {
      runs = std::strtol(a.c_str() + 7, nullptr, 10);
    } else if (a.rfind("--max_total_time=", 0) == 0) {
      max_time = std::strtol(a.c_str() + 17, nullptr, 10);
    } else if (a.rfind("--timeout=", 0) == 0) {
      timeout = static_cast<unsigned>(std::strtoul(a.c_str() + 10, nullptr, 10));
    } else if (a.rfind("--artifact_prefix=", 0) == 0) {
      g_artifacts = a.substr(18);
    } else if (a.rfind("--seed=", 0) == 0) {
      seed = static_cast<unsigned>(std::strtoul(a.c_str() + 7, nullptr, 10));
    } else if (std::filesystem::is_directory(a)) {
      for (const auto& e : std::filesystem::directory_iterator(a))
        if (e.is_regular_file()) seeds.push_back(read_file(e.path()));
    } else if (std::filesystem::exists(a)) {
      seeds.push_back(read_file(a));
    }
  }
  if (!g_artifacts.empty()) {
    for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) std::signal(sig, on_crash_signal);
    std::signal(SIGALRM, on_timeout);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(on_sanitizer_death);
  }
  auto run = [&](const Bytes& b) {
    if (!g_artifacts.empty()) alarm(timeout);
    run_one(b);
  };
  run(Bytes{});
  for (const Bytes& s : seeds) run(s);
  std::mt19937 rng(seed);
  const std::time_t end = std::time(nullptr) + max_time;
  long done = 0;
  for (; max_time > 0 ? std::time(nullptr) < end : done < runs; ++done) run(mutate(seeds, rng));
  alarm(0);
  std::printf("%zu seeds, %ld mutations (seed %u): no crash\n", seeds.size(), done, seed);
  return 0;
}
