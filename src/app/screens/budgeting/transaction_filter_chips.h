#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/category.h"
#include "app/providers/transaction_filters.h"
#include "app/screens/budgeting/transaction_filter_change.h"

namespace vandrelle {

// One chip of the transactions tab's filter rows: its label, whether the
// current filter highlights it, and what tapping it changes.
struct FilterChip {
  std::string label;
  bool highlighted = false;
  FilterChange change;
};

// Transactions per account id or per category name; a name without a count
// counts 0.
using TransactionCounts = std::map<std::string, int>;

// The first row: "All", "Recurring", one chip per account (most transactions
// first; ties in the order given), then "< 10", "10 - 100", "100 - 500",
// "500 - 2000" and "> 2000". The open-ended "< 10" and "> 2000" also clear
// the other bound, so after "10 - 100" the chip "> 2000" means at least 2000
// rather than nothing at all.
std::vector<FilterChip> mainFilterChips(const TransactionFilters& filters, const std::vector<Account>& accounts,
                                        const TransactionCounts& accountCounts);

// A category row: "All", then the visible categories of that side that are
// not investments (income: isIncome set; expense: not set), most
// transactions first, ties in catalogue order. A category chip adds its name
// to the selection or takes it out; the row's "All" takes out every name of
// the row.
enum class CategorySide { expense, income };
std::vector<FilterChip> categoryFilterChips(const TransactionFilters& filters, const std::vector<Category>& categories,
                                            const TransactionCounts& categoryCounts, CategorySide side);

}  // namespace vandrelle
