/*
 * Builds a new TransactionFilters from an old one. It applies a chip's FilterChange field by
 * field, or a new date window, or new search text. Each function copies the fields and builds a
 * fresh record, leaving the input unchanged.
 */
#include "app/screens/budgeting/transaction_filter_change.h"

namespace vandrelle {

TransactionFilters updatedFilter(const TransactionFilters& current, const std::string& searchText,
                                 const FilterChange& change) {
  // Only the window and search are seeded. On reset the five chip fields keep Fields' defaults.
  TransactionFilters::Fields fields{.from = current.from(), .to = current.to(), .searchQuery = searchText};
  if (change.reset) return TransactionFilters(std::move(fields));
  // applyTo keeps the current value unless the chip gave one, and a given value, which may be
  // none, replaces it.
  fields.accountId = change.accountId.applyTo(current.accountId());
  fields.categories = change.categories.applyTo(current.categories());
  fields.isRecurring = change.isRecurring.applyTo(current.isRecurring());
  fields.minAmount = change.minAmount.applyTo(current.minAmount());
  fields.maxAmount = change.maxAmount.applyTo(current.maxAmount());
  return TransactionFilters(std::move(fields));
}

TransactionFilters withWindow(const TransactionFilters& current, const DateWindow& window) {
  auto fields = current.fields();
  fields.from = window.start;
  fields.to = window.end;
  return TransactionFilters(std::move(fields));
}

TransactionFilters withSearch(const TransactionFilters& current, const std::string& searchText) {
  auto fields = current.fields();
  fields.searchQuery = searchText;
  return TransactionFilters(std::move(fields));
}

std::optional<std::vector<std::string>> applyCategories(const std::set<std::string>& names) {
  if (names.empty()) return std::nullopt;
  // std::set iterates in ascending order without duplicates, so the list comes out sorted and
  // unique.
  return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace vandrelle
