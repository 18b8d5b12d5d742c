#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clock/clock.h"

namespace vandrelle {

// One income or expense entry of an account. Immutable; changed through
// `copyWith`. Transactions are the same entry when their ids are equal.
class Transaction {
 public:
  struct Fields {
    // A UUID, or "rt-<series id>-<occurrence>" for generated entries.
    std::string id{};
    std::string accountId{};
    // As entered, in `currency`; `isIncome` gives the direction, not the sign.
    double amount = 0;
    LocalDateTime date{};
    std::string description{};
    // The NAME of a category; see Category::getByName.
    std::string category{};
    bool isIncome = false;
    std::string currency{};
    std::optional<std::string> originalDescription{};
    // A JSON object of extra keys, such as pending holding links of an import.
    std::optional<nlohmann::ordered_json> metadata{};
    bool isReconciled = false;
    std::optional<std::string> receiptPath{};
    std::vector<std::string> tags{};
    std::optional<std::string> linkedHoldingId{};
  };

  // Replacements for copyWith; an absent value (or a JSON null metadata)
  // keeps the field.
  struct Changes {
    std::optional<std::string> accountId{};
    std::optional<double> amount{};
    std::optional<std::string> category{};
    std::optional<std::string> currency{};
    std::optional<LocalDateTime> date{};
    std::optional<std::string> description{};
    std::optional<bool> isIncome{};
    std::optional<nlohmann::ordered_json> metadata{};
    std::optional<std::string> linkedHoldingId{};
  };

  // A JSON null metadata counts as none.
  explicit Transaction(Fields fields);

  // A copy with the given fields replaced; it never clears a field.
  Transaction copyWith(const Changes& changes) const;

  const std::string& id() const { return fields_.id; }
  const std::string& accountId() const { return fields_.accountId; }
  double amount() const { return fields_.amount; }
  LocalDateTime date() const { return fields_.date; }
  const std::string& description() const { return fields_.description; }
  const std::string& category() const { return fields_.category; }
  bool isIncome() const { return fields_.isIncome; }
  const std::string& currency() const { return fields_.currency; }
  const std::optional<std::string>& originalDescription() const { return fields_.originalDescription; }
  const std::optional<nlohmann::ordered_json>& metadata() const { return fields_.metadata; }
  bool isReconciled() const { return fields_.isReconciled; }
  const std::optional<std::string>& receiptPath() const { return fields_.receiptPath; }
  const std::vector<std::string>& tags() const { return fields_.tags; }
  const std::optional<std::string>& linkedHoldingId() const { return fields_.linkedHoldingId; }

 private:
  Fields fields_;
};

}  // namespace vandrelle
