#pragma once

#include <string>

namespace vandrelle {

// A random version-4 UUID in lower-case text form, from kernel randomness
// ("3f2b8c1e-9d4a-4c6e-8b1f-2a7d5e9c0b34").
// Threads: any; each thread draws from its own buffer.
std::string newUuid();

}  // namespace vandrelle
