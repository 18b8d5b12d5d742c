#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/clock/clock.h"

namespace vandrelle {

// A series that generates transactions. Immutable; changed through
// `copyWith`. Series are the same when their ids are equal.
class RecurringTransaction {
 public:
  struct Fields {
    std::string id{};
    std::string accountId{};
    double amount = 0;
    std::string description{};
    // Category NAME of each generated transaction.
    std::string category{};
    bool isIncome = false;
    std::string currency{};
    // "weekly", "monthly" or "yearly"; any other text behaves as "monthly".
    std::string frequency{};
    // The first due occurrence.
    LocalDateTime nextDate{};
    // Only active series generate transactions.
    bool isActive = true;
    std::optional<std::string> linkedHoldingId{};
  };

  // Replacements for copyWith; an absent value keeps the field.
  struct Changes {
    std::optional<bool> isActive{};
  };

  explicit RecurringTransaction(Fields fields) : fields_(std::move(fields)) {}

  // A copy with the given fields replaced; it never clears a field.
  RecurringTransaction copyWith(const Changes& changes) const;

  // The occurrence after `from`. "weekly": exactly 7 × 24 hours of elapsed
  // time later (the clock time moves by an hour across a daylight-saving
  // change); a `from` in the hour that repeats when clocks go back counts
  // from its first occurrence (Clock::toInstant), so every run and process
  // walks a series through the same dates. "yearly": the same month and day a year on, at local midnight.
  // Otherwise one month on, at local midnight. A day past the end of the
  // target month is clamped to its last day (31 January → 29 February 2024).
  LocalDateTime calculateNextOccurrence(LocalDateTime from) const;

  const std::string& id() const { return fields_.id; }
  const std::string& accountId() const { return fields_.accountId; }
  double amount() const { return fields_.amount; }
  const std::string& description() const { return fields_.description; }
  const std::string& category() const { return fields_.category; }
  bool isIncome() const { return fields_.isIncome; }
  const std::string& currency() const { return fields_.currency; }
  const std::string& frequency() const { return fields_.frequency; }
  LocalDateTime nextDate() const { return fields_.nextDate; }
  bool isActive() const { return fields_.isActive; }
  const std::optional<std::string>& linkedHoldingId() const { return fields_.linkedHoldingId; }

 private:
  Fields fields_;
};

}  // namespace vandrelle
