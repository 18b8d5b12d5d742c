/*
 * Tests the pure chip logic of the Transactions tab: `mainFilterChips` and `categoryFilterChips`
 * build chips from the current `TransactionFilters`, and `updatedFilter` applies a chip's `change`
 * to give the next filter record. The helpers `tapMain` and `tapCategory` stand in for taps by
 * rebuilding the chips from the latest filters before each tap, since which chip is highlighted
 * and what it changes depend on the current selection. `withSearch`, `withWindow` and
 * `applyCategories` are checked apart from the chips.
 */
#include "app/screens/budgeting/transaction_filter_chips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// Account "d" has no entry in `kAccountCounts`, so it counts as zero and sorts last among the
// accounts.
const std::vector<Account> kAccounts{
    Account({.id = "a", .name = "Alpha"}), Account({.id = "b", .name = "Beta"}),
    Account({.id = "c", .name = "Cash"}), Account({.id = "d", .name = "Daily"})};
// Beta has the most transactions (5); Alpha and Cash tie at 2, and the expected row keeps them in
// the order of `kAccounts`.
const TransactionCounts kAccountCounts{{"a", 2}, {"b", 5}, {"c", 2}};

// A filter with a date window and a search, as the tab keeps it.
TransactionFilters windowed() {
  // `from` is a bare date and `to` the last second of 31 March, so the window covers whole days at
  // both ends.
  return TransactionFilters({.from = localDate(2025, 10, 1), .to = localDateTime(2026, 3, 31, 23, 59, 59),
                             .searchQuery = "coff"});
}

std::vector<std::string> labelsOf(const std::vector<FilterChip>& chips) {
  std::vector<std::string> labels;
  for (const auto& chip : chips) labels.push_back(chip.label);
  return labels;
}

std::vector<std::string> highlighted(const std::vector<FilterChip>& chips) {
  std::vector<std::string> labels;
  for (const auto& chip : chips)
    if (chip.highlighted) labels.push_back(chip.label);
  return labels;
}

// Taps the chips of the first row named in `labels`, one after another.
TransactionFilters tapMain(TransactionFilters filters, std::initializer_list<const char*> labels) {
  for (const char* label : labels) {
    const auto chips = mainFilterChips(filters, kAccounts, kAccountCounts);
    bool found = false;
    for (const auto& chip : chips) {
      if (chip.label != label) continue;
      filters = updatedFilter(filters, "coff", chip.change);
      found = true;
    }
    // A label that is not found leaves the filters unchanged and only records a non-fatal failure,
    // so later taps still run.
    EXPECT_TRUE(found) << "no chip " << label;
  }
  return filters;
}

// With the default empty `counts` every category counts as zero.
TransactionFilters tapCategory(TransactionFilters filters, CategorySide side, const char* label,
                               const TransactionCounts& counts = {}) {
  for (const auto& chip : categoryFilterChips(filters, Category::defaultCategories(), counts, side))
    if (chip.label == label) return updatedFilter(filters, "coff", chip.change);
  ADD_FAILURE() << "no chip " << label;
  return filters;
}

// The order is "All", "Recurring", the accounts by count (Beta 5, Alpha 2, Cash 2, Daily 0), then
// the five amount ranges. With nothing chosen, only "All" is highlighted.
TEST(TransactionFilterChips, FirstRowListsAccountsByCountThenTheAmounts) {
  EXPECT_EQ((std::vector<std::string>{"All", "Recurring", "Beta", "Alpha", "Cash", "Daily", "< 10", "10 - 100",
                                      "100 - 500", "500 - 2000", "> 2000"}),
            labelsOf(mainFilterChips(windowed(), kAccounts, kAccountCounts)));
  EXPECT_EQ((std::vector<std::string>{"All"}), highlighted(mainFilterChips(windowed(), kAccounts, kAccountCounts)));
}

