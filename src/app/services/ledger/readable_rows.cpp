/*
 * Checks that a row will read back by running it through the same mappers and parsers the ledger's
 * reads use. The result is discarded, and any parse error reaches the caller.
 */
#include "app/services/ledger/readable_rows.h"

#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/holding_mappers.h"
#include "app/services/ledger/record_mappers.h"

namespace vandrelle {
namespace {

void requireReadableDate(const std::optional<std::string>& text) {
  // A missing target date is valid; only present text must parse.
  if (text) parseStoredDateTime(*text);
}

}  // namespace

// The mappers take their row by value, so the row is copied and left untouched; only the throw
// matters.
void requireReadableRow(const DriftAccount& row) { mapAccount(row); }
void requireReadableRow(const DriftTransaction& row) { mapTransaction(row); }
void requireReadableRow(const DriftRecurringTransaction& row) { mapRecurringTransaction(row); }
void requireReadableRow(const DriftSavingsGoal& row) { requireReadableDate(row.targetDate); }
void requireReadableRow(const DriftInvestmentHolding& row) { mapInvestmentHolding(row); }
void requireReadableRow(const DriftAccountSnapshot& row) { CalendarMonth::parse(row.month); }
void requireReadableRow(const DriftHoldingSnapshot& row) { CalendarMonth::parse(row.month); }

}  // namespace vandrelle
