#pragma once

#include <filesystem>

#include "embedding/app_entry_point.h"

namespace vandrelle::embedding {

// Where the application library lives: `lib/libvandrelle_app.so` in the
// folder of the running executable (found through /proc/self/exe), never the
// working directory or a search path, so that only the installed library runs.
// Throws std::runtime_error when the executable cannot be found.
std::filesystem::path applicationLibraryPath();

// Loads the library at `path` with GModule (symbols bound at once and kept
// local) and returns its entry point. The library stays loaded for the rest
// of the process. Throws std::runtime_error with the
// loader's message when it cannot be loaded or lacks the entry point.
VandrelleAppMain loadApplicationEntryPoint(const std::filesystem::path& path);

}  // namespace vandrelle::embedding
