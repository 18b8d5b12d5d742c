/*
 * Computes an account's balance from its holdings after first resolving the account currency,
 * which also serves as the existence check. Failed conversions are collected rather than thrown at
 * once, so one MissingRates can ask for every missing pair together.
 */
#include "app/services/ledger/holdings_balance_rule.h"

#include <set>
#include <stdexcept>

#include "app/models/investment_holding.h"

namespace vandrelle {

std::string requireAccountCurrency(SqlSession& session, const std::string& accountId) {
  const auto account = session.queryOne("SELECT currency FROM accounts WHERE id = ?", {accountId});
  if (!account) throw std::runtime_error("No account with id \"" + accountId + "\"");
  return account->text("currency");
}

void recalculateBalanceFromHoldings(SqlSession& session, const std::string& accountId, const RateBook& rates) {
  const std::string currency = requireAccountCurrency(session, accountId);

  double balance = 0;
  std::set<CurrencyPair> missing;
  session.forEach("SELECT asset_class, units, price, currency FROM investment_holdings WHERE account_id = ? "
                  "ORDER BY rowid",
                  {accountId}, [&](const SqlRow& row) {
                    const std::string holdingCurrency = row.text("currency");
                    const auto value =
                        rates.tryConvert(holdingCurrency, currency, row.real("units") * row.real("price"));
                    if (!value) {
                      missing.insert({holdingCurrency, currency});
                      return;
                    }
                    // A throwaway model built from the asset class alone decides whether the
                    // holding is a liability, so the sign follows the model's rule.
                    const InvestmentHolding holding({.assetClass = row.text("asset_class")});
                    balance += holding.isLiability() ? -*value : *value;
                  });
  if (!missing.empty()) throw MissingRates(std::move(missing));
  session.execute("UPDATE accounts SET balance = ? WHERE id = ?", {balance, accountId});
}

}  // namespace vandrelle
