#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>

namespace vandrelle::testkit {

// How many entries `folder` holds, hidden ones included.
std::size_t entriesIn(const std::filesystem::path& folder);

// The permission bits (07777) of `path`; a path that cannot be read fails
// the calling test.
mode_t modeOf(const std::filesystem::path& path);

}  // namespace vandrelle::testkit
