#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/csv/csv_table.h"

namespace vandrelle {

// One data row of a holdings file, read into the values an import writes.
struct HoldingImportRow {
  LocalDateTime date{};
  std::string month;         // "yyyy-MM" of `date`
  std::string symbol;        // the ticker cell, else the isin cell, else the name cell
  std::string symbolKey;     // `symbol` lower-cased, as holdings are looked up
  std::string name;          // the name cell, possibly empty
  std::string assetClass;    // normalizeAssetClass of the class cell
  double units = 0;
  double price = 0;
  double marketValue = 0;    // units × price when the cell reads as nothing above 0
  double rate = 0;           // 0 when the cell gives none
  std::string ratePeriod;    // normalizeRatePeriod
  std::string source;        // normalizeSnapshotSource
  std::string accountName;   // the account cell, "Imported Assets" when empty
  std::string accountKey;    // `accountName` lower-cased, as accounts are looked up
  std::string accountType;   // the type of an account this row creates
  std::optional<std::string> namedAccountType;  // the type the cell names, nullopt when it names none
  std::string currency;      // normalizeCurrency, "EUR" by default
};

// The rows of a holdings file an import applies, in file order.
struct HoldingImportRows {
  std::vector<HoldingImportRow> rows;
  int skippedRows = 0;
  int duplicateCount = 0;
};

// Reads a decoded holdings file: the first record names the columns
// (findHoldingColumns), every later one is a row. The date column is read in
// the file's own order (DateOrderVote over its cells). A row without a date
// (parseFlexibleDate) or whose ticker, isin and name cells are all empty is
// skipped; a row with the month, account, symbol (both any case), units and
// price of an earlier row (numbers to six decimals) is a duplicate. The
// account type of a new account falls back to "line_of_credit" for a debt
// class and to "broker" otherwise.
//
// Throws std::out_of_range, naming the cell, for an epoch count of
// milliseconds outside the representable dates.
//
// Threads: any.
HoldingImportRows readHoldingImportRows(const CsvTable& table);

}  // namespace vandrelle
