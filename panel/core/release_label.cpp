// The release label from the revision the build passes in.
#include "release_label.h"

#include "telvana_revision.h"

#include <cctype>

#ifndef TELVANA_BUILD_TYPE
#define TELVANA_BUILD_TYPE ""
#endif

namespace marvex {

std::string release_label(std::string_view revision, std::string_view build_type) {
  std::string kind;
  for (char c : build_type) kind += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (kind.empty()) kind = "development";
  return "Revision " + (revision.empty() ? std::string("unknown") : std::string(revision)) + ", " + kind + " build";
}

std::string this_release_label() { return release_label(TELVANA_REVISION, TELVANA_BUILD_TYPE); }

}  // namespace marvex
