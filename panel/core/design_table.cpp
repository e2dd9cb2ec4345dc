// The designs come from the artwork's one list of shipped pictures.
#include "design_table.h"

#include "artwork/manifest.h"

#include <iterator>

namespace marvex {

static_assert(std::size(artwork::kDesigns) == kDesignCount, "one design row per index");

std::optional<DesignFiles> design_files(int index) {
  if (index < 0 || index >= kDesignCount) return std::nullopt;
  const artwork::Design& d = artwork::kDesigns[index];
  DesignFiles f;
  f.name = d.name;
  f.panel = std::string(".\\") + d.panel;
  for (int i = 0; i < 8; ++i) f.pieces[static_cast<std::size_t>(i)] = std::string(".\\") + d.pieces[i];
  f.slider_colour = d.slider_colour;
  f.slider_lowered = d.slider_lowered;
  return f;
}

}  // namespace marvex
