#include "app/services/data_exchange/date_order.h"

#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

// The value of a run of one or two digits at `pos`, moving past it; -1 when
// the run is empty or longer.
int shortNumber(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  int value = 0;
  while (pos < text.size() && isAsciiDigit(text[pos]) && pos - start < 3) value = value * 10 + (text[pos++] - '0');
  const std::size_t length = pos - start;
  return length >= 1 && length <= 2 ? value : -1;
}

}  // namespace

void DateOrderVote::add(std::string_view cell) {
  cell = trimAsciiSpace(cell);
  std::size_t pos = 0;
  const int first = shortNumber(cell, pos);
  if (first < 0 || pos >= cell.size() || (cell[pos] != '/' && cell[pos] != '-')) return;
  const char separator = cell[pos++];
  const int second = shortNumber(cell, pos);
  if (second < 0 || pos >= cell.size() || cell[pos++] != separator || pos == cell.size()) return;
  for (; pos < cell.size(); ++pos) {
    if (!isAsciiDigit(cell[pos])) return;
  }
  firstAboveTwelve_ = firstAboveTwelve_ || first > 12;
  secondAboveTwelve_ = secondAboveTwelve_ || second > 12;
}

DateOrder DateOrderVote::order() const {
  return !firstAboveTwelve_ && secondAboveTwelve_ ? DateOrder::monthFirst : DateOrder::dayFirst;
}

}  // namespace vandrelle
