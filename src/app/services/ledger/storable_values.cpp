/*
 * Implements the two storability checks; each returns quietly on a good value and otherwise throws
 * std::invalid_argument with a message that starts with the field name.
 */
#include "app/services/ledger/storable_values.h"

#include <stdexcept>
#include <string>

#include "platform/clock/civil_days.h"

namespace vandrelle {

void requireStorableDate(LocalDateTime value, std::string_view field) {
  // The civil year, not std::chrono::year, which wraps beyond ±32,767 and
  // would let the year 67560 pass as 2024.
  const std::int64_t year = civilFromDays(std::chrono::floor<std::chrono::days>(value).time_since_epoch().count()).year;
  // Example: a value on the first day of year 10000 gives 10000 and throws, and so does year 0,
  // which is reached before the first day of year 1.
  if (year >= 1 && year <= 9999) return;
  throw std::invalid_argument(std::string(field) + ": the year " + std::to_string(year) +
                              " is outside 1 to 9999");
}

void requireStorableMetadata(const std::optional<nlohmann::ordered_json>& metadata, std::string_view field) {
  // An absent optional and a JSON null both pass; a list, string or number puts its nlohmann type
  // name into the message.
  if (!metadata || metadata->is_object() || metadata->is_null()) return;
  throw std::invalid_argument(std::string(field) + ": a JSON " + metadata->type_name() +
                              " where a JSON object or null belongs");
}

}  // namespace vandrelle
