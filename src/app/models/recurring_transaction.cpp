#include "app/models/recurring_transaction.h"

#include <algorithm>

#include "app/models/copy_field.h"

namespace vandrelle {
namespace {

using namespace std::chrono;

// Local midnight of a date whose day may lie past the month's end (clamped to
// the last day) and whose month may be 13 (January of the next year).
LocalDateTime safeDate(year y, unsigned monthNumber, day d) {
  if (monthNumber == 13) {
    y += years{1};
    monthNumber = 1;
  }
  const month m{monthNumber};
  const day last = year_month_day_last{y, month_day_last{m}}.day();
  return LocalDateTime{local_days{year_month_day{y, m, std::min(d, last)}}.time_since_epoch()};
}

}  // namespace

RecurringTransaction RecurringTransaction::copyWith(const Changes& changes) const {
  Fields copy = fields_;
  replaceIfGiven(copy.isActive, changes.isActive);
  return RecurringTransaction(std::move(copy));
}

LocalDateTime RecurringTransaction::calculateNextOccurrence(LocalDateTime from) const {
  if (fields_.frequency == "weekly") {
    return Clock::toLocal(Clock::toInstant(from) + hours{7 * 24});
  }
  const year_month_day date{floor<days>(from)};
  const unsigned monthNumber = static_cast<unsigned>(date.month());
  if (fields_.frequency == "yearly") return safeDate(date.year() + years{1}, monthNumber, date.day());
  return safeDate(date.year(), monthNumber + 1, date.day());
}

}  // namespace vandrelle
