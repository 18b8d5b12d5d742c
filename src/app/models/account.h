#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/clock/clock.h"

namespace vandrelle {

// One account of the user. Immutable: a changed account is built anew with
// every field. Accounts are the same account when their ids are equal.
class Account {
 public:
  struct Fields {
    std::string id{};
    std::string name{};
    // "checking", "savings", "broker", "equity" or "line_of_credit".
    std::string type{};
    // Current balance in `currency`; derived by the ledger engine.
    double balance = 0;
    std::string currency = "EUR";
    std::string institution{};
    std::optional<LocalDateTime> lastSynced{};
    std::string assetClass = "cash";
    std::string region = "global";
    std::string countryCode{};
    double targetAllocationPct = 0;
  };

  explicit Account(Fields fields) : fields_(std::move(fields)) {}

  // Every field, to build a changed account from: copy, change, construct.
  const Fields& fields() const { return fields_; }

  const std::string& id() const { return fields_.id; }
  const std::string& name() const { return fields_.name; }
  const std::string& type() const { return fields_.type; }
  double balance() const { return fields_.balance; }
  const std::string& currency() const { return fields_.currency; }
  const std::string& institution() const { return fields_.institution; }
  const std::optional<LocalDateTime>& lastSynced() const { return fields_.lastSynced; }
  const std::string& assetClass() const { return fields_.assetClass; }
  const std::string& region() const { return fields_.region; }
  const std::string& countryCode() const { return fields_.countryCode; }
  double targetAllocationPct() const { return fields_.targetAllocationPct; }

 private:
  Fields fields_;
};

}  // namespace vandrelle
