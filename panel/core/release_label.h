// The about box's release label: the build's source revision and the kind
// of build, both given by the build system.
#pragma once

#include <string>
#include <string_view>

namespace marvex {

// "Revision 4b36374, release build". An empty revision (a build outside a
// git checkout) reads "unknown"; the kind is the build type in lower case
// ("Release" -> "release build"), "development build" when there is none.
std::string release_label(std::string_view revision, std::string_view build_type);

// The label of this build.
std::string this_release_label();

}  // namespace marvex
