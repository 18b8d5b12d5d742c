// DatabaseService::getMonthlyReport: income and expenses of the current month
// and the eleven before it, added up by SQLite per month, currency and
// direction, then converted once per currency.

#include "app/services/ledger/database_service.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/conversion_memo.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/stored_base_currency.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// Twelve months: the current one plus eleven before it. This also stops the frame loop below.
constexpr int kReportMonths = 12;

// Transfers move money between the user's own accounts; investment, equity
// and debt accounts are not income or spending either.
constexpr const char* kMonthlySums =
    "SELECT strftime('%Y-%m', t.date) AS month, t.currency AS currency, t.is_income AS is_income, "
    "SUM(t.amount) AS total FROM transactions t JOIN accounts a ON t.account_id = a.id "
    "WHERE t.date >= ? "
    "AND lower(a.type) NOT IN ('broker', 'investment', 'asset', 'liability', 'credit_card', 'loan', 'mortgage', "
    "'equity', 'real_estate') "
    "AND lower(t.category) NOT IN ('transfers', 'transfers_income') "
    "GROUP BY month, t.currency, t.is_income ORDER BY month";

// One SQL group: a month key, a currency and a direction, with that group's summed amount.
struct MonthlySum {
  std::string month;
  std::string currency;
  bool isIncome;
  double total;
};

std::vector<MonthlySum> readMonthlySums(SqlSession& session, const std::string& startBound) {
  std::vector<MonthlySum> sums;
  for (auto& row : session.query(kMonthlySums, {startBound})) {
    // strftime gives NULL for a date it cannot read. Such a group fits no month, so the read fails
    // rather than silently dropping its amounts.
    if (row.isNull("month")) throw std::runtime_error("A transaction's date is not a date SQLite can read");
    sums.push_back({row.text("month"), row.text("currency"), row.real("is_income") != 0, row.real("total")});
  }
  return sums;
}

}  // namespace

Task<std::vector<ReportRow>> DatabaseService::getMonthlyReport() {
  const auto current = CalendarMonth::of(Clock::now());
  const auto base = storedBaseCurrency();
  return ledgerExecutor().run([current, base] {
    auto first = current;
    // Eleven steps back: for a current month of March, first is April of the previous year.
    for (int i = 1; i < kReportMonths; ++i) first = first.previous();
    const auto sums = ledgerJobs()
                          .run([startBound = toIsoString(first.firstDay())](SqlSession& session) {
                            return readMonthlySums(session, startBound);
                          })
                          .wait();
    std::map<std::string, std::pair<double, double>> frame;  // month → income, expenses
    // Every month of the window gets a zero row, so months without transactions still appear. The
    // std::map keeps the keys in order, so rows come out oldest first.
    for (auto month = first; frame.size() < kReportMonths; month = month.next()) frame[month.key()] = {0.0, 0.0};
    ConversionMemo conversions;
    for (const auto& sum : sums) {
      const auto month = frame.find(sum.month);
      if (month == frame.end()) continue;  // dated after the current month
      // The rate for one unit is fetched through the memo and multiplied by the group total. A
      // total of 50 at a rate of 2 adds 100.
      const double amount = conversions.convert(sum.currency, base, 1.0) * sum.total;
      (sum.isIncome ? month->second.first : month->second.second) += amount;
    }
    std::vector<ReportRow> rows;
    // Each row carries the month key and the two base-currency figures, income and expenses.
    for (const auto& [month, figures] : frame) {
      ReportRow row = ReportRow::object();
      row["month"] = month;
      row["income"] = figures.first;
      row["expenses"] = figures.second;
      rows.push_back(std::move(row));
    }
    return rows;
  });
}

}  // namespace vandrelle
