#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/clock/clock.h"

namespace vandrelle {

// A pulled value of the wrong type. The message names the table, the row's
// id and the column: "Cannot read transactions row t1: amount is not a
// number ("12")".
class CloudRowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The columns of one remote row under the pull's reading rules. A value is
// missing when its column is absent or null. Borrows `row`, which must
// outlive it.
//
// Threads: a value; any thread.
class CloudRowFields {
 public:
  CloudRowFields(const char* table, const nlohmann::json& row) : table_(table), row_(row) {}

  // A string as it is, any other present value as its JSON text.
  std::string text(const char* column, const std::string& fallback) const;
  std::optional<std::string> optionalText(const char* column) const;
  // A JSON number, integer or real; another present type throws CloudRowError.
  double number(const char* column, double fallback) const;
  std::optional<double> optionalNumber(const char* column) const;
  // The value's text read as ISO-8601; none when missing or unreadable.
  std::optional<LocalDateTime> dateTime(const char* column) const;
  // True only for the JSON boolean true.
  bool flag(const char* column) const;
  // The present value, or null.
  const nlohmann::json* present(const char* column) const;

 private:
  const char* table_;
  const nlohmann::json& row_;
};

}  // namespace vandrelle
