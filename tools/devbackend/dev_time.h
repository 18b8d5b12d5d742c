#pragma once

#include <cstdint>
#include <string>

// The wall clock as the local server writes it.
// Threads: any.
namespace vandrelle::devbackend {

std::int64_t nowUnix();
// "2026-01-31T12:00:00Z" of `unixSeconds`.
std::string isoUtc(std::int64_t unixSeconds);
inline std::string nowIso() { return isoUtc(nowUnix()); }

}  // namespace vandrelle::devbackend
