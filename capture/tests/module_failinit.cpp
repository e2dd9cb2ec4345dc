// A driver library whose DVAInitDll reports failure.
#include <cstdint>

extern "C" int DVAInitDll() { return 0; }
extern "C" std::uint32_t telvana_ordinal_30() { return 1; }
