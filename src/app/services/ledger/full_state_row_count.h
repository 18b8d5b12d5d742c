#pragma once

#include <cstddef>
#include <string_view>

namespace vandrelle {

// The rows a restore of the full-state document `text` stores: the objects
// that are elements of the ten lists (full_state_lists.h), members of the
// document's top object. Counted by one pass over the bytes, without
// decoding anything, so a restore can tell how far it has come before its
// first row. A member name written with escapes is not recognised; for text
// that is not JSON the count means nothing (the restore refuses it).
//
// Threads: any.
std::size_t countFullStateRows(std::string_view text);

}  // namespace vandrelle