// Each amount chip sets both bounds together: a later range replaces the earlier one rather than
// narrowing it, so "10 - 100" then "> 2000" leaves min 2000 and no max. Tapping the highlighted
// range again clears both bounds, and "All" is highlighted again.
TEST(TransactionFilterChips, AmountChipsSetTheirBounds) {
  const struct {
    const char* label;
    std::initializer_list<const char*> taps;
    std::optional<double> min;
    std::optional<double> max;
    std::vector<std::string> highlighted;
  } cases[] = {
      {"under ten", {"< 10"}, std::nullopt, 10, {"< 10"}},
      {"ten to a hundred", {"10 - 100"}, 10, 100, {"10 - 100"}},
      {"over two thousand", {"> 2000"}, 2000, std::nullopt, {"> 2000"}},
      {"a range, then over two thousand: at least 2000", {"10 - 100", "> 2000"}, 2000, std::nullopt, {"> 2000"}},
      {"a range, then under ten: below 10", {"500 - 2000", "< 10"}, std::nullopt, 10, {"< 10"}},
      {"the highlighted range again clears both", {"10 - 100", "10 - 100"}, std::nullopt, std::nullopt, {"All"}},
      {"one range after another", {"10 - 100", "100 - 500"}, 100, 500, {"100 - 500"}},
      {"under ten twice", {"< 10", "< 10"}, std::nullopt, std::nullopt, {"All"}},
  };
  for (const auto& c : cases) {
    const auto filters = tapMain(windowed(), c.taps);
    EXPECT_EQ(c.min, filters.minAmount()) << c.label;
    EXPECT_EQ(c.max, filters.maxAmount()) << c.label;
    EXPECT_EQ(c.highlighted, highlighted(mainFilterChips(filters, kAccounts, kAccountCounts))) << c.label;
  }
}

// Tapping Alpha while Beta is chosen switches the account. Tapping the chosen Alpha again clears
// it to no account, and a second tap on Recurring gives no value (nullopt) rather than false.
TEST(TransactionFilterChips, RecurringAndAccountChipsToggle) {
  auto filters = tapMain(windowed(), {"Recurring", "Beta"});
  EXPECT_EQ(true, filters.isRecurring());
  EXPECT_EQ("b", filters.accountId());
  EXPECT_EQ((std::vector<std::string>{"Recurring", "Beta"}),
            highlighted(mainFilterChips(filters, kAccounts, kAccountCounts)));
  filters = tapMain(filters, {"Alpha"});
  EXPECT_EQ("a", filters.accountId());
  filters = tapMain(filters, {"Recurring", "Alpha"});
  EXPECT_EQ(std::nullopt, filters.isRecurring());
  EXPECT_EQ(std::nullopt, filters.accountId());
}

// "All" in the first row also drops the chosen expense category. Only `from`, `to` and the search
// text stay.
TEST(TransactionFilterChips, FirstAllClearsEveryChipAndKeepsWindowAndSearch) {
  auto filters = tapCategory(tapMain(windowed(), {"Recurring", "Beta", "10 - 100"}), CategorySide::expense, "Health");
  filters = tapMain(filters, {"All"});
  EXPECT_EQ(TransactionFilters({.from = windowed().from(), .to = windowed().to(), .searchQuery = "coff"}), filters);
}

// Travel and Health both count 4 and the row shows Travel first. Dividends (9) sits in the income
// row, which holds only its own five categories after "All".
TEST(TransactionFilterChips, CategoryRowsHoldTheirSideByCount) {
  const TransactionCounts counts{{"Health", 4}, {"Travel", 4}, {"Dividends", 9}};
  const auto expense = labelsOf(categoryFilterChips(windowed(), Category::defaultCategories(), counts,
                                                    CategorySide::expense));
  EXPECT_EQ((std::vector<std::string>{"All", "Travel", "Health", "Housing and Utilities", "Groceries"}),
            std::vector<std::string>(expense.begin(), expense.begin() + 5));
  EXPECT_EQ(17u, expense.size());  // "All" and the sixteen expense categories
  EXPECT_EQ((std::vector<std::string>{"All", "Dividends", "Salary", "Gifts Received", "Others", "Transfers"}),
            labelsOf(categoryFilterChips(windowed(), Category::defaultCategories(), counts, CategorySide::income)));

  // The added category is built with the flags true and false. Its absence from the expense row
  // shows that such a category gets no chip there.
  std::vector<Category> withInvestment = Category::defaultCategories();
  withInvestment.emplace_back("custom_1", "Stocks", withInvestment.front().icon(), withInvestment.front().color(),
                              true, false);
  const auto rows = labelsOf(categoryFilterChips(windowed(), withInvestment, {}, CategorySide::expense));
  EXPECT_EQ(rows.end(), std::find(rows.begin(), rows.end(), "Stocks"));
}

