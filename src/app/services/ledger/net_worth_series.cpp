// DatabaseService::getMonthlyCashFlow: the monthly net-worth series.
//
// A past month's net worth is the sum of the chosen snapshot values of the
// selected accounts' holdings (liabilities subtracted), the appreciation
// values of appreciating holdings in months without their snapshot, and the
// month-end balances of the selected accounts that hold no holdings, found by
// undoing their later transactions from the live balance. The current month
// is the live balance sum. The reads are a fixed number of queries whatever
// the number of months; every list of ids and months is bound as JSON.

#include "app/services/ledger/database_service.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/services/ledger/appreciation_value.h"
#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/conversion_memo.h"
#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/net_worth_totals.h"
#include "app/services/ledger/record_mappers.h"
#include "app/services/stored_base_currency.h"
#include "platform/sql/sql_row.h"

namespace vandrelle {
namespace {

// The fields of a transaction that the balance walk undoes.
struct UndoneTransaction {
  double amount;
  LocalDateTime date;
  bool isIncome;
  std::string currency;
};

// The value of one holding in one month, from its chosen snapshot.
struct ChosenSnapshot {
  double units;
  double pricePerUnit;
  std::string currency;
  bool manual;
};

using SnapshotKey = std::pair<std::string, std::string>;  // holding id, month

// Everything the series reads from the store, in one job.
struct SeriesReads {
  std::vector<std::string> months;  // latest first
  std::vector<InvestmentHolding> holdings;  // of the selected accounts
  std::set<std::string> accountsWithHoldings;
  std::map<SnapshotKey, ChosenSnapshot> snapshots;
  // Per account without holdings, newest first.
  std::unordered_map<std::string, std::vector<UndoneTransaction>> transactions;
};

std::string jsonList(const std::vector<std::string>& values) { return nlohmann::json(values).dump(); }

// The earlier of the earliest transaction's month and the earliest snapshot's
// month, over the whole store; none when both tables are empty.
std::optional<CalendarMonth> firstMonthOfData(SqlSession& session) {
  std::optional<CalendarMonth> first;
  if (auto row = session.queryOne("SELECT date FROM transactions ORDER BY date LIMIT 1"))
    first = CalendarMonth::of(parseStoredDateTime(row->text("date")));
  if (auto row = session.queryOne("SELECT month FROM holding_snapshots ORDER BY month LIMIT 1")) {
    const auto month = CalendarMonth::parse(row->text("month"));
    if (!first || month < *first) first = month;
  }
  return first;
}

// From the current month back to the first month of data, latest first; only
// the current month when there is no data or it starts later.
std::vector<std::string> seriesMonths(SqlSession& session, const CalendarMonth& current) {
  const auto first = firstMonthOfData(session);
  const int count = first ? std::max(first->monthsUntil(current) + 1, 1) : 1;
  std::vector<std::string> months;
  months.reserve(count);
  for (auto month = current; static_cast<int>(months.size()) < count; month = month.previous())
    months.push_back(month.key());
  return months;
}

// One snapshot per (holding, month): the first row read, replaced by a later
// "manual" row only while the chosen one is not manual (the first manual row
// wins).
std::map<SnapshotKey, ChosenSnapshot> chooseSnapshots(SqlSession& session, const std::vector<std::string>& months,
                                                      const std::set<std::string>& holdingIds) {
  std::map<SnapshotKey, ChosenSnapshot> chosen;
  session.forEach(
      "SELECT holding_id, month, units, price_per_unit, currency, source FROM holding_snapshots "
      "WHERE month IN (SELECT value FROM json_each(?))",
      {jsonList(months)}, [&](SqlRow& row) {
        auto holdingId = readText(std::move(row.valueAt(0)));
        if (!holdingIds.contains(holdingId)) return;
        ChosenSnapshot snapshot{readReal(row.at(2), "units"), readReal(row.at(3), "price_per_unit"),
                                readText(std::move(row.valueAt(4))), readText(row.at(5)) == "manual"};
        auto [it, inserted] = chosen.try_emplace({std::move(holdingId), readText(std::move(row.valueAt(1)))},
                                                 snapshot);
        if (!inserted && !it->second.manual && snapshot.manual) it->second = std::move(snapshot);
      });
  return chosen;
}

// One table scan ("+" keeps SQLite from the account index, whose row
// lookups cost several times a scan when most rows are wanted), unsorted:
// sorting the accounts' lists here costs a fraction of an ORDER BY.
std::unordered_map<std::string, std::vector<UndoneTransaction>> transactionsNewestFirst(
    SqlSession& session, const std::vector<std::string>& accountIds) {
  std::unordered_map<std::string, std::vector<UndoneTransaction>> perAccount;
  if (accountIds.empty()) return perAccount;
  session.forEach(
      "SELECT account_id, amount, date, is_income, currency FROM transactions "
      "WHERE +account_id IN (SELECT value FROM json_each(?))",
      {jsonList(accountIds)}, [&](SqlRow& row) {
        perAccount[readText(std::move(row.valueAt(0)))].push_back(
            {readReal(row.at(1), "amount"), parseStoredDateTime(readText(row.at(2))), readFlag(row.at(3), "is_income"),
             readText(std::move(row.valueAt(4)))});
      });
  for (auto& [account, transactions] : perAccount)
    std::sort(transactions.begin(), transactions.end(),
              [](const UndoneTransaction& a, const UndoneTransaction& b) { return a.date > b.date; });
  return perAccount;
}

SeriesReads readSeries(SqlSession& session, const CalendarMonth& current, const std::set<std::string>& accountIds) {
  SeriesReads reads;
  reads.months = seriesMonths(session, current);
  std::set<std::string> holdingIds;
  for (auto& holding : readHoldings(session)) {
    if (!accountIds.contains(holding.accountId())) continue;
    holdingIds.insert(holding.id());
    reads.accountsWithHoldings.insert(holding.accountId());
    reads.holdings.push_back(std::move(holding));
  }
  reads.snapshots = chooseSnapshots(session, reads.months, holdingIds);
  std::vector<std::string> withoutHoldings;
  for (const auto& id : accountIds)
    if (!reads.accountsWithHoldings.contains(id)) withoutHoldings.push_back(id);
  reads.transactions = transactionsNewestFirst(session, withoutHoldings);
  return reads;
}

// Snapshot values, and appreciation values for appreciating holdings in the
// months without their snapshot; past months only.
void addHoldingValues(NetWorthTotals& totals, const SeriesReads& reads, const std::string& currentMonth) {
  std::unordered_map<std::string, const InvestmentHolding*> holdingsById;
  for (const auto& holding : reads.holdings) holdingsById[holding.id()] = &holding;
  for (const auto& [key, snapshot] : reads.snapshots) {
    if (key.second == currentMonth) continue;
    totals.addHoldingValue(key.second, snapshot.units * snapshot.pricePerUnit, snapshot.currency,
                           holdingsById.at(key.first)->isLiability());
  }
  for (const auto& holding : reads.holdings) {
    if (!isAppreciatingHolding(holding) || !holding.acquisitionDate()) continue;
    for (const auto& month : reads.months) {
      if (month == currentMonth || reads.snapshots.contains({holding.id(), month})) continue;
      const auto calendarMonth = CalendarMonth::parse(month);
      if (*holding.acquisitionDate() > calendarMonth.end()) continue;
      totals.addHoldingValue(month, appreciationValueAt(holding, calendarMonth), holding.currency(),
                             holding.isLiability());
    }
  }
}

// One merged walk over the months (latest first) and the account's
// transactions (newest first): each transaction is undone once.
void addMonthEndBalances(NetWorthTotals& totals, const Account& account,
                         const std::vector<UndoneTransaction>& newestFirst, const std::vector<std::string>& months,
                         const std::string& currentMonth, ConversionMemo& conversions) {
  double balance = account.balance();
  std::size_t next = 0;
  for (const auto& month : months) {
    const auto monthEnd = CalendarMonth::parse(month).end();
    for (; next < newestFirst.size() && newestFirst[next].date > monthEnd; ++next) {
      const auto& undone = newestFirst[next];
      const double amount = conversions.convert(undone.currency, account.currency(), undone.amount);
      balance += undone.isIncome ? -amount : amount;
    }
    if (month != currentMonth) totals.addBalance(month, balance, account.currency());
  }
}

std::vector<Account> selectedAccounts(std::vector<Account> accounts, const std::optional<std::string>& accountId,
                                      const std::vector<std::string>& accountTypes) {
  std::erase_if(accounts, [&](const Account& account) {
    if (accountId && account.id() != *accountId) return true;
    return !accountTypes.empty() &&
           std::find(accountTypes.begin(), accountTypes.end(), account.type()) == accountTypes.end();
  });
  return accounts;
}

}  // namespace

Task<std::vector<ReportRow>> DatabaseService::getMonthlyCashFlow(const std::optional<std::string>& accountId,
                                                                 const std::vector<std::string>& accountTypes) {
  const auto current = CalendarMonth::of(Clock::now());
  const auto base = storedBaseCurrency();
  return ledgerExecutor().run([=] {
    const auto accounts = selectedAccounts(getAccounts().wait(), accountId, accountTypes);
    std::set<std::string> accountIds;
    for (const auto& account : accounts) accountIds.insert(account.id());
    const auto reads =
        ledgerJobs().run([&](SqlSession& session) { return readSeries(session, current, accountIds); }).wait();
    if (accounts.empty()) return std::vector<ReportRow>{};

    ConversionMemo conversions;
    NetWorthTotals totals(reads.months, base, conversions);
    const auto currentMonth = current.key();
    addHoldingValues(totals, reads, currentMonth);
    const std::vector<UndoneTransaction> none;
    double liveTotal = 0;
    for (const auto& account : accounts) {
      liveTotal += conversions.convert(account.currency(), base, account.balance());
      if (reads.accountsWithHoldings.contains(account.id())) continue;
      const auto found = reads.transactions.find(account.id());
      addMonthEndBalances(totals, account, found == reads.transactions.end() ? none : found->second, reads.months,
                          currentMonth, conversions);
    }
    totals.set(currentMonth, liveTotal);
    return totals.rows();
  });
}

}  // namespace vandrelle
