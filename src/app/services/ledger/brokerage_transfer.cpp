/*
 * Records a transfer into a brokerage account as one rated ledger job: the expense transaction is
 * written on its own account, then the same amount is added as cash to the receiving account.
 * cashHolding looks for an existing cash holding in the expense's currency, and newCash builds one
 * when none exists. Both the rewritten holding and the new one receive the rates the job fetched.
 * The clock is read once, before the job is queued, so lastUpdated is the moment of the call and
 * not of the job's run.
 */
#include "app/services/ledger/database_service.h"

#include <optional>

#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/holding_writes.h"
#include "app/services/ledger/holdings_balance_rule.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/transaction_writes.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

std::optional<InvestmentHolding> cashHolding(SqlSession& session, const std::string& accountId,
                                             const std::string& currency) {
  // Returns the first cash holding in that currency, in readHoldings' order; any later holding of
  // the same currency is left as it is.
  for (auto& holding : readHoldings(session, accountId))
    if (holding.assetClass() == "cash" && holding.currency() == currency) return holding;
  return std::nullopt;
}

InvestmentHolding newCash(const std::string& accountId, double amount, const std::string& currency,
                          LocalDateTime now) {
  // With a price of 1 and a cost basis equal to the units, one unit stands for one unit of
  // currency, so a transfer of 250 gives 250 units worth 250.
  return InvestmentHolding({.id = newUuid(), .accountId = accountId, .symbol = "", .name = "Cash",
                            .assetClass = "cash", .region = "global", .units = amount, .price = 1,
                            .currency = currency, .costBasis = amount, .appreciationRatePeriod = "annual",
                            .lastUpdated = now});
}

}  // namespace

Task<void> DatabaseService::insertBrokerageTransfer(const Transaction& expense, const std::string& receivingAccountId) {
  const LocalDateTime now = Clock::now();
  return ledgerJobs().runRated([expense, receivingAccountId, now](SqlSession& session, const RateBook& rates) {
    requireAccountCurrency(session, receivingAccountId);  // a receiver gone since the sheet opened writes nothing
    writeTransactions(session, {expense}, rates);
    const double amount = expense.amount();
    // Units and cost basis grow by the same amount and the price stays unchanged: 100 units
    // receiving 50 become 150 units, and the cost basis also rises by 50.
    if (auto cash = cashHolding(session, receivingAccountId, expense.currency())) {
      rewriteHolding(session,
                     cash->copyWith({.costBasis = cash->costBasis() + amount, .lastUpdated = now,
                                     .units = cash->units() + amount}),
                     rates);
    } else {
      writeNewHolding(session, newCash(receivingAccountId, amount, expense.currency(), now), std::nullopt, rates);
    }
  });
}

}  // namespace vandrelle
