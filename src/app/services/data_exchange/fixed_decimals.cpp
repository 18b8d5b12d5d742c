#include "app/services/data_exchange/fixed_decimals.h"

#include <charconv>
#include <stdexcept>

namespace vandrelle {

std::string fixedDecimals(double value, int decimals) {
  // The longest finite double in fixed notation has 309 integer digits.
  char buffer[400];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (written.ec != std::errc()) throw std::invalid_argument("Too many decimals for a fixed number");
  return std::string(buffer, written.ptr);
}

}  // namespace vandrelle
