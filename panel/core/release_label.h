// The about box's release label: the build's source revision and the kind
// of build, both given by the build system.
#pragma once

#include <string>
#include <string_view>

namespace marvex {

// "Release build 4b36374": the kind of build from the build type
// ("RELEASE" and "Release" both give "Release build"; none gives
// "Development build"), then the revision, left out when there is none
// (a build outside a git checkout). A revision that ends in "+" was built
// from changed sources.
std::string release_label(std::string_view revision, std::string_view build_type);

// The label of this build.
std::string this_release_label();

}  // namespace marvex
