// The transactions import of csv_import: reading a file's text and writing
// what was read.
#include "app/services/data_exchange/csv_import.h"

#include <atomic>
#include <memory>
#include <utility>

#include "app/services/data_exchange/categorization_session.h"
#include "app/services/data_exchange/column_date_order.h"
#include "app/services/data_exchange/csv_header_helpers.h"
#include "app/services/data_exchange/fixed_decimals.h"
#include "app/services/data_exchange/import_account_writes.h"
#include "app/services/data_exchange/transaction_columns.h"
#include "app/services/data_exchange/transaction_import_basis.h"
#include "app/services/data_exchange/transaction_row_reader.h"
#include "app/services/ledger/account_writes.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/data_exchange/csv_import_bounds.h"
#include "app/services/ledger/pending_holding_links.h"
#include "app/services/ledger/pending_link_resolution.h"
#include "app/services/ledger/transaction_writes.h"
#include "platform/async/executor.h"
#include "platform/clock/iso_date_time.h"
#include "platform/csv/csv_reader.h"
#include "platform/text/ascii.h"
#include "platform/text/lower_case.h"

namespace vandrelle {
namespace {

CsvTransactionImportResult readTransactionFile(std::string text, TransactionImportBasis basis) {
  // Kept by the result: its transactions are made from the rows when written.
  const auto table = std::make_shared<const CsvTable>(decodeCsv(std::move(text)));
  requireImportableCsv(*table);
  if (table->size() < 2) return {};
  const auto headers = normalizeHeaders(table->front());
  const TransactionColumns columns = findTransactionColumns(headers);
  const CategorizationSession categories;
  TransactionRowReader reader(table, columns, columnDateOrder(*table, columns.date), std::move(basis), categories,
                              CategorizationService::loadUserRules(), toIsoString(Clock::now()));
  for (std::size_t row = 1; row < table->size(); ++row) reader.read(row);
  return std::move(reader).finish();
}

// Every change of an import, in the one database transaction of its job;
// any attempt may run again after a rate download, so it changes nothing
// but the store and `linked`.
void writeImport(SqlSession& session, const RateBook& rates, const CsvTransactionImportResult& result,
                 const std::string& month, std::atomic<int>& linked, const RowProgress& progress) {
  const auto replaced = writeImportAccounts(session, result, month);
  for (const auto& account : result.accountsToRetype) retypeAccount(session, account.id(), account.type());
  linked = 0;
  // Every data row is imported, skipped or a duplicate.
  const auto rows = static_cast<std::size_t>(result.importedCount + result.skippedRows + result.duplicateCount);
  if (result.transactions.empty()) return progress.report(rows, rows);
  // One transaction made at a time, so the file's rows are never all held
  // as whole transactions.
  const auto& transactions = result.transactions;
  progress.report(0, rows);
  writeNewTransactions(
      session, transactions.size(),
      [&](std::size_t index) {
        progress.report(transactions.rowsBefore(index), rows);
        return withStoredAccount(transactions[index], replaced);
      },
      rates);
  progress.report(rows, rows);
  linked = linkPendingTransactions(session, readPendingLinks(session), rates, Clock::now());
}

}  // namespace

Task<CsvTransactionImportResult> csv_import::parseCSV(std::string text) {
  // Issued now, so the file is read against the store as the call finds it;
  // shared, since the basis is large.
  auto basis = ledgerJobs().run(
      [](SqlSession& session) { return std::make_shared<TransactionImportBasis>(readTransactionImportBasis(session)); });
  // No thread waits for the store: the rows are read on the background pool
  // once the basis has arrived.
  Task<CsvTransactionImportResult>::Promise parsed;
  basis.whenSettled([parsed, text = std::make_shared<std::string>(std::move(text))](
                        const std::optional<std::shared_ptr<TransactionImportBasis>>& read, std::exception_ptr error) {
    if (error) {
      parsed.setException(error);
      return;
    }
    Executor::background().submit([parsed, text, read = *read] {
      parsed.settleWith([&] { return readTransactionFile(std::move(*text), std::move(*read)); });
    });
  });
  return parsed.task();
}

Task<int> csv_import::saveImport(CsvTransactionImportResult result, RowProgress progress) {
  auto import = std::make_shared<const CsvTransactionImportResult>(std::move(result));
  auto linked = std::make_shared<std::atomic<int>>(0);
  auto written = ledgerJobs().runRated([import, linked, progress, month = toMonthKey(Clock::now())](
                                           SqlSession& session, const RateBook& rates) {
    writeImport(session, rates, *import, month, *linked, progress);
  });
  Task<int>::Promise saved;
  written.whenSettled([import, linked, saved](const auto&, std::exception_ptr error) {
    if (error) {
      saved.setException(error);
      return;
    }
    // After the commit: the rules are a preference, outside the database.
    if (import->rulesToStore.empty()) {
      saved.setValue(linked->load());
      return;
    }
    CategorizationService::saveUserRules(import->rulesToStore)
        .whenSettled([linked, saved](const auto&, std::exception_ptr stored) {
          if (stored) {
            saved.setException(stored);
          } else {
            saved.setValue(linked->load());
          }
        });
  });
  return saved.task();
}

std::string csv_import::transactionKey(std::string_view accountId, std::string_view dateText,
                                             std::string_view description, bool isIncome, double amount) {
  std::string key;
  key.reserve(dateText.size() + description.size() + accountId.size() + 24);
  key += dateText;
  key += '|';
  const std::string lower = toLowerCase(description);
  bool gap = false;
  for (const char c : trimAsciiSpace(lower)) {
    if (isAsciiSpace(c)) {
      gap = true;
      continue;
    }
    if (gap) key += ' ';
    key += c;
    gap = false;
  }
  key += '|';
  key += fixedDecimals(amount, 2);
  key += isIncome ? "|true|" : "|false|";
  key += accountId;
  return key;
}

std::string csv_import::normalizeLinkKey(std::string_view text) { return holdingLinkKey(text); }

}  // namespace vandrelle
