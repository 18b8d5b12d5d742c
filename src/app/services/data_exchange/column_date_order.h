#pragma once

#include "app/services/data_exchange/date_order.h"
#include "platform/csv/csv_table.h"

namespace vandrelle {

// The date order of a file's date column, voted over every data row (the
// first record is the header): one file keeps one order, so 03/05/2024 reads
// as 5 March when a later row of the same column has 03/25/2024.
//
// Threads: any.
DateOrder columnDateOrder(const CsvTable& table, int column);

}  // namespace vandrelle
