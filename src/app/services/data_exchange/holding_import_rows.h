#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/services/data_exchange/date_order.h"
#include "app/services/data_exchange/holding_columns.h"
#include "app/services/data_exchange/row_key_index.h"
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

// An account and a symbol some row names, both lower-cased.
struct NamedHolding {
  std::string accountKey;
  std::string symbolKey;
  bool operator==(const NamedHolding&) const = default;
};

// Reads the data rows of a decoded holdings file, one at a time: the first
// record names the columns (findHoldingColumns), every later one is a row.
// The date column is read in the file's own order (DateOrderVote over its
// cells). A row without a date (parseFlexibleDate) or whose ticker, isin and
// name cells are all empty is skipped; a row with the month, account, symbol
// (both any case), units and price of an earlier row (numbers to six
// decimals) is a duplicate. The account type of a new account falls back to
// "line_of_credit" for a debt class and to "broker" otherwise.
//
// Rows are read into the caller's row, whose texts keep their buffers from
// one row to the next: a file holds tens of thousands of rows, and holding
// them all would cost more fresh memory than reading them.
//
// Threads: one reader belongs to one thread; it borrows the table, which
// must outlive it.
class HoldingImportReader {
 public:
  explicit HoldingImportReader(const CsvTable& table);
  HoldingImportReader(const HoldingImportReader&) = delete;
  HoldingImportReader& operator=(const HoldingImportReader&) = delete;

  // The next row that is neither skipped nor a duplicate, or false after the
  // last. Throws std::out_of_range, naming the cell, for an epoch count of
  // milliseconds outside the representable dates.
  bool next(HoldingImportRow& row);
  int skippedRows() const { return skippedRows_; }
  int duplicateCount() const { return duplicateCount_; }
  // The data rows of the file, and how many of them next() has gone past:
  // the row it gave last and every row skipped or repeated before it.
  std::size_t rowCount() const { return table_.size() < 2 ? 0 : table_.size() - 1; }
  std::size_t rowsRead() const { return nextRecord_ - 1; }

  // Each account and symbol that a row of the file names, once, in file
  // order; rows that will be skipped may add some. What an import looks up
  // before its first row.
  std::vector<NamedHolding> namedHoldings() const;

 private:
  const CsvTable& table_;
  HoldingColumns columns_;
  DateOrder order_ = DateOrder::dayFirst;
  std::size_t nextRecord_ = 1;
  // The duplicate key of the row of `record`, read again.
  std::string keyOf(std::size_t record) const;

  RowKeyIndex seen_;  // duplicate keys of the rows read, by record
  int skippedRows_ = 0;
  int duplicateCount_ = 0;
};

}  // namespace vandrelle
