// DatabaseService::getHistoricalHoldings and getHistoricalAccounts: the
// holdings and the accounts as they stood at the end of a past month.

#include "app/services/ledger/database_service.h"

#include <map>
#include <unordered_map>
#include <utility>

#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/conversion_memo.h"
#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/month_end_positions.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

std::vector<InvestmentHolding> readHoldingsAtMonthEnd(SqlSession& session, const std::string& monthKey) {
  const auto month = CalendarMonth::parse(monthKey);
  return holdingsAtMonthEnd(HoldingSnapshotsTable::instance().select(session, "WHERE month = ?", {monthKey}),
                            readHoldings(session), month);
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
    result.push_back(withRewoundBalance(account, balance));
  }
  return result;
}

bool isCurrentMonth(const std::string& month) { return month == CalendarMonth::of(Clock::now()).key(); }

}  // namespace

Task<std::vector<InvestmentHolding>> DatabaseService::getHistoricalHoldings(const std::string& month) {
  if (isCurrentMonth(month)) return getInvestmentHoldings();
  return ledgerJobs().run([month](SqlSession& session) { return readHoldingsAtMonthEnd(session, month); });
}

Task<std::vector<Account>> DatabaseService::getHistoricalAccounts(const std::string& month) {
  if (isCurrentMonth(month)) return getAccounts();
  return ledgerExecutor().run([month] {
    const auto monthEnd = toIsoString(CalendarMonth::parse(month).end());
    const auto accounts = getAccounts().wait();
    const auto later =
        ledgerJobs().run([monthEnd](SqlSession& session) { return transactionsAfter(session, monthEnd); }).wait();
    return rewoundAccounts(accounts, later);
  });
}

}  // namespace vandrelle
