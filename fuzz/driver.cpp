// A small stand-in for libFuzzer's driver, so every fuzz target also runs as
// an ordinary test under the sanitizers: it feeds each seed file of the
// given folders, then a fixed number of mutations of them (byte flips,
// inserts, deletions, splices) from a fixed seed, so runs are repeatable.
//
//   target [--runs=N] [--seed=S] corpus-dir-or-file...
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

void run_one(const Bytes& b) {
  // Copy into an exact-size heap block so overreads hit the sanitizer.
  auto* buf = static_cast<std::uint8_t*>(std::malloc(b.size() ? b.size() : 1));
  if (!b.empty()) std::memcpy(buf, b.data(), b.size());
  LLVMFuzzerTestOneInput(buf, b.size());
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

int main(int argc, char** argv) {
  long runs = 1000;
  unsigned seed = 12345;
  std::vector<Bytes> seeds;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--runs=", 0) == 0) {
      runs = std::strtol(a.c_str() + 7, nullptr, 10);
    } else if (a.rfind("--seed=", 0) == 0) {
      seed = static_cast<unsigned>(std::strtoul(a.c_str() + 7, nullptr, 10));
    } else if (std::filesystem::is_directory(a)) {
      for (const auto& e : std::filesystem::directory_iterator(a))
        if (e.is_regular_file()) seeds.push_back(read_file(e.path()));
    } else if (std::filesystem::exists(a)) {
      seeds.push_back(read_file(a));
    }
  }
  run_one(Bytes{});
  for (const Bytes& s : seeds) run_one(s);
  std::mt19937 rng(seed);
  for (long i = 0; i < runs; ++i) run_one(mutate(seeds, rng));
  std::printf("%zu seeds, %ld mutations: no crash\n", seeds.size(), runs);
  return 0;
}
