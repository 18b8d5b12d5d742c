#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace vandrelle {

// Writes `value` as compact JSON text, as nlohmann's dump() does (reals in
// their shortest round-trip form with ".0" when integral, non-finite reals as
// null, control characters as \u00xx, "/" and non-ASCII text as they are),
// but copying strings in runs, so the sync document (tens of megabytes in one
// string) is written several times faster. Throws std::invalid_argument for a
// string that is not UTF-8, a binary value, or nesting deeper than
// kMaxJsonNesting (json_reader.h).
//
// Threads: any.
std::string writeJsonText(const nlohmann::json& value);
// Appends what writeJsonText writes to `out`.
void appendJsonText(const nlohmann::json& value, std::string& out);
// Appends `text` as a JSON string, as writeJsonText writes a string value,
// straight from the caller's bytes.
void appendJsonString(std::string_view text, std::string& out);

}  // namespace vandrelle
