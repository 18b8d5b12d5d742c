#include "platform/format/number_reading.h"

#include <charconv>
#include <cmath>

#include "platform/text/white_space_trim.h"

namespace vandrelle {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> readNumber(std::string_view text) {
  std::string_view rest = trimWhiteSpace(text);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  // from_chars would also take "inf", "nan" and a second sign; a number
  // starts with a digit or the decimal point.
  if (rest.empty() || !(isDigit(rest.front()) || rest.front() == '.')) return std::nullopt;
  double value = 0;
  const char* end = rest.data() + rest.size();
  const auto [stop, error] = std::from_chars(rest.data(), end, value, std::chars_format::general);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace vandrelle
