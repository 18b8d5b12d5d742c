#include "app/services/ledger/balance_rule.h"

#include <set>
#include <stdexcept>
#include <utility>

#include "app/services/ledger/account_scan_choice.h"
#include "app/services/ledger/account_total_function.h"

namespace vandrelle {
namespace {

std::string accountCurrency(SqlSession& session, const std::string& accountId) {
  auto row = session.queryOne("SELECT currency FROM accounts WHERE id = ?", {accountId});
  if (!row) throw std::runtime_error("No element");
  return row->text("currency");
}

// The account's rows summed in one pass (account_total_function.h): those
// in the account's own currency, income positive, those of each other
// currency, and how many are stored with a non-number amount or direction;
// no sorting or grouping. The pass runs over the index on account_id, or
// over the whole table for an account that holds a large share of the rows
// (account_scan_choice.h).
constexpr const char* kAccountSums =
    "SELECT account_total(amount, is_income, currency, ?2) AS totals FROM transactions WHERE account_id = ?1";
constexpr const char* kAccountSumsOverTheTable =
    "SELECT account_total(amount, is_income, currency, ?2) AS totals FROM transactions NOT INDEXED "
    "WHERE account_id = ?1";

const char* accountSumsFor(SqlSession& session, const std::string& accountId) {
  return accountScanFor(session, accountId) == AccountScan::wholeTable ? kAccountSumsOverTheTable
                                                                        : kAccountSums;
}

// The account's sum row by row, each amount read by the store's reading rule;
// rows whose rate is missing are recorded in `missing`.
double sumRowByRow(SqlSession& session, const std::string& accountId, const std::string& currency,
                   const RateBook& rates, std::set<CurrencyPair>& missing) {
  double sum = 0;
  session.forEach("SELECT amount, currency, is_income FROM transactions WHERE account_id = ?",
                  {accountId}, [&](const SqlRow& row) {
                    const std::string rowCurrency = row.text("currency");
                    const auto value = rates.tryConvert(rowCurrency, currency, row.real("amount"));
                    if (!value) {
                      missing.insert({rowCurrency, currency});
                      return;
                    }
                    sum += row.integer("is_income") != 0 ? *value : -*value;
                  });
  return sum;
}

// The account's sum: one sum per currency, added up in the pass, each
// converted. Only the last bits may differ from converting row by row. Rows
// stored with text in a number column are left to the row reading rule
// instead, so that SQLite's own conversions never decide a balance.
double transactionSum(SqlSession& session, const std::string& accountId, const std::string& currency,
                      const RateBook& rates, std::set<CurrencyPair>& missing) {
  const auto totals =
      readAccountTotals(session.queryOne(accountSumsFor(session, accountId), {accountId, currency})->text("totals"));
  rememberAccountRows(session, accountId, totals.rows);
  if (totals.oddRows > 0) return sumRowByRow(session, accountId, currency, rates, missing);
  double sum = totals.own;
  for (const auto& foreign : totals.foreignSums) {
    if (const auto value = rates.tryConvert(foreign.currency, currency, foreign.sum)) {
      sum += *value;
    } else {
      missing.insert({foreign.currency, currency});
    }
  }
  return sum;
}

}  // namespace

void recalculateBalances(SqlSession& session, const std::vector<std::string>& accountIds,
                         const RateBook& rates) {
  std::vector<std::pair<std::string, double>> balances;
  std::set<CurrencyPair> missing;
  for (const auto& accountId : accountIds) {
    const auto currency = accountCurrency(session, accountId);
    balances.emplace_back(accountId, transactionSum(session, accountId, currency, rates, missing));
  }
  if (!missing.empty()) throw MissingRates(std::move(missing));
  for (const auto& [accountId, balance] : balances)
    session.execute("UPDATE accounts SET balance = ? WHERE id = ?", {balance, accountId});
}

}  // namespace vandrelle
