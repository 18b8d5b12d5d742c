#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/providers/category_totals_windows.h"
#include "app/providers/transaction_filters.h"

namespace vandrelle {

// What a chip does to one field of the transaction filter: leaves it as it
// is, sets it to a value, or clears it.
//
// A plain value. Threads: any.
template <class T>
class FieldChange {
 public:
  static FieldChange kept() { return FieldChange(); }
  static FieldChange to(T value) { return FieldChange(true, std::move(value)); }
  static FieldChange cleared() { return FieldChange(true, std::nullopt); }
  // Cleared when the field holds `value` now, else set to it: a chip tapped
  // a second time takes its restriction back.
  static FieldChange toggled(const std::optional<T>& current, T value) {
    return current == value ? cleared() : to(std::move(value));
  }

  std::optional<T> applyTo(const std::optional<T>& current) const { return given_ ? value_ : current; }

  bool operator==(const FieldChange&) const = default;

 private:
  FieldChange() = default;
  FieldChange(bool given, std::optional<T> value) : given_(given), value_(std::move(value)) {}

  bool given_ = false;
  std::optional<T> value_;
};

// The chip fields a tap changes; `reset` clears all five at once.
struct FilterChange {
  FieldChange<std::string> accountId = FieldChange<std::string>::kept();
  FieldChange<std::vector<std::string>> categories = FieldChange<std::vector<std::string>>::kept();
  FieldChange<bool> isRecurring = FieldChange<bool>::kept();
  FieldChange<double> minAmount = FieldChange<double>::kept();
  FieldChange<double> maxAmount = FieldChange<double>::kept();
  bool reset = false;

  bool operator==(const FilterChange&) const = default;
};

// The record after a chip tap: the chip fields changed as `change` says, the
// date window carried over and the search text as the search.
TransactionFilters updatedFilter(const TransactionFilters& current, const std::string& searchText,
                                 const FilterChange& change);
// The same record with another date window, or another search.
TransactionFilters withWindow(const TransactionFilters& current, const DateWindow& window);
TransactionFilters withSearch(const TransactionFilters& current, const std::string& searchText);

// A selection of category names as the filter holds it: sorted ascending,
// or none when nothing is selected.
std::optional<std::vector<std::string>> applyCategories(const std::set<std::string>& names);

}  // namespace vandrelle
