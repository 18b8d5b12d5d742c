/*
 * Reads typed columns out of one borrowed JSON row. Every accessor goes through present, which
 * treats an absent key and a JSON null alike as missing, then applies its own fallback or type
 * rule.
 */
#include "app/services/cloud/cloud_row_fields.h"

#include "platform/backend/server_text.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// Non-strings are serialized, so the number 12 reads as "12" and an object as its compact JSON
// text.
std::string textOf(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

const nlohmann::json* CloudRowFields::present(const char* column) const {
  const auto found = row_.find(column);
  return found == row_.end() || found->is_null() ? nullptr : &*found;
}

std::string CloudRowFields::text(const char* column, const std::string& fallback) const {
  const auto* value = present(column);
  return value ? textOf(*value) : fallback;
}

std::optional<std::string> CloudRowFields::optionalText(const char* column) const {
  const auto* value = present(column);
  return value ? std::optional(textOf(*value)) : std::nullopt;
}

std::optional<double> CloudRowFields::optionalNumber(const char* column) const {
  const auto* value = present(column);
  if (!value) return std::nullopt;
  // A present non-number such as the string "12" throws instead of falling back; the message names
  // the row through text("id", ""), so a row without an id shows an empty id.
  if (!value->is_number()) {
    throw CloudRowError("Cannot read " + std::string(table_) + " row " + text("id", "") + ": " + column +
                        " is not a number (" + oneLineOfServerText(value->dump()) + ")");
  }
  return value->get<double>();
}

double CloudRowFields::number(const char* column, double fallback) const {
  return optionalNumber(column).value_or(fallback);
}

std::optional<LocalDateTime> CloudRowFields::dateTime(const char* column) const {
  const auto* value = present(column);
  // An unreadable date gives none rather than throwing, unlike a non-number in optionalNumber.
  return value ? parseIsoDateTime(textOf(*value)) : std::nullopt;
}

bool CloudRowFields::flag(const char* column) const {
  const auto* value = present(column);
  // A string "true" or the number 1 reads as false.
  return value && value->is_boolean() && value->get<bool>();
}

}  // namespace vandrelle
