#include "app/services/ledger/balance_rule.h"

#include <set>
#include <stdexcept>
#include <utility>

namespace vandrelle {
namespace {

std::string accountCurrency(SqlSession& session, const std::string& accountId) {
  auto row = session.queryOne("SELECT currency FROM accounts WHERE id = ?", {accountId});
  if (!row) throw std::runtime_error("No element");
  return row->text("currency");
}

// One sum per currency of the account's rows, income positive, added up by
// SQLite from the index on account_id; `odd` counts the rows whose amount or
// direction is not stored as a number.
constexpr const char* kSumsByCurrency =
    "SELECT currency, TOTAL(CASE WHEN is_income THEN amount ELSE -amount END) AS total, "
    "TOTAL(typeof(amount) NOT IN ('real', 'integer') OR typeof(is_income) != 'integer') AS odd "
    "FROM transactions WHERE account_id = ? GROUP BY currency";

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

// The account's sum: the few per-currency sums, each converted. Only the last
// bits may differ from converting row by row. Rows stored with text in a
// number column are left to the row reading rule instead, so that SQLite's
// own conversions never decide a balance.
double transactionSum(SqlSession& session, const std::string& accountId, const std::string& currency,
                      const RateBook& rates, std::set<CurrencyPair>& missing) {
  struct CurrencySum {
    std::string currency;
    double total;
  };
  std::vector<CurrencySum> sums;
  bool odd = false;
  session.forEach(kSumsByCurrency, {accountId}, [&](const SqlRow& row) {
    odd = odd || row.real("odd") > 0;
    sums.push_back({row.text("currency"), row.real("total")});
  });
  if (odd) return sumRowByRow(session, accountId, currency, rates, missing);
  double sum = 0;
  for (const auto& [rowCurrency, total] : sums) {
    if (const auto value = rates.tryConvert(rowCurrency, currency, total)) {
      sum += *value;
    } else {
      missing.insert({rowCurrency, currency});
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
