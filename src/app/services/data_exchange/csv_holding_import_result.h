#pragma once

namespace vandrelle {

// What one holdings import did, counted by row.
//
// Threads: a plain value.
struct CsvHoldingImportResult {
  int holdingsCreated = 0;   // new holdings
  int holdingsUpdated = 0;   // rows that updated a stored holding or one an earlier row created
  int snapshotsCreated = 0;  // new monthly snapshots
  int snapshotsUpdated = 0;  // rows that rewrote a snapshot (the one a new holding starts with included)
  int skippedRows = 0;       // rows without a date, or without ticker, isin and name
  int duplicateCount = 0;    // rows repeating an earlier row of the file
  int accountsCreated = 0;

  bool operator==(const CsvHoldingImportResult&) const = default;
};

}  // namespace vandrelle
