#include "app/services/ledger/balance_rule.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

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
double sumOfTotals(SqlSession& session, const std::string& accountId, const std::string& currency,
                   const AccountTotals& totals, const RateBook& rates, std::set<CurrencyPair>& missing) {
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

double transactionSum(SqlSession& session, const std::string& accountId, const std::string& currency,
                      const RateBook& rates, std::set<CurrencyPair>& missing) {
  const auto totals =
      readAccountTotals(session.queryOne(accountSumsFor(session, accountId), {accountId, currency})->text("totals"));
  rememberAccountRows(session, accountId, totals.rows);
  return sumOfTotals(session, accountId, currency, totals, rates, missing);
}

void writeBalances(SqlSession& session, const std::vector<std::pair<std::string, double>>& balances) {
  for (const auto& [accountId, balance] : balances)
    session.execute("UPDATE accounts SET balance = ? WHERE id = ?", {balance, accountId});
}

// The accounts' ids as one JSON list, for json_each.
std::string idList(const std::vector<std::string>& accountIds) {
  std::string list = "[";
  for (const auto& id : accountIds) {
    if (list.size() > 1) list += ',';
    list += nlohmann::json(id).dump();
  }
  return list + ']';
}

// Whether the accounts hold so large a share of the rows that one pass over
// the table costs less than a pass over each account's rows.
bool holdMostRows(SqlSession& session, const std::vector<std::string>& accountIds) {
  const auto accountRows =
      session.queryOne("SELECT count(*) AS n FROM transactions WHERE account_id IN (SELECT value FROM json_each(?))",
                       {idList(accountIds)})->integer("n");
  const auto allRows = session.queryOne("SELECT count(*) AS n FROM transactions")->integer("n");
  // A row fetched through the index costs about a page read; a scan reads
  // tens of rows a page.
  return accountRows * 8 >= allRows;
}

// account_total (account_total_function.h) of every one of the accounts, in
// one pass over the table in storage order, the order of the index's rows
// of one account.
struct TotalsPass {
  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  std::unordered_map<std::string, std::size_t, IdHash, std::equal_to<>> indexOf;
  std::vector<std::string> currencies;
  std::vector<AccountTotals> totals;

  void add(const SqlRowView& row) {
    if (!row.isStoredTextOnly(0)) return;
    const auto found = indexOf.find(*row.storedText(0));
    if (found == indexOf.end()) return;
    AccountTotals& sums = totals[found->second];
    ++sums.rows;
    const auto amount = row.storedNumber(1);
    const auto isIncome = row.storedInteger(2);
    // A currency that is no text is left to the row reading rule as well.
    if (!amount || !isIncome || !row.isStoredTextOnly(3)) {
      ++sums.oddRows;
      return;
    }
    const double signedAmount = *isIncome != 0 ? *amount : -*amount;
    const std::string_view currency = *row.storedText(3);
    if (currency == currencies[found->second]) {
      sums.own += signedAmount;
      return;
    }
    ++sums.foreignRows;
    addForeign(sums, currency, signedAmount);
  }

  // As account_total adds them: each other currency's rows in row order, the
  // currencies in order of first appearance.
  static void addForeign(AccountTotals& sums, std::string_view currency, double amount) {
    for (auto& entry : sums.foreignSums) {
      if (entry.currency == currency) {
        entry.sum += amount;
        return;
      }
    }
    sums.foreignSums.push_back({std::string(currency), amount});
  }
};

}  // namespace

void recalculateBalancesOfManyRows(SqlSession& session, const std::vector<std::string>& accountIds,
                                   const RateBook& rates) {
  if (accountIds.size() < 2 || !holdMostRows(session, accountIds))
    return recalculateBalances(session, accountIds, rates);
  TotalsPass pass;
  for (const auto& accountId : accountIds) {
    pass.indexOf.emplace(accountId, pass.currencies.size());
    pass.currencies.push_back(accountCurrency(session, accountId));
  }
  // An account named twice is summed once per naming by the plain rule.
  if (pass.indexOf.size() != accountIds.size()) return recalculateBalances(session, accountIds, rates);
  pass.totals.resize(accountIds.size());
  session.forEachView("SELECT account_id, amount, is_income, currency FROM transactions", {},
                      [&](const SqlRowView& row) { pass.add(row); });
  std::vector<std::pair<std::string, double>> balances;
  std::set<CurrencyPair> missing;
  for (std::size_t i = 0; i < accountIds.size(); ++i)
    balances.emplace_back(accountIds[i], sumOfTotals(session, accountIds[i], pass.currencies[i], pass.totals[i],
                                                     rates, missing));
  if (!missing.empty()) throw MissingRates(std::move(missing));
  writeBalances(session, balances);
}

void recalculateBalances(SqlSession& session, const std::vector<std::string>& accountIds,
                         const RateBook& rates) {
  std::vector<std::pair<std::string, double>> balances;
  std::set<CurrencyPair> missing;
  for (const auto& accountId : accountIds) {
    const auto currency = accountCurrency(session, accountId);
    balances.emplace_back(accountId, transactionSum(session, accountId, currency, rates, missing));
  }
  if (!missing.empty()) throw MissingRates(std::move(missing));
  writeBalances(session, balances);
}

}  // namespace vandrelle
