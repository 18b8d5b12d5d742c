/*
 * Runs a holdings import as a rated ledger job and hands its outcome to the returned task. The
 * text is decoded only on the first attempt of the job and kept in shared state, so a rerun reuses
 * the decoded table; each attempt rewrites the result, and only the attempt that settles reports
 * it.
 */
#include "app/services/data_exchange/csv_import.h"

#include <memory>
#include <optional>
#include <utility>

#include "app/services/data_exchange/csv_import_bounds.h"
#include "app/services/data_exchange/holding_import_run.h"
#include "platform/csv/csv_reader.h"
#include "app/services/ledger/ledger_store.h"

namespace vandrelle {
namespace {

// The file, decoded on the first attempt, and the outcome of the attempt
// that commits.
struct ImportState {
  std::string text;
  std::optional<CsvTable> table;
  CsvHoldingImportResult result;
};

}  // namespace

Task<CsvHoldingImportResult> csv_import::parseHoldingsCSV(std::string text, RowProgress progress) {
  // Shared because both callbacks hold the state beyond this call.
  auto state = std::make_shared<ImportState>();
  state->text = std::move(text);
  Task<CsvHoldingImportResult>::Promise imported;
  ledgerJobs()
      .runRated([state, progress](SqlSession& session, const RateBook& rates) {
        if (!state->table) {
          // The text is moved into the decoder, so a later attempt can only use the table kept
          // here.
          state->table = decodeCsv(std::move(state->text));
          requireImportableCsv(*state->table);
        }
        state->result = applyHoldingImport(session, rates, *state->table, Clock::now(), progress);
      })
      .whenSettled([state, imported](const auto&, std::exception_ptr error) {
        // A failure in decoding, in the checks or in the import reaches the task as its exception.
        if (error) {
          imported.setException(error);
        } else {
          imported.setValue(state->result);
        }
      });
  return imported.task();
}

}  // namespace vandrelle
