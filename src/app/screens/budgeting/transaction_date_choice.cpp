/*
 * A value type for the transactions tab's date row. year_, month_ and recent_ together choose a
 * window, and every change returns a new value built through the private constructor.
 */
#include "app/screens/budgeting/transaction_date_choice.h"

#include "app/services/ledger/calendar_month.h"

namespace vandrelle {

namespace {

constexpr int kRecentMonthsBefore = 5;

}  // namespace

TransactionDateChoice TransactionDateChoice::recent(LocalDateTime now) {
  return TransactionDateChoice(CalendarMonth::of(now).year(), std::nullopt, true);
}

DateWindow TransactionDateChoice::window(LocalDateTime now) const {
  if (recent_) {
    const auto current = CalendarMonth::of(now);
    // Recent covers six months, the current one and the five before it: a choice made in June
    // spans the first of January to the end of June.
    return {current.plus(-kRecentMonthsBefore).firstDay(), current.end()};
  }
  if (month_) {
    const CalendarMonth month(year_, *month_);
    return {month.firstDay(), month.end()};
  }
  // Neither Recent nor a month gives the whole year, from the first day of January to the end of
  // December.
  return {CalendarMonth(year_, 1).firstDay(), CalendarMonth(year_, 12).end()};
}

bool TransactionDateChoice::canStep(int years) const {
  // The sum is taken in long long, so a huge step cannot overflow int before the bounds check.
  const long long stepped = static_cast<long long>(year_) + years;
  return stepped >= kFirstYear && stepped <= kLastYear;
}

TransactionDateChoice TransactionDateChoice::steppedBy(int years) const {
  if (!canStep(years)) return *this;
  // The result is never Recent: Recent in year Y stepped by -1 becomes the whole of year Y-1.
  return TransactionDateChoice(year_ + years, recent_ ? std::nullopt : month_, false);
}

TransactionDateChoice TransactionDateChoice::wholeYear() const { return TransactionDateChoice(year_, std::nullopt, false); }

TransactionDateChoice TransactionDateChoice::inMonth(unsigned month) const {
  return TransactionDateChoice(year_, month, false);
}

}  // namespace vandrelle
