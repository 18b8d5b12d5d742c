// DatabaseService::getHistoricalPositions: the accounts and holdings at the
// end of many months from one read of each table.

#include "app/services/ledger/database_service.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>

#include "app/services/ledger/account_rows.h"
#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/conversion_memo.h"
#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/month_end_positions.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// A transaction after the earliest month end asked for, as rewinding needs it.
struct DatedLaterTransaction {
  std::string date;  // stored text; compared as SQLite compares it
  std::string accountId;
  double amount;
  bool isIncome;
  std::string currency;
};

// What the one job reads: the live accounts and holdings, the snapshot rows
// of the months asked for (table order, per month) and the transactions
// after the earliest past month's end.
struct StoredPositions {
  std::vector<Account> accounts;
  std::vector<InvestmentHolding> holdings;
  std::unordered_map<std::string, std::vector<DriftHoldingSnapshot>> snapshotsByMonth;
  std::vector<DatedLaterTransaction> later;
};

StoredPositions readStoredPositions(SqlSession& session, const std::vector<std::string>& pastMonths,
                                    const std::optional<std::string>& earliestEnd) {
  StoredPositions stored{readAccounts(session), readHoldings(session), {}, {}};
  if (pastMonths.empty()) return stored;
  for (auto& row : HoldingSnapshotsTable::instance().select(
           session, "WHERE month IN (SELECT value FROM json_each(?))", {nlohmann::json(pastMonths).dump()}))
    stored.snapshotsByMonth[row.month].push_back(std::move(row));
  // One table scan, as the one-month read does; sorted below.
  session.forEach("SELECT date, account_id, amount, is_income, currency FROM transactions WHERE +date > ?",
                  {*earliestEnd}, [&](SqlRow& row) {
                    stored.later.push_back({readText(std::move(row.valueAt(0))), readText(std::move(row.valueAt(1))),
                                            readReal(row.at(2), "amount"), readFlag(row.at(3), "is_income"),
                                            readText(std::move(row.valueAt(4)))});
                  });
  return stored;
}

// The balances of every account at the end of each past month, swept from
// the newest month back: each month undoes only the transactions between its
// end and the end of the month after it. Keyed by month.
std::unordered_map<std::string, std::vector<Account>> rewindMonths(std::vector<std::string> pastMonths,
                                                                   StoredPositions& stored) {
  std::sort(pastMonths.begin(), pastMonths.end(), std::greater<>());
  std::stable_sort(stored.later.begin(), stored.later.end(),
            [](const DatedLaterTransaction& a, const DatedLaterTransaction& b) { return a.date > b.date; });
  std::unordered_map<std::string, std::size_t> indexOf;
  std::vector<double> balances;
  for (const auto& account : stored.accounts) {
    indexOf.emplace(account.id(), balances.size());
    balances.push_back(account.balance());
  }
  ConversionMemo conversions;
  std::unordered_map<std::string, std::vector<Account>> byMonth;
  auto next = stored.later.begin();
  for (const auto& month : pastMonths) {
    if (byMonth.contains(month)) continue;
    const std::string monthEnd = toIsoString(CalendarMonth::parse(month).end());
    for (; next != stored.later.end() && next->date > monthEnd; ++next) {
      const auto found = indexOf.find(next->accountId);
      if (found == indexOf.end()) continue;
      const Account& account = stored.accounts[found->second];
      const double amount = conversions.convert(next->currency, account.currency(), next->amount);
      balances[found->second] += next->isIncome ? -amount : amount;
    }
    auto& accounts = byMonth[month];
    accounts.reserve(stored.accounts.size());
    for (std::size_t i = 0; i < stored.accounts.size(); ++i)
      accounts.push_back(withRewoundBalance(stored.accounts[i], balances[i]));
  }
  return byMonth;
}

}  // namespace

Task<std::vector<MonthPositions>> DatabaseService::getHistoricalPositions(std::vector<std::string> months) {
  return ledgerExecutor().run([months = std::move(months)] {
    const std::string current = CalendarMonth::of(Clock::now()).key();
    std::vector<std::string> pastMonths;
    std::optional<std::string> earliestEnd;
    for (const auto& month : months) {
      const auto end = toIsoString(CalendarMonth::parse(month).end());
      if (month == current) continue;
      pastMonths.push_back(month);
      if (!earliestEnd || end < *earliestEnd) earliestEnd = end;
    }
    auto stored = ledgerJobs()
                      .run([pastMonths, earliestEnd](SqlSession& session) {
                        return readStoredPositions(session, pastMonths, earliestEnd);
                      })
                      .wait();
    auto rewound = rewindMonths(pastMonths, stored);
    std::vector<MonthPositions> result;
    result.reserve(months.size());
    for (const auto& month : months) {
      if (month == current) {
        result.push_back({month, stored.accounts, stored.holdings});
        continue;
      }
      result.push_back({month, rewound.at(month),
                        holdingsAtMonthEnd(stored.snapshotsByMonth[month], stored.holdings, CalendarMonth::parse(month))});
    }
    return result;
  });
}

}  // namespace vandrelle
