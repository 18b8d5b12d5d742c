#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/ledger/transaction_query.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// The filter of a transaction list, the key of `firstTransactionsProvider`
// and `transactionKeysProvider`. Every field is optional and absent by
// default; the condition each one becomes is the engine's (TransactionQuery).
//
// Equal filters key the same provider member, so equality covers every field:
// the category lists compare element by element in order, and an absent list
// differs from an empty one (although neither restricts anything).
//
// Immutable. Threads: any.
class TransactionFilters {
 public:
  struct Fields {
    std::optional<std::string> accountId{};
    // Category names; an empty list restricts nothing.
    std::optional<std::vector<std::string>> categories{};
    std::optional<LocalDateTime> from{};
    std::optional<LocalDateTime> to{};
    std::optional<std::string> searchQuery{};
    // True keeps only transactions generated from recurring series.
    std::optional<bool> isRecurring{};
    std::optional<double> minAmount{};
    std::optional<double> maxAmount{};
  };

  TransactionFilters() = default;
  explicit TransactionFilters(Fields fields) : fields_(std::move(fields)) {}

  const Fields& fields() const { return fields_; }
  const std::optional<std::string>& accountId() const { return fields_.accountId; }
  const std::optional<std::vector<std::string>>& categories() const { return fields_.categories; }
  const std::optional<LocalDateTime>& from() const { return fields_.from; }
  const std::optional<LocalDateTime>& to() const { return fields_.to; }
  const std::optional<std::string>& searchQuery() const { return fields_.searchQuery; }
  const std::optional<bool>& isRecurring() const { return fields_.isRecurring; }
  const std::optional<double>& minAmount() const { return fields_.minAmount; }
  const std::optional<double>& maxAmount() const { return fields_.maxAmount; }

  // The engine's query of these eight fields, without a row limit.
  TransactionQuery toQuery() const;

  friend bool operator==(const TransactionFilters& a, const TransactionFilters& b);

 private:
  Fields fields_;
};

}  // namespace vandrelle

// The exclusive or of the fields' hashes; the category list gives an
// order-dependent combination of its names, an absent list that of an empty one.
template <>
struct std::hash<vandrelle::TransactionFilters> {
  std::size_t operator()(const vandrelle::TransactionFilters& filters) const;
};
