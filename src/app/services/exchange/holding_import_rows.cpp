/*
 * Reads the data rows of a holdings CSV table into HoldingImportRow values and writes nothing. The
 * header is normalised and mapped to columns, and one date order is voted from every date cell of
 * the table. Each later record is then parsed by readRow. It is counted as skipped, counted as a
 * duplicate of an earlier row through duplicateKey, or kept in file order.
 */
#include "app/services/exchange/holding_import_rows.h"

#include <charconv>
#include <unordered_set>

#include "app/services/exchange/account_type_name.h"
#include "app/services/exchange/asset_class_name.h"
#include "app/services/exchange/csv_header_helpers.h"
#include "app/services/exchange/currency_code.h"
#include "app/services/exchange/date_order.h"
#include "app/services/exchange/flexible_date.h"
#include "app/services/exchange/flexible_number.h"
#include "app/services/exchange/holding_cells.h"
#include "app/services/exchange/holding_columns.h"
#include "platform/clock/iso_date_time.h"
#include "platform/text/lower_case.h"

namespace vandrelle {
namespace {

constexpr std::string_view kDefaultAccountName = "Imported Assets";

std::vector<std::string> normalizedHeaders(CsvRecord header) {
  std::vector<std::string> headers;
  for (std::string_view cell : header) headers.push_back(normalizeHeader(cell));
  return headers;
}

// Every data row votes, row 0 being the header, so the whole file is read in one date order.
DateOrder dateOrderOf(const CsvTable& table, int dateColumn) {
  DateOrderVote vote;
  for (std::size_t r = 1; r < table.size(); ++r) vote.add(readCell(table[r], dateColumn));
  return vote.order();
}

// Returns the first of a, b, c that is not empty, else c even when it is empty: an empty ticker,
// isin "X1" and name "Fund" give "X1".
std::string_view firstNonEmpty(std::string_view a, std::string_view b, std::string_view c) {
  if (!a.empty()) return a;
  return b.empty() ? c : b;
}

void appendFixed(std::string& key, double value) {
  char digits[400];  // the widest double in fixed notation with six decimals fits
  // Six decimals in fixed notation, so 1.2345678 and 1.2345679 both give "1.234568" and count as
  // the same value.
  const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6).ptr;
  key.append(digits, end);
}

// What makes a row the same as an earlier one of the file.
std::string duplicateKey(const HoldingImportRow& row) {
  // Month, account and symbol are the lower-cased keys, so case alone makes no new row:
  // "<month>_imported assets_abc_10.000000_101.500000".
  std::string key = row.month + "_" + row.accountKey + "_" + row.symbolKey + "_";
  appendFixed(key, row.units);
  key += '_';
  appendFixed(key, row.price);
  return key;
}

std::optional<HoldingImportRow> readRow(CsvRecord record, const HoldingColumns& columns, DateOrder order) {
  const auto date = parseFlexibleDate(readCell(record, columns.date), order);
  // A row whose date cell does not parse is dropped before any other cell is read.
  if (!date) return std::nullopt;
  const std::string_view name = readCell(record, columns.name);
  const std::string_view symbol =
      firstNonEmpty(readCell(record, columns.ticker), readCell(record, columns.isin), name);
  if (symbol.empty()) return std::nullopt;

  HoldingImportRow row{.date = *date, .month = toMonthKey(*date), .symbol = std::string(symbol)};
  row.symbolKey = toLowerCase(symbol);
  row.name = std::string(name);
  row.assetClass = normalizeAssetClass(readCell(record, columns.assetClass));
  row.units = parseFlexibleNumber(readCell(record, columns.units));
  row.price = parseFlexibleNumber(readCell(record, columns.price));
  row.marketValue = parseFlexibleNumber(readCell(record, columns.marketValue));
  // A market value of 0, below 0 or NaN fails the negated test and is replaced by units × price:
  // 10 units at 101.5 give 1015.
  if (!(row.marketValue > 0)) row.marketValue = row.units * row.price;
  row.rate = parseFlexibleNumber(readCell(record, columns.rate));
  row.ratePeriod = normalizeRatePeriod(readCell(record, columns.ratePeriod));
  row.source = normalizeSnapshotSource(readCell(record, columns.source));
  const std::string_view account = readCell(record, columns.account);
  row.accountName = std::string(account.empty() ? kDefaultAccountName : account);
  row.accountKey = toLowerCase(row.accountName);
  const std::string_view accountType = readCell(record, columns.accountType);
  row.namedAccountType = recognizedAccountType(accountType);
  // The fallback type depends on the asset class, "line_of_credit" for a liability class and
  // "broker" otherwise; namedAccountType records on its own whether the cell named a type at all.
  row.accountType = normalizeAccountType(accountType, isLiabilityAssetClass(row.assetClass) ? "line_of_credit" : "broker");
  row.currency = normalizeCurrency(readCell(record, columns.currency), "EUR");
  return row;
}

}  // namespace

HoldingImportRows readHoldingImportRows(const CsvTable& table) {
  HoldingImportRows read;
  // Fewer than two records means there are no data rows, so every count stays 0.
  if (table.size() < 2) return read;
  const HoldingColumns columns = findHoldingColumns(normalizedHeaders(table.front()));
  const DateOrder order = dateOrderOf(table, columns.date);
  std::unordered_set<std::string> seen;
  for (std::size_t r = 1; r < table.size(); ++r) {
    auto row = readRow(table[r], columns, order);
    if (!row) {
      ++read.skippedRows;
    } else if (!seen.insert(duplicateKey(*row)).second) {
      ++read.duplicateCount;
    } else {
      read.rows.push_back(std::move(*row));
    }
  }
  return read;
}

}  // namespace vandrelle
