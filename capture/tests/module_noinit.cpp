// A driver library without DVAInitDll: only its start and end ordinals.
#include <cstdint>

extern "C" std::uint32_t telvana_ordinal_30() { return 1; }
extern "C" std::uint32_t telvana_ordinal_31() { return 0; }
