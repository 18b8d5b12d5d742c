#pragma once

#include "app/services/data_exchange/csv_holding_import_result.h"
#include "app/services/data_exchange/holding_import_rows.h"
#include "platform/async/row_progress.h"
#include "platform/clock/clock.h"
#include "platform/sql/sql_session.h"
#include "app/services/ledger/rate_book.h"

namespace vandrelle {

// Merges the rows of a decoded holdings file (HoldingImportReader) into the store, inside the caller's
// job and so inside its one transaction. Row by row, in file order:
// - the account, by name in any case, is created (type of the row, its
//   currency, institution "Imported") or, when the row's account-type cell
//   names another type, retyped;
// - the holding, by account and symbol in any case, is created through the
//   engine's holding insert (its first "manual" snapshot, timeline and
//   balance; no acquisition price is looked up, since this row's values
//   replace that snapshot) or updated: name (when the cell has one), asset
//   class, and the rate when it is not 0;
// - the holding's snapshot of the row's month is inserted or rewritten with
//   the row's units, price, currency and source.
// Then each touched holding, in the order first met, takes units, price,
// currency, rate period and (when not 0) rate of its latest row, cost basis
// and acquisition date of its earliest row, and now as its last update;
// each touched account is recomputed from its holdings; and the pending
// transaction links are resolved.
//
// A holding's current values are written once, after its last row: no read
// between sees them, and the file's 120 months of a holding would otherwise
// rewrite its row 120 times.
//
// Throws, leaving the caller to roll back, when a month the file names holds
// two snapshots of one holding (naming the holding and the month), when a store write fails, and
// MissingRates when a balance needs conversions `rates` lacks.
//
// `progress` hears the data rows gone through (skipped and repeated rows
// included) of the file's data rows after each row, and all of them once
// the last is written.
//
// Threads: SQL worker only (inside a rated job).
CsvHoldingImportResult applyHoldingImport(SqlSession& session, const RateBook& rates, const CsvTable& table,
                                          LocalDateTime now, const RowProgress& progress = {});

}  // namespace vandrelle
