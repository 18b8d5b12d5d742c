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

// The account's sum; rows whose rate is missing are recorded in `missing`.
double transactionSum(SqlSession& session, const std::string& accountId, const std::string& currency,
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
