#pragma once

#include <string_view>

namespace vandrelle {

// Which of the first two fields of a date like 03/05/2024 is the day.
enum class DateOrder { dayFirst, monthFirst };

// Decides the order of a whole date column from its cells, since one cell
// alone often cannot tell: the column is month first when no cell of the form
// a/b/y or a-b-y (one or two digits in a and b, digits in y) has an a above
// 12 but one has a b above 12; otherwise, and when no cell tells, day first.
//
// Threads: one vote belongs to one thread at a time.
class DateOrderVote {
 public:
  void add(std::string_view cell);
  DateOrder order() const;

 private:
  bool firstAboveTwelve_ = false;
  bool secondAboveTwelve_ = false;
};

}  // namespace vandrelle
