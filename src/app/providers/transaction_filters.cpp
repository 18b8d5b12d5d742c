/*
 * Turns a filter into the engine's query and gives filters the equality and hash that let them key
 * providers. Both cover the same eight fields, so equal filters always hash alike; a field added
 * to Fields needs a place in toQuery, operator== and the hash.
 */
#include "app/providers/transaction_filters.h"

#include "app/providers/hash_combine.h"

namespace vandrelle {
namespace {

template <class T>
std::size_t hashOf(const T& value) {
  return std::hash<T>{}(value);
}

// Starts from 0 and folds each name in turn. ["a", "b"] and ["b", "a"] therefore combine
// differently, and an absent list, like an empty one, gives 0.
std::size_t hashOfNames(const std::optional<std::vector<std::string>>& names) {
  std::size_t seed = 0;
  if (names) {
    for (const auto& name : *names) hashCombine(seed, name);
  }
  return seed;
}

// Hashes the tick count since the epoch, so two times hash alike exactly when their counts match;
// an absent time hashes as an empty optional.
std::size_t hashOfTime(const std::optional<LocalDateTime>& time) {
  return time ? hashOf(time->time_since_epoch().count()) : hashOf(std::optional<long long>());
}

}  // namespace

TransactionQuery TransactionFilters::toQuery() const {
  return TransactionQuery{.accountId = fields_.accountId,
                          .categories = fields_.categories,
                          .from = fields_.from,
                          .to = fields_.to,
                          .minAmount = fields_.minAmount,
                          .maxAmount = fields_.maxAmount,
                          .isRecurring = fields_.isRecurring,
                          .searchQuery = fields_.searchQuery};
}

// Compares the same eight fields that the hash reads, keeping hash and equality in agreement for
// provider keys.
bool operator==(const TransactionFilters& a, const TransactionFilters& b) {
  const auto& x = a.fields_;
  const auto& y = b.fields_;
  return x.accountId == y.accountId && x.categories == y.categories && x.from == y.from && x.to == y.to &&
         x.searchQuery == y.searchQuery && x.isRecurring == y.isRecurring && x.minAmount == y.minAmount &&
         x.maxAmount == y.maxAmount;
}

}  // namespace vandrelle

// Reaches the anonymous-namespace helpers through vandrelle::, where they are visible from outside
// the namespace block.
std::size_t std::hash<vandrelle::TransactionFilters>::operator()(const vandrelle::TransactionFilters& f) const {
  using vandrelle::hashOf;
  return hashOf(f.accountId()) ^ vandrelle::hashOfNames(f.categories()) ^ vandrelle::hashOfTime(f.from()) ^
         vandrelle::hashOfTime(f.to()) ^ hashOf(f.searchQuery()) ^ hashOf(f.isRecurring()) ^ hashOf(f.minAmount()) ^
         hashOf(f.maxAmount());
}
