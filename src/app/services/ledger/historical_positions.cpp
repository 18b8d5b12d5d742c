// DatabaseService::getHistoricalHoldings and getHistoricalAccounts: the
// holdings and the accounts as they stood at the end of a past month.

#include "app/services/ledger/database_service.h"

#include <map>
#include <unordered_map>
#include <utility>

#include "app/services/ledger/appreciation_value.h"
#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/conversion_memo.h"
#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// A holding as its snapshot shows it: the live holding's descriptive fields
// with the snapshot's units, price and currency.
InvestmentHolding asSnapshotted(const InvestmentHolding& live, const DriftHoldingSnapshot& snapshot) {
  return InvestmentHolding({
      .id = live.id(),
      .accountId = live.accountId(),
      .symbol = live.symbol(),
      .name = live.name(),
      .assetClass = live.assetClass(),
      .region = live.region(),
      .countryCode = live.countryCode(),
      .sector = live.sector(),
      .units = snapshot.units,
      .price = snapshot.pricePerUnit,
      .currency = snapshot.currency,
      .costBasis = live.costBasis(),
      .appreciationRate = live.appreciationRate(),
      .appreciationRatePeriod = "annual",
      .acquisitionDate = live.acquisitionDate(),
  });
}

// One snapshot per holding, in the order the holdings first appear: the
// first row read, replaced by every later "manual" row (the last manual row
// wins). The rows are read unsorted.
std::vector<DriftHoldingSnapshot> chooseSnapshotsOfMonth(SqlSession& session, const std::string& month) {
  std::vector<DriftHoldingSnapshot> chosen;
  std::unordered_map<std::string, std::size_t> indexOf;
  for (auto& row : HoldingSnapshotsTable::instance().select(session, "WHERE month = ?", {month})) {
    const auto [it, inserted] = indexOf.try_emplace(row.holdingId, chosen.size());
    if (inserted)
      chosen.push_back(std::move(row));
    else if (row.source == "manual")
      chosen[it->second] = std::move(row);
  }
  return chosen;
}

std::vector<InvestmentHolding> holdingsAtMonthEnd(SqlSession& session, const std::string& monthKey) {
  const auto month = CalendarMonth::parse(monthKey);
  const auto snapshots = chooseSnapshotsOfMonth(session, monthKey);
  const auto live = readHoldings(session);
  std::unordered_map<std::string, const InvestmentHolding*> liveById;
  for (const auto& holding : live) liveById[holding.id()] = &holding;

  std::vector<InvestmentHolding> result;
  std::unordered_map<std::string, bool> snapshotted;
  for (const auto& snapshot : snapshots) {
    snapshotted[snapshot.holdingId] = true;
    const auto found = liveById.find(snapshot.holdingId);
    if (found != liveById.end()) result.push_back(asSnapshotted(*found->second, snapshot));
  }
  for (const auto& holding : live) {
    if (!isAppreciatingHolding(holding) || snapshotted.contains(holding.id()) || !holding.acquisitionDate() ||
        *holding.acquisitionDate() >= month.next().firstDay())
      continue;
    const double value = appreciationValueAt(holding, month);
    result.push_back(holding.copyWith({.price = holding.units() > 0 ? value / holding.units() : value}));
  }
  return result;
}

// The fields of a later transaction that rewinding an account undoes.
struct LaterTransaction {
  double amount;
  bool isIncome;
  std::string currency;
};

// One table scan ("+" keeps SQLite from the date index, whose row lookups
// cost several times a scan for a month years back), unsorted: undoing is a
// sum, so the order plays no part.
std::unordered_map<std::string, std::vector<LaterTransaction>> transactionsAfter(SqlSession& session,
                                                                                 const std::string& monthEnd) {
  std::unordered_map<std::string, std::vector<LaterTransaction>> perAccount;
  session.forEach("SELECT account_id, amount, is_income, currency FROM transactions WHERE +date > ?",
                  {monthEnd}, [&](SqlRow& row) {
                    perAccount[readText(std::move(row.valueAt(0)))].push_back(
                        {readReal(row.at(1), "amount"), readFlag(row.at(2), "is_income"),
                         readText(std::move(row.valueAt(3)))});
                  });
  return perAccount;
}

// Every account, brokerage and equity ones too, with its later transactions undone.
std::vector<Account> rewoundAccounts(const std::vector<Account>& accounts,
                                     const std::unordered_map<std::string, std::vector<LaterTransaction>>& later) {
  ConversionMemo conversions;
  std::vector<Account> result;
  result.reserve(accounts.size());
  for (const auto& account : accounts) {
    double balance = account.balance();
    if (const auto found = later.find(account.id()); found != later.end()) {
      for (const auto& undone : found->second) {
        const double amount = conversions.convert(undone.currency, account.currency(), undone.amount);
        balance += undone.isIncome ? -amount : amount;
      }
    }
    result.push_back(Account({
        .id = account.id(),
        .name = account.name(),
        .type = account.type(),
        .balance = balance,
        .currency = account.currency(),
        .institution = account.institution(),
        .lastSynced = account.lastSynced(),
        .assetClass = account.assetClass(),
        .region = account.region(),
        .countryCode = account.countryCode(),
        .targetAllocationPct = account.targetAllocationPct(),
    }));
  }
  return result;
}

bool isCurrentMonth(const std::string& month) { return month == CalendarMonth::of(Clock::now()).key(); }

}  // namespace

Task<std::vector<InvestmentHolding>> DatabaseService::getHistoricalHoldings(const std::string& month) {
  if (isCurrentMonth(month)) return getInvestmentHoldings();
  return ledgerJobs().run([month](SqlSession& session) { return holdingsAtMonthEnd(session, month); });
}

Task<std::vector<Account>> DatabaseService::getHistoricalAccounts(const std::string& month) {
  if (isCurrentMonth(month)) return getAccounts();
  return ledgerExecutor().run([month] {
    const auto monthEnd = toIsoString(CalendarMonth::parse(month).lastSecond());
    const auto accounts = getAccounts().wait();
    const auto later =
        ledgerJobs().run([monthEnd](SqlSession& session) { return transactionsAfter(session, monthEnd); }).wait();
    return rewoundAccounts(accounts, later);
  });
}

}  // namespace vandrelle
