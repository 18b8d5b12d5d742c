/*
 * Turns the records of a decoded holdings table into HoldingImportRow values. The constructor
 * finds the columns from the header record and settles the file's date order once. next() then
 * walks the later records, reading each with readHoldingRow and counting rows that are skipped or
 * repeated. Repeats are caught through seen_, which is given keyOf to read the key of a record
 * again. namedHoldings() scans the data records on its own, without next() and without its counts.
 */
#include "app/services/data_exchange/holding_import_rows.h"

#include <unordered_set>

#include "app/services/data_exchange/account_type_name.h"
#include "app/services/data_exchange/asset_class_name.h"
#include "app/services/data_exchange/column_date_order.h"
#include "app/services/data_exchange/csv_header_helpers.h"
#include "app/services/data_exchange/currency_code.h"
#include "app/services/data_exchange/fixed_decimals.h"
#include "app/services/data_exchange/flexible_date.h"
#include "app/services/data_exchange/flexible_number.h"
#include "app/services/data_exchange/holding_cells.h"
#include "app/services/data_exchange/holding_columns.h"
#include "platform/clock/iso_date_time.h"
#include "platform/text/lower_case.h"

namespace vandrelle {
namespace {

// Every row with an empty account cell gets this name, so all such rows share one account.
constexpr std::string_view kDefaultAccountName = "Imported Assets";

std::string_view firstNonEmpty(std::string_view a, std::string_view b, std::string_view c) {
  if (!a.empty()) return a;
  return b.empty() ? c : b;
}

// What makes a row the same as an earlier one of the file.
std::string duplicateKey(const HoldingImportRow& row) {
  // Units and price pass through fixedDecimals, so two rows that differ only beyond the sixth
  // decimal match and the key does not depend on locale. Using the month rather than the full date
  // makes two equal rows in the same month repeat.
  return row.month + "_" + row.accountKey + "_" + row.symbolKey + "_" + fixedDecimals(row.units, 6) + "_" +
         fixedDecimals(row.price, 6);
}

// The ticker cell, else the isin cell, else the name cell.
std::string_view symbolCell(CsvRecord record, const HoldingColumns& columns) {
  return firstNonEmpty(readCell(record, columns.ticker), readCell(record, columns.isin),
                       readCell(record, columns.name));
}

std::string_view accountNameCell(CsvRecord record, const HoldingColumns& columns) {
  const std::string_view account = readCell(record, columns.account);
  return account.empty() ? kDefaultAccountName : account;
}

// Fills `row` from `record`; false for a row to skip.
bool readHoldingRow(CsvRecord record, const HoldingColumns& columns, DateOrder order, HoldingImportRow& row) {
  // The date is checked before the symbol. Either one missing returns false before any field is
  // set, leaving `row` as the caller passed it.
  const auto date = parseFlexibleDate(readCell(record, columns.date), order);
  if (!date) return false;
  const std::string_view symbol = symbolCell(record, columns);
  if (symbol.empty()) return false;

  row.date = *date;
  row.month = toMonthKey(*date);
  row.symbol = symbol;
  row.symbolKey = toLowerCase(symbol);
  row.name = readCell(record, columns.name);
  row.assetClass = normalizeAssetClass(readCell(record, columns.assetClass));
  row.units = parseFlexibleNumber(readCell(record, columns.units));
  row.price = parseFlexibleNumber(readCell(record, columns.price));
  row.marketValue = parseFlexibleNumber(readCell(record, columns.marketValue));
  // An empty, unreadable, zero or negative market value gives way to units × price: 10 units at
  // 12.5 give 125.
  if (!(row.marketValue > 0)) row.marketValue = row.units * row.price;
  row.rate = parseFlexibleNumber(readCell(record, columns.rate));
  row.ratePeriod = normalizeRatePeriod(readCell(record, columns.ratePeriod));
  row.source = normalizeSnapshotSource(readCell(record, columns.source));
  row.accountName = accountNameCell(record, columns);
  row.accountKey = toLowerCase(row.accountName);
  const std::string_view accountType = readCell(record, columns.accountType);
  row.namedAccountType = recognizedAccountType(accountType);
  // The asset class only picks the fallback; a type that normalizeAccountType recognises in the
  // cell wins. namedAccountType keeps a type the cell named apart from that fallback.
  row.accountType =
      normalizeAccountType(accountType, isLiabilityAssetClass(row.assetClass) ? "line_of_credit" : "broker");
  row.currency = normalizeCurrency(readCell(record, columns.currency), "EUR");
  return true;
}

}  // namespace

HoldingImportReader::HoldingImportReader(const CsvTable& table)
    : table_(table), seen_(table.size(), [this](std::uint32_t record) { return keyOf(record); }) {
  // A table that is empty or holds only a header keeps every column at -1 and the day-first order.
  // next() then finds no record at or beyond nextRecord_ = 1.
  if (table.size() < 2) return;
  columns_ = findHoldingColumns(normalizeHeaders(table.front()));
  order_ = columnDateOrder(table, columns_.date);
}

std::string HoldingImportReader::keyOf(std::size_t record) const {
  HoldingImportRow row;
  // Reads into a local row, so the caller's row in next() is left as it was.
  readHoldingRow(table_[record], columns_, order_, row);
  return duplicateKey(row);
}

bool HoldingImportReader::next(HoldingImportRow& row) {
  while (nextRecord_ < table_.size()) {
    // Record 0 is the header, so data records start at 1; the same index is the record's number in
    // seen_.
    const auto index = static_cast<std::uint32_t>(nextRecord_++);
    if (!readHoldingRow(table_[index], columns_, order_, row)) {
      ++skippedRows_;
    } else if (!seen_.insert(duplicateKey(row), index)) {
      ++duplicateCount_;
    } else {
      return true;
    }
  }
  return false;
}

std::vector<NamedHolding> HoldingImportReader::namedHoldings() const {
  std::vector<NamedHolding> named;
  std::unordered_set<std::string> seen;
  // Reads only the account and symbol cells of each record instead of using readHoldingRow. A
  // record whose ticker, isin and name cells are all empty therefore adds an empty symbol key.
  for (std::size_t r = 1; r < table_.size(); ++r) {
    NamedHolding holding{.accountKey = toLowerCase(accountNameCell(table_[r], columns_)),
                         .symbolKey = toLowerCase(symbolCell(table_[r], columns_))};
    // The NUL byte keeps apart pairs whose joined texts would coincide, such as "ab" with "c" and
    // "a" with "bc".
    if (seen.insert(holding.accountKey + '\0' + holding.symbolKey).second) named.push_back(std::move(holding));
  }
  return named;
}

}  // namespace vandrelle
