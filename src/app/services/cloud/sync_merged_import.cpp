/*
 * Imports a merged document and recomputes the touched account balances and linked holding
 * timelines in one rated ledger job. The job is guarded by the commit mark of the export it
 * replaces. The attempt state is shared, so a job that runs again keeps the document and the
 * verdict.
 */
#include "app/services/cloud/sync_merged_import.h"

#include <memory>
#include <vector>

#include "app/services/ledger/balance_rule.h"
#include "app/services/ledger/full_state_import.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/linked_holding_timeline.h"

namespace vandrelle {
namespace {

// Keeps only the touched accounts that the imported document holds, with one lookup per id.
std::vector<std::string> storedMergedAccounts(SqlSession& session, const std::set<std::string>& ids) {
  std::vector<std::string> stored;
  for (const auto& id : ids)
    if (session.queryOne("SELECT 1 FROM accounts WHERE id = ?", {id})) stored.push_back(id);
  return stored;
}

// A holding whose account the document lacks has no balance to compute.
std::vector<std::string> storedMergedHoldings(SqlSession& session, const std::set<std::string>& ids) {
  std::vector<std::string> stored;
  for (const auto& id : ids)
    if (session.queryOne("SELECT 1 FROM investment_holdings AS h JOIN accounts AS a ON a.id = h.account_id "
                         "WHERE h.id = ?",
                         {id}))
      stored.push_back(id);
  return stored;
}

}  // namespace

bool importMergedSyncDocument(std::string document, const SyncDocumentMerge& merge,
                              const LocalSyncDocument& replaced) {
  struct Attempt {
    std::string document;
    bool markChecked = false;
    bool imported = false;
  };
  // Shared with the job, which can run more than once, so the document and flags outlive each
  // attempt and can be read after the wait.
  auto attempt = std::make_shared<Attempt>(Attempt{.document = std::move(document)});
  ledgerJobs()
      .runRated([attempt, exported = replaced.exported, accounts = merge.touchedAccounts,
                 holdings = merge.touchedLinkedHoldings](SqlSession& session, const RateBook& rates) {
        // An attempt that waited for rates rolled back its own writes, which
        // moved the mark; no other write runs before the next attempt.
        if (!attempt->markChecked) {
          attempt->markChecked = true;
          // A mark that moved since the export means another write was committed. The job returns
          // with `imported` still false and writes nothing.
          if (commitMarkOf(session) != exported) return;
        }
        // The restore comes first, so that the balance and timeline steps read the merged rows.
        restoreFullStateDocument(session, attempt->document);
        recalculateBalances(session, storedMergedAccounts(session, accounts), rates);
        for (const auto& holding : storedMergedHoldings(session, holdings))
          rebuildLinkedHoldingTimeline(session, holding, rates);
        attempt->imported = true;
      })
      .wait();
  return attempt->imported;
}

}  // namespace vandrelle
