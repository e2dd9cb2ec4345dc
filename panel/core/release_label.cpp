// The release label from the revision the build passes in.
#include "release_label.h"

#include "telvana_revision.h"

#include <cctype>

#ifndef TELVANA_BUILD_TYPE
#define TELVANA_BUILD_TYPE ""
#endif

namespace marvex {

std::string release_label(std::string_view revision, std::string_view build_type) {
  std::string label;
  for (char c : build_type) label += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (label.empty()) label = "development";
  label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  label += " build";
  if (!revision.empty()) label += " " + std::string(revision);
  return label;
}

std::string this_release_label() { return release_label(TELVANA_REVISION, TELVANA_BUILD_TYPE); }

}  // namespace marvex