// Removing the last category leaves `categories()` as nullopt, not an empty list. Both rows then
// highlight only "All".
TEST(TransactionFilterChips, CategoryChipsAddTakeOutAndClear) {
  auto filters = tapCategory(windowed(), CategorySide::expense, "Groceries");
  EXPECT_EQ((std::vector<std::string>{"Groceries"}), filters.categories());
  filters = tapCategory(filters, CategorySide::expense, "Groceries");
  EXPECT_EQ(std::nullopt, filters.categories());
  for (auto side : {CategorySide::expense, CategorySide::income})
    EXPECT_EQ((std::vector<std::string>{"All"}),
              highlighted(categoryFilterChips(filters, Category::defaultCategories(), {}, side)));

  // Categories of both sides share one list, kept sorted: Salary then Travel. An "All" chip takes
  // out only the categories of its own side, so the expense "All" keeps Salary.
  filters = tapCategory(tapCategory(filters, CategorySide::income, "Salary"), CategorySide::expense, "Travel");
  EXPECT_EQ((std::vector<std::string>{"Salary", "Travel"}), filters.categories());
  EXPECT_EQ((std::vector<std::string>{"Travel"}),
            highlighted(categoryFilterChips(filters, Category::defaultCategories(), {}, CategorySide::expense)));
  filters = tapCategory(filters, CategorySide::expense, "All");
  EXPECT_EQ((std::vector<std::string>{"Salary"}), filters.categories());
  filters = tapCategory(filters, CategorySide::income, "All");
  EXPECT_EQ(std::nullopt, filters.categories());
}

// Because categories are sorted and each chip sets its own field, the order of taps does not
// matter: both records compare equal and hash the same.
TEST(TransactionFilterChips, TheSameSelectionInAnotherOrderIsTheSameRecord) {
  const auto one = tapCategory(tapCategory(tapMain(windowed(), {"Beta", "< 10"}), CategorySide::expense, "Travel"),
                               CategorySide::expense, "Health");
  const auto other = tapMain(tapCategory(tapCategory(windowed(), CategorySide::expense, "Health"),
                                         CategorySide::expense, "Travel"),
                             {"< 10", "Beta"});
  EXPECT_EQ(one, other);
  EXPECT_EQ(std::hash<TransactionFilters>{}(one), std::hash<TransactionFilters>{}(other));
}

// `withSearch` and `withWindow` each replace one field and keep the account and the other field.
TEST(TransactionFilterChange, SearchAndWindowReplaceOnlyTheirFields) {
  const auto filters = tapMain(windowed(), {"Beta"});
  const auto searched = withSearch(filters, "  ");
  EXPECT_EQ("  ", searched.searchQuery());  // blanks are passed as they are
  EXPECT_EQ("b", searched.accountId());
  const auto moved = withWindow(searched, {localDate(2025, 1, 1), localDateTime(2025, 12, 31, 23, 59, 59)});
  EXPECT_EQ(localDate(2025, 1, 1), moved.from());
  EXPECT_EQ("b", moved.accountId());
  EXPECT_EQ("  ", moved.searchQuery());
  // A chip writes the search text the field holds into the record.
  EXPECT_EQ("", updatedFilter(TransactionFilters(), "", FilterChange{}).searchQuery());
}

TEST(TransactionFilterChange, AppliedCategoriesAreSortedOrNone) {
  // An empty list gives nullopt, so "no categories" has one form.
  EXPECT_EQ(std::nullopt, applyCategories({}));
  EXPECT_EQ((std::vector<std::string>{"Health", "Travel"}), applyCategories({"Travel", "Health"}));
}

}  // namespace
}  // namespace vandrelle
