#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vandrelle::catalogue_map_fields {

// Typed reads of the map forms of catalogue entries. Each throws
// std::invalid_argument naming the entry kind and the field when the value
// has another type; "optional" fields read none when absent or null.
std::string requiredText(const nlohmann::ordered_json& map, const char* kind, const char* field);
std::int64_t requiredInteger(const nlohmann::ordered_json& map, const char* kind, const char* field);
std::optional<std::string> optionalText(const nlohmann::ordered_json& map, const char* kind, const char* field);
// False when absent or null.
bool flag(const nlohmann::ordered_json& map, const char* kind, const char* field);

}  // namespace vandrelle::catalogue_map_fields
