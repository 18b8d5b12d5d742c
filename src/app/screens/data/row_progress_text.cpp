/*
 * Formats the row counts and the bar's share for the spinner of an import or restore.
 */
#include "app/screens/data/row_progress_text.h"

#include <algorithm>

#include "platform/format/number_format.h"

namespace vandrelle {

std::string rowProgressText(std::size_t done, std::size_t total) {
  return formatWholeAmount(static_cast<double>(done)) + " of " + formatWholeAmount(static_cast<double>(total)) +
         " rows";
}

double rowProgressShare(std::size_t done, std::size_t total) {
  // No rows gives an empty bar instead of a division by zero.
  if (total == 0) return 0;
  // Clamped at 1, so a done count above total, e.g. 60 of 50, fills the bar without overflowing
  // it.
  return std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
}

}  // namespace vandrelle
