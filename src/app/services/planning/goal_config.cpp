/*
 * Converts a goal's automation settings to and from a JSON object with ordered members. toMap
 * writes every member, null when unset; fromMap treats missing and null members alike and rejects
 * a member of the wrong JSON kind with std::invalid_argument.
 */
#include "app/services/planning/goal_config.h"

#include <cmath>
#include <stdexcept>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;

// The member, or nothing when it is missing or null.
const Json* presentMember(const Json& map, const char* name) {
  const auto it = map.find(name);
  return it == map.end() || it->is_null() ? nullptr : &*it;
}

std::invalid_argument wrongKind(const char* name, const char* kind) {
  // Produces messages such as "GoalConfig.autoSaveAmount is not a number".
  return std::invalid_argument(std::string("GoalConfig.") + name + " is not " + kind);
}

std::optional<std::string> textMember(const Json& map, const char* name) {
  const auto* member = presentMember(map, name);
  if (!member) return std::nullopt;
  if (!member->is_string()) throw wrongKind(name, "text");
  return member->get<std::string>();
}

template <class T>
Json orNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace

Json GoalConfig::toMap() const {
  // Checked before anything is written, because nlohmann::json would dump a NaN or infinity as
  // null, which reads back as no amount.
  if (autoSaveAmount && !std::isfinite(*autoSaveAmount)) throw wrongKind("autoSaveAmount", "a finite number");
  Json map = Json::object();
  map["linkedAccountId"] = orNull(linkedAccountId);
  map["autoSaveAmount"] = orNull(autoSaveAmount);
  map["autoSaveFrequency"] = orNull(autoSaveFrequency);
  map["lastAutoSaveDate"] = lastAutoSaveDate ? Json(toIsoString(*lastAutoSaveDate)) : Json(nullptr);
  return map;
}

GoalConfig GoalConfig::fromMap(const Json& map) {
  if (!map.is_object()) throw std::invalid_argument("GoalConfig is not a JSON object");
  GoalConfig config;
  config.linkedAccountId = textMember(map, "linkedAccountId");
  config.autoSaveFrequency = textMember(map, "autoSaveFrequency");
  if (const auto* amount = presentMember(map, "autoSaveAmount")) {
    if (!amount->is_number()) throw wrongKind("autoSaveAmount", "a number");
    // get<double> also accepts integers, so a stored 50 reads back as 50.0.
    config.autoSaveAmount = amount->get<double>();
  }
  if (const auto date = textMember(map, "lastAutoSaveDate")) config.lastAutoSaveDate = parseIsoDateTime(*date);
  return config;
}

}  // namespace vandrelle
