// DatabaseService::getSpendingByCategory and getIncomeByCategory: totals per
// category between two dates (both inclusive, compared as stored text).
// SQLite picks the rows; the engine adds them up per category and currency,
// then converts once per currency.

#include "app/services/ledger/database_service.h"

#include <algorithm>
#include <map>
#include <utility>

#include "app/services/ledger/conversion_memo.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/stored_base_currency.h"
#include "platform/clock/iso_date_time.h"
#include "platform/sql/sql_row.h"
#include "platform/sql/sql_session.h"

namespace vandrelle {
namespace {

// Spending leaves out investment and equity accounts (debt accounts count);
// income counts every account, also a missing one. Transfers count in neither.
// The statements pick rows and leave the adding up to the engine:
// - no GROUP BY: SQLite would sort every matching row into a temporary B-tree
//   to find a handful of groups, which costs more than the scan itself;
// - NOT INDEXED: one pass in table order beats a jump from the income-flag
//   index into the table for every row, and fixes the order of the rows to
//   the one SQLite's SUM took, so the totals come out the same to the bit;
// - NOCASE folds ASCII case as lower() does, without a lowered copy per row;
// - CAST reads an amount as SUM does (a text amount by its numeric prefix).
constexpr const char* kSpendingRows =
    "SELECT t.category, t.currency, CAST(t.amount AS REAL) FROM transactions t NOT INDEXED "
    "WHERE t.is_income = 0 AND t.date >= ? AND t.date <= ? "
    "AND t.category COLLATE NOCASE NOT IN ('transfers', 'transfers_income') "
    "AND t.account_id IN (SELECT id FROM accounts "
    "WHERE lower(type) NOT IN ('investment', 'asset', 'liability', 'broker', 'real_estate', 'equity'))";
constexpr const char* kIncomeRows =
    "SELECT t.category, t.currency, CAST(t.amount AS REAL) FROM transactions t NOT INDEXED "
    "WHERE t.is_income = 1 AND t.date >= ? AND t.date <= ? "
    "AND t.category COLLATE NOCASE NOT IN ('transfers', 'transfers_income')";

// Sum per (category, currency), ordered by category and then currency as
// SQLite's text order would group them.
using CategorySums = std::map<std::pair<std::string, std::string>, double>;

CategorySums sumPerCategoryAndCurrency(SqlSession& session, const char* sql, const std::vector<SqlValue>& bounds) {
  CategorySums sums;
  session.forEach(sql, bounds, [&sums](SqlRow& row) {
    const double amount = readReal(row.at(2), "amount");
    sums[{readText(std::move(row.valueAt(0))), readText(std::move(row.valueAt(1)))}] += amount;
  });
  return sums;
}

Task<CategoryTotals> categoryTotals(const char* sql, LocalDateTime start, LocalDateTime end) {
  const auto base = storedBaseCurrency();
  return ledgerExecutor().run([sql, start, end, base] {
    const auto sums = ledgerJobs()
                          .run([sql, bounds = std::vector<SqlValue>{toIsoString(start), toIsoString(end)}](
                                   SqlSession& session) { return sumPerCategoryAndCurrency(session, sql, bounds); })
                          .wait();
    ConversionMemo conversions;
    std::map<std::string, double> byCategory;
    for (const auto& [key, total] : sums) {
      const auto& [category, currency] = key;
      byCategory[category] += conversions.convert(currency, base, 1.0) * total;
    }
    // Largest first; equal totals by name.
    std::vector<std::pair<std::string, double>> ordered(byCategory.begin(), byCategory.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    CategoryTotals totals = CategoryTotals::object();
    for (auto& [category, total] : ordered) totals[category] = total;
    return totals;
  });
}

}  // namespace

Task<CategoryTotals> DatabaseService::getSpendingByCategory(LocalDateTime start, LocalDateTime end) {
  return categoryTotals(kSpendingRows, start, end);
}

Task<CategoryTotals> DatabaseService::getIncomeByCategory(LocalDateTime start, LocalDateTime end) {
  return categoryTotals(kIncomeRows, start, end);
}

}  // namespace vandrelle
