// The importers' cell readers: amounts, dates in both orders, ISO dates read
// leniently, and the direction of a type cell. An amount read is finite; a
// date read has a stored text that the store's own reader reads back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "app/services/data_exchange/flexible_date.h"
#include "app/services/data_exchange/flexible_number.h"
#include "app/services/data_exchange/holding_cells.h"
#include "app/services/data_exchange/lenient_iso_date_time.h"
#include "app/services/data_exchange/transaction_direction.h"
#include "app/services/ledger/storable_values.h"
#include "fuzz/fuzz_check.h"
#include "platform/clock/iso_date_time.h"

namespace {

// The store writes the date, or refuses it naming its year: a date beyond
// the years 1 to 9999 that the store's texts hold.
void requireStorable(const std::optional<vandrelle::LocalDateTime>& date) {
  if (!date) return;
  try {
    vandrelle::requireStorableDate(*date, "cell");
  } catch (const std::invalid_argument&) {
    return;
  }
  const auto stored = vandrelle::toIsoString(*date);
  vandrelle::fuzz::requireProperty(vandrelle::parseIsoDateTime(stored) == date,
                                   "a date read from a cell is stored as a text that reads back the same: " + stored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vandrelle::Clock::setNowForTesting(vandrelle::localDateTime(2024, 4, 15, 12, 0));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vandrelle;
  const std::string_view cell(reinterpret_cast<const char*>(data), size);
  const double amount = parseFlexibleNumber(cell);
  fuzz::requireProperty(std::isfinite(amount), "an amount read is finite");
  for (const auto order : {DateOrder::dayFirst, DateOrder::monthFirst}) {
    try {
      requireStorable(parseFlexibleDate(cell, order));
    } catch (const std::out_of_range&) {
      // A count of milliseconds beyond the dates an import reads: the import
      // names the cell.
    }
  }
  requireStorable(parseLenientIsoDateTime(cell));
  (void)isIncomeByTypeCell(cell, amount == 0 ? 1 : amount);
  (void)normalizeRatePeriod(cell);
  (void)normalizeSnapshotSource(cell);
  return 0;
}
