// DatabaseService::getSpendingByCategory and getIncomeByCategory: totals per
// category between two dates (both inclusive, compared as stored text), added
// up by SQLite per category and currency, then converted once per currency.

#include "app/services/ledger/database_service.h"

#include <algorithm>
#include <map>
#include <utility>

#include "app/services/ledger/conversion_memo.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/report_base_currency.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// Spending leaves out investment and equity accounts (debt accounts count);
// income counts every account, also a missing one. Transfers count in neither.
constexpr const char* kSpendingSums =
    "SELECT t.category AS category, t.currency AS currency, SUM(t.amount) AS total "
    "FROM transactions t "
    "WHERE t.is_income = 0 AND t.date >= ? AND t.date <= ? "
    "AND t.account_id IN (SELECT id FROM accounts "
    "WHERE lower(type) NOT IN ('investment', 'asset', 'liability', 'broker', 'real_estate', 'equity')) "
    "AND lower(t.category) NOT IN ('transfers', 'transfers_income') "
    "GROUP BY t.category, t.currency";
constexpr const char* kIncomeSums =
    "SELECT t.category AS category, t.currency AS currency, SUM(t.amount) AS total FROM transactions t "
    "WHERE t.is_income = 1 AND t.date >= ? AND t.date <= ? "
    "AND lower(t.category) NOT IN ('transfers', 'transfers_income') "
    "GROUP BY t.category, t.currency";

struct CategorySum {
  std::string category;
  std::string currency;
  double total;
};

Task<CategoryTotals> categoryTotals(const char* sql, LocalDateTime start, LocalDateTime end) {
  const auto base = reportBaseCurrency();
  return ledgerExecutor().run([sql, start, end, base] {
    const auto sums = ledgerJobs()
                          .run([sql, bounds = std::vector<SqlValue>{toIsoString(start), toIsoString(end)}](
                                   SqlSession& session) {
                            std::vector<CategorySum> sums;
                            for (auto& row : session.query(sql, bounds))
                              sums.push_back({row.text("category"), row.text("currency"), row.real("total")});
                            return sums;
                          })
                          .wait();
    ConversionMemo conversions;
    std::map<std::string, double> byCategory;
    for (const auto& sum : sums) byCategory[sum.category] += conversions.convert(sum.currency, base, 1.0) * sum.total;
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
  return categoryTotals(kSpendingSums, start, end);
}

Task<CategoryTotals> DatabaseService::getIncomeByCategory(LocalDateTime start, LocalDateTime end) {
  return categoryTotals(kIncomeSums, start, end);
}

}  // namespace vandrelle
