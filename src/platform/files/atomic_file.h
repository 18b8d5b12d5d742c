#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vandrelle {

// Writes `content` to a temporary file beside `target`, flushes it to disk and
// renames it over `target`, so a crash leaves either the old or the new file,
// never a truncated one. The file gets `mode`. Throws std::runtime_error with
// the path and the system's reason on failure; the old file is then untouched.
void writeFileAtomically(const std::filesystem::path& target, std::string_view content,
                         mode_t mode = 0600);

// Removes the temporary files that writeFileAtomically leaves beside `target`
// when its process is killed mid-write. Call it only while no writer of
// `target` runs (under the lock its writers share). Returns how many went.
std::size_t removeAbandonedTemporaries(const std::filesystem::path& target);

// Reads a whole file; throws std::runtime_error naming the path on failure.
std::string readWholeFile(const std::filesystem::path& path);

}  // namespace vandrelle
