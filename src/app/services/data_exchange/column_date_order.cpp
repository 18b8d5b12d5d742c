/*
 * Feeds each data row's trimmed date cell to one DateOrderVote; a column of -1 adds only empty
 * cells.
 */
#include "app/services/data_exchange/column_date_order.h"

#include "app/services/data_exchange/csv_header_helpers.h"

namespace vandrelle {

DateOrder columnDateOrder(const CsvTable& table, int column) {
  DateOrderVote vote;
  for (std::size_t row = 1; row < table.size(); ++row) vote.add(readCell(table[row], column));
  return vote.order();
}

}  // namespace vandrelle
