#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vandrelle {

// The members of a JSON text that is one object, in the order each key first
// appears; of a key given twice, the later value. Nullopt when the text is
// not JSON or not an object. Unlike parsing into nlohmann::ordered_json,
// which looks every key up among those before it, this stays fast for
// objects of many thousand members.
//
// Threads: any.
std::optional<std::vector<std::pair<std::string, nlohmann::json>>> readJsonObjectEntries(std::string_view text);

}  // namespace vandrelle
