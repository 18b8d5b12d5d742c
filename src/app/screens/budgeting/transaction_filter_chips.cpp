/*
 * Computes the chips of the transactions tab's filter rows from the current filter. Each chip has
 * a label, whether it is highlighted, and the FilterChange a tap applies. mainFilterChips builds
 * the row of reset, recurring, account and amount chips. categoryFilterChips builds one side's
 * category row, where each tap carries the whole new selection. Account and category chips are
 * ordered by transaction count with a stable sort, and nothing here keeps state.
 */
#include "app/screens/budgeting/transaction_filter_chips.h"

#include <algorithm>
#include <optional>
#include <set>

namespace vandrelle {
namespace {

using Amount = FieldChange<double>;

struct AmountRange {
  const char* label;
  std::optional<double> min;
  std::optional<double> max;
};

// An open end clears the other bound when tapped.
constexpr AmountRange kAmountRanges[] = {
    {"< 10", std::nullopt, 10}, {"10 - 100", 10, 100}, {"100 - 500", 100, 500},
    {"500 - 2000", 500, 2000},  {"> 2000", 2000, std::nullopt},
};

// A key with no count counts 0, so such accounts or categories sort after those with transactions.
int countOf(const TransactionCounts& counts, const std::string& key) {
  const auto found = counts.find(key);
  return found == counts.end() ? 0 : found->second;
}

// Most transactions first; the order given among equal counts.
template <class T, class Key>
std::vector<T> byCount(std::vector<T> items, const TransactionCounts& counts, Key key) {
  // stable_sort keeps equal counts in the order given.
  std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
    return countOf(counts, key(a)) > countOf(counts, key(b));
  });
  return items;
}

std::set<std::string> selectedCategories(const TransactionFilters& filters) {
  const auto& categories = filters.categories();
  // No category filter gives an empty selection.
  return categories ? std::set<std::string>(categories->begin(), categories->end()) : std::set<std::string>();
}

FilterChange categoriesChange(const std::set<std::string>& selection) {
  const auto categories = applyCategories(selection);
  // An empty selection clears the field instead of storing an empty list.
  return {.categories = categories ? FieldChange<std::vector<std::string>>::to(*categories)
                                   : FieldChange<std::vector<std::string>>::cleared()};
}

FilterChip amountChip(const TransactionFilters& filters, const AmountRange& range) {
  // A missing bound matches anything: "> 2000" is highlighted whenever the minimum is 2000,
  // whatever the maximum.
  const bool minMatches = !range.min || filters.minAmount() == range.min;
  const bool maxMatches = !range.max || filters.maxAmount() == range.max;
  return {.label = range.label,
          .highlighted = minMatches && maxMatches,
          .change = {.minAmount = range.min ? Amount::toggled(filters.minAmount(), *range.min) : Amount::cleared(),
                     .maxAmount = range.max ? Amount::toggled(filters.maxAmount(), *range.max) : Amount::cleared()}};
}

}  // namespace

std::vector<FilterChip> mainFilterChips(const TransactionFilters& filters, const std::vector<Account>& accounts,
                                        const TransactionCounts& accountCounts) {
  const auto& categories = filters.categories();
  // "All" is highlighted only when no chip field is set; an empty category list counts as none.
  std::vector<FilterChip> chips{
      {.label = "All",
       .highlighted = !filters.accountId() && !filters.isRecurring() && !filters.minAmount() &&
                      !filters.maxAmount() && (!categories || categories->empty()),
       .change = {.reset = true}},
      {.label = "Recurring",
       .highlighted = filters.isRecurring() == true,
       .change = {.isRecurring = FieldChange<bool>::toggled(filters.isRecurring(), true)}},
  };
  // Account chips are counted by account id; the category row below counts by name.
  for (const auto& account : byCount(accounts, accountCounts, [](const Account& a) { return a.id(); })) {
    chips.push_back({.label = account.name(),
                     .highlighted = filters.accountId() == account.id(),
                     .change = {.accountId = FieldChange<std::string>::toggled(filters.accountId(), account.id())}});
  }
  for (const auto& range : kAmountRanges) chips.push_back(amountChip(filters, range));
  return chips;
}

std::vector<FilterChip> categoryFilterChips(const TransactionFilters& filters, const std::vector<Category>& categories,
                                            const TransactionCounts& categoryCounts, CategorySide side) {
  std::vector<Category> row;
  for (const auto& category : categories)
    if (!category.isInvestment() && category.isIncome() == (side == CategorySide::income)) row.push_back(category);
  row = byCount(std::move(row), categoryCounts, [](const Category& c) { return c.name(); });

  const auto selection = selectedCategories(filters);
  auto withoutRow = selection;
  // withoutRow keeps names selected in other rows, so this row's "All" clears only its own names.
  for (const auto& category : row) withoutRow.erase(category.name());
  std::vector<FilterChip> chips{{.label = "All",
                                 .highlighted = withoutRow.size() == selection.size(),
                                 .change = categoriesChange(withoutRow)}};
  for (const auto& category : row) {
    auto toggled = selection;
    // erase returns 0 when the name is absent, and then the name is inserted, so the chip flips
    // membership.
    if (!toggled.erase(category.name())) toggled.insert(category.name());
    chips.push_back({.label = category.name(),
                     .highlighted = selection.contains(category.name()),
                     .change = categoriesChange(toggled)});
  }
  return chips;
}

}  // namespace vandrelle
