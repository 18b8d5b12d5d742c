#include "app/services/ledger/readable_rows.h"

#include <stdexcept>
#include <string>

#include "app/services/ledger/holding_mappers.h"
#include "app/services/ledger/record_mappers.h"

namespace vandrelle {
namespace {

void requireReadableDate(const std::optional<std::string>& text) {
  if (text) parseStoredDateTime(*text);
}

void requireMonth(const std::string& text) {
  if (!isMonthText(text)) throw std::runtime_error("Invalid month text: \"" + text + "\" (expected yyyy-MM)");
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isMonthText(std::string_view text) {
  if (text.size() != 7 || text[4] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6})
    if (!isDigit(text[i])) return false;
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  return month >= 1 && month <= 12;
}

void requireReadableRow(const DriftAccount& row) { mapAccount(row); }
void requireReadableRow(const DriftTransaction& row) { mapTransaction(row); }
void requireReadableRow(const DriftRecurringTransaction& row) { mapRecurringTransaction(row); }
void requireReadableRow(const DriftSavingsGoal& row) { requireReadableDate(row.targetDate); }
void requireReadableRow(const DriftInvestmentHolding& row) { mapInvestmentHolding(row); }
void requireReadableRow(const DriftAccountSnapshot& row) { requireMonth(row.month); }
void requireReadableRow(const DriftHoldingSnapshot& row) { requireMonth(row.month); }

}  // namespace vandrelle
