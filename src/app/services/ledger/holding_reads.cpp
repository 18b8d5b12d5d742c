/*
 * Exposes the holding and snapshot reads of holding_rows.h as DatabaseService operations: each
 * one-shot read is queued as a ledger job, while the watch is tied to the investment_holdings
 * table and always reads every account's holdings.
 */
#include "app/services/ledger/database_service.h"

#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/ledger_store.h"

namespace vandrelle {

Task<std::vector<InvestmentHolding>> DatabaseService::getInvestmentHoldings(
    const std::optional<std::string>& accountId) {
  // The lambda captures the account id by value, so the job still has it when it runs after the
  // caller's string is gone.
  return ledgerJobs().run([accountId](SqlSession& session) { return readHoldings(session, accountId); });
}

Stream<std::vector<InvestmentHolding>> DatabaseService::watchInvestmentHoldings() {
  return database().watch<std::vector<InvestmentHolding>>(
      {"investment_holdings"}, [](SqlSession& session) { return readHoldings(session); });
}

Task<std::vector<DriftHoldingSnapshot>> DatabaseService::getSnapshotsForHolding(const std::string& holdingId) {
  return ledgerJobs().run([holdingId](SqlSession& session) { return readHoldingSnapshots(session, holdingId); });
}

Task<std::vector<DriftAccountSnapshot>> DatabaseService::getSnapshotsForAccount(const std::string& accountId) {
  return ledgerJobs().run([accountId](SqlSession& session) { return readAccountSnapshots(session, accountId); });
}

}  // namespace vandrelle
