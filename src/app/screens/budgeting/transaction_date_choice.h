#pragma once

#include <optional>

#include "app/providers/category_totals_windows.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// What the date row of the transactions tab has chosen: the Recent window
// (the month of now and the five before it), a whole year, or one month of
// a year. Each control of the row gives the next choice; windows run from
// 00:00 on their first day to 23:59:59 on their last.
//
// The year stays within 1 to 9999: ISO date text beyond those years no
// longer sorts as the dates do, so the stored dates would not compare.
//
// A plain value. Threads: any.
class TransactionDateChoice {
 public:
  static constexpr int kFirstYear = 1;
  static constexpr int kLastYear = 9999;

  // Recent, with the year of `now`.
  static TransactionDateChoice recent(LocalDateTime now);

  int year() const { return year_; }
  const std::optional<unsigned>& month() const { return month_; }
  bool isRecent() const { return recent_; }

  DateWindow window(LocalDateTime now) const;

  // The arrows: the same kind of window one year away (Recent becomes the
  // whole year); the same choice at the bounds.
  bool canStep(int years) const;
  TransactionDateChoice steppedBy(int years) const;
  // "All <year>" and the month chips.
  TransactionDateChoice wholeYear() const;
  TransactionDateChoice inMonth(unsigned month) const;

  bool highlightsWholeYear() const { return !recent_ && !month_; }
  bool highlightsMonth(unsigned month) const { return !recent_ && month_ == month; }

  bool operator==(const TransactionDateChoice&) const = default;

 private:
  TransactionDateChoice(int year, std::optional<unsigned> month, bool recent)
      : year_(year), month_(month), recent_(recent) {}

  int year_;
  std::optional<unsigned> month_;
  bool recent_;
};

}  // namespace vandrelle
