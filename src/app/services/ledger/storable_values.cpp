#include "app/services/ledger/storable_values.h"

#include <stdexcept>
#include <string>

namespace vandrelle {

void requireStorableDate(LocalDateTime value, std::string_view field) {
  const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(value)};
  const int year = static_cast<int>(date.year());
  if (year >= 1 && year <= 9999) return;
  throw std::invalid_argument(std::string(field) + ": the year " + std::to_string(year) +
                              " is outside 1 to 9999");
}

void requireStorableMetadata(const std::optional<nlohmann::ordered_json>& metadata, std::string_view field) {
  if (!metadata || metadata->is_object() || metadata->is_null()) return;
  throw std::invalid_argument(std::string(field) + ": a JSON " + metadata->type_name() +
                              " where a JSON object or null belongs");
}

}  // namespace vandrelle
