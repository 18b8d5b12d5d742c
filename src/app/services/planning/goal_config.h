#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/clock/clock.h"

namespace vandrelle {

// The automation settings of one savings goal: an account whose balance caps
// the saved amount, and a periodic automatic saving. Every field is optional;
// a configuration with none removes the goal's automation.
struct GoalConfig {
  std::optional<std::string> linkedAccountId{};
  // Added to the saved amount each time a saving is due.
  std::optional<double> autoSaveAmount{};
  // "daily", "weekly" or "monthly"; any other text is never due.
  std::optional<std::string> autoSaveFrequency{};
  // When the last automatic saving was made.
  std::optional<LocalDateTime> lastAutoSaveDate{};

  // Exactly the four members linkedAccountId, autoSaveAmount,
  // autoSaveFrequency, lastAutoSaveDate in this order, null when absent; the
  // amount as a real (50.0), the date as local ISO-8601 text. Throws
  // std::invalid_argument for an amount that is not finite.
  nlohmann::ordered_json toMap() const;
  // Missing and null members are absent; a date text that does not parse is
  // absent. Throws std::invalid_argument when a member is of another kind
  // (the id or the frequency not text, the amount not a number, the date not
  // text), or when `map` is not an object.
  static GoalConfig fromMap(const nlohmann::ordered_json& map);
};

}  // namespace vandrelle
