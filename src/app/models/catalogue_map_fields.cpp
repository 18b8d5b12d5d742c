/*
 * Typed field reads for catalogue entry maps: each finds its field through valueOf, checks the
 * JSON type, and throws std::invalid_argument naming the entry kind and field on a mismatch.
 */
#include "app/models/catalogue_map_fields.h"

#include <stdexcept>

namespace vandrelle::catalogue_map_fields {
namespace {

// The value under `field`, or null when the map lacks it (or is no object).
const nlohmann::ordered_json& valueOf(const nlohmann::ordered_json& map, const char* kind, const char* field) {
  // Absent fields are returned by reference, so the null must outlive the call, which a
  // function-local static does.
  static const nlohmann::ordered_json null;
  // A map that is not an object throws here rather than reading as null, so every read on it
  // fails.
  if (!map.is_object()) throw std::invalid_argument(std::string(kind) + " map is not a JSON object");
  const auto found = map.find(field);
  return found == map.end() ? null : *found;
}

[[noreturn]] void wrongType(const char* kind, const char* field, const char* expected) {
  throw std::invalid_argument(std::string(kind) + " map: \"" + field + "\" is not " + expected);
}

}  // namespace

std::string requiredText(const nlohmann::ordered_json& map, const char* kind, const char* field) {
  const auto& value = valueOf(map, kind, field);
  if (!value.is_string()) wrongType(kind, field, "text");
  return value.get<std::string>();
}

std::int64_t requiredInteger(const nlohmann::ordered_json& map, const char* kind, const char* field) {
  const auto& value = valueOf(map, kind, field);
  if (!value.is_number_integer()) wrongType(kind, field, "an integer");
  return value.get<std::int64_t>();
}

std::optional<std::string> optionalText(const nlohmann::ordered_json& map, const char* kind, const char* field) {
  const auto& value = valueOf(map, kind, field);
  if (value.is_null()) return std::nullopt;
  // An absent key and an explicit null both read as none.
  if (!value.is_string()) wrongType(kind, field, "text or null");
  return value.get<std::string>();
}

bool flag(const nlohmann::ordered_json& map, const char* kind, const char* field) {
  const auto& value = valueOf(map, kind, field);
  if (value.is_null()) return false;
  // Only JSON booleans pass; 1 or "true" throws.
  if (!value.is_boolean()) wrongType(kind, field, "true, false or null");
  return value.get<bool>();
}

}  // namespace vandrelle::catalogue_map_fields
