/*
 * Runs the two CSV exports as ledger jobs. Each job reads its tables on one SqlSession and hands
 * the rows to the layout functions. Each gives an empty CsvExport when the store holds nothing to
 * export.
 */
#include "app/services/exchange/csv_export_reads.h"

#include <map>
#include <vector>

#include "app/database/holding_snapshots_table.h"
#include "app/database/transactions_table.h"
#include "app/services/exchange/holdings_csv_layout.h"
#include "app/services/exchange/transactions_csv_layout.h"
#include "app/services/ledger/account_rows.h"
#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/record_mappers.h"

namespace vandrelle {
namespace {

std::vector<Transaction> readAllTransactions(SqlSession& session) {
  std::vector<Transaction> transactions;
  for (auto& row : TransactionsTable::instance().select(session)) transactions.push_back(mapTransaction(std::move(row)));
  return transactions;
}

// Snapshots are grouped by holding id. Each group is in month order, because the query sorts by
// holding_id and then month and push_back keeps that order.
std::map<std::string, std::vector<DriftHoldingSnapshot>> readAllHoldingSnapshots(SqlSession& session) {
  std::map<std::string, std::vector<DriftHoldingSnapshot>> byHolding;
  for (auto& row : HoldingSnapshotsTable::instance().select(session, "ORDER BY holding_id, month"))
    byHolding[row.holdingId].push_back(std::move(row));
  return byHolding;
}

}  // namespace

Task<CsvExport> readTransactionsExport() {
  return ledgerJobs().run([](SqlSession& session) {
    auto transactions = readAllTransactions(session);
    // An empty store gives the default CsvExport rather than a file that holds only the header.
    if (transactions.empty()) return CsvExport{};
    return transactionsCsv(std::move(transactions), readAccounts(session), readHoldings(session));
  });
}

Task<CsvExport> readHoldingsExport(std::string currentMonth) {
  // currentMonth is moved into the job so it lives until the job runs off the caller's thread.
  return ledgerJobs().run([currentMonth = std::move(currentMonth)](SqlSession& session) {
    const auto holdings = readHoldings(session);
    if (holdings.empty()) return CsvExport{};
    return holdingsCsv(holdings, readAccounts(session), readAllHoldingSnapshots(session), currentMonth);
  });
}

}  // namespace vandrelle
