/*
 * Each export is a single closure on the ledger job queue: it reads everything through one
 * SqlSession and builds the CSV text there. An empty transaction or holding list returns a default
 * CsvExport without reading accounts or snapshots.
 */
#include "app/services/data_exchange/csv_export_reads.h"

#include <map>
#include <vector>

#include "app/database/holding_snapshots_table.h"
#include "app/services/data_exchange/holdings_csv_layout.h"
#include "app/services/data_exchange/stored_transaction_csv_rows.h"
#include "app/services/data_exchange/transactions_csv_layout.h"
#include "app/services/ledger/account_rows.h"
#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/ledger_store.h"

namespace vandrelle {
namespace {

std::map<std::string, std::vector<DriftHoldingSnapshot>> readAllHoldingSnapshots(SqlSession& session) {
  std::map<std::string, std::vector<DriftHoldingSnapshot>> byHolding;
  // Since push_back keeps the query order, each holding's vector comes out in month order.
  for (auto& row : HoldingSnapshotsTable::instance().select(session, "ORDER BY holding_id, month"))
    byHolding[row.holdingId].push_back(std::move(row));
  return byHolding;
}

}  // namespace

Task<CsvExport> readTransactionsExport() {
  return ledgerJobs().run([](SqlSession& session) {
    // In stored order: the layout orders them by date, keeping that order for equal dates.
    TextArena texts;
    const auto rows = readStoredTransactionCsvRows(session, texts);
    if (rows.empty()) return CsvExport{};
    // Accounts and holdings are read only when there are rows to lay out.
    return transactionsCsv(rows, readAccounts(session), readHoldings(session));
  });
}

Task<CsvExport> readHoldingsExport(std::string currentMonth) {
  // Moved into the closure, since the job runs later on the SQL worker.
  return ledgerJobs().run([currentMonth = std::move(currentMonth)](SqlSession& session) {
    const auto holdings = readHoldings(session);
    if (holdings.empty()) return CsvExport{};
    return holdingsCsv(holdings, readAccounts(session), readAllHoldingSnapshots(session), currentMonth);
  });
}

}  // namespace vandrelle
