#pragma once

#include <cstddef>

#include "platform/csv/csv_table.h"

namespace vandrelle {

// The most an import reads of a CSV file, so that what a file sets (its
// rows, its columns, the length of a cell) never costs more time or memory
// than a real bank or broker file: far more than any statement holds.
inline constexpr std::size_t kMaxImportRows = 200000;  // the header included
inline constexpr std::size_t kMaxImportColumns = 256;
inline constexpr std::size_t kMaxImportCellBytes = 10000;

// Throws std::invalid_argument saying which bound the table passes, or
// which cell is not UTF-8 text (a store row must be), and where, before
// anything is read from it. The file step refuses such files already; this
// holds for every caller.
//
// Threads: any.
void requireImportableCsv(const CsvTable& table);

}  // namespace vandrelle
