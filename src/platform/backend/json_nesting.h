#pragma once

#include <cstddef>
#include <string_view>

namespace vandrelle {

// Deepest nesting of arrays and objects that the backend's JSON may have.
// Writing and freeing a JSON value recurse once per level, so text nested
// deeper is refused before it is parsed.
inline constexpr std::size_t kMaxJsonNesting = 64;

// Whether `text`, read as JSON, opens more than `maxDepth` arrays and objects
// inside one another. Brackets inside strings do not count. One pass, no
// allocation; says nothing else about whether the text is valid.
bool jsonNestsDeeperThan(std::string_view text, std::size_t maxDepth = kMaxJsonNesting);

}  // namespace vandrelle
