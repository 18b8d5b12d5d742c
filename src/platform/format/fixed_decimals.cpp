#include "platform/format/fixed_decimals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace vandrelle {
namespace {

// A double is a 53-bit integer times a power of two; its exact decimal form
// has one fraction digit per binary fraction digit: 52 minus its binary
// exponent for a normal value, up to 1074 for the smallest subnormal.
constexpr int kMostFractionDigits = 1074;

int exactFractionDigits(double magnitude) {
  if (magnitude == 0) return 0;
  return std::clamp(52 - std::ilogb(magnitude), 0, kMostFractionDigits);
}

// The exact decimal digits of a finite magnitude, with the position of its
// decimal point.
struct ExactDigits {
  std::string digits;  // without the point
  std::size_t pointAt = 0;
};

ExactDigits exactDigits(double magnitude) {
  const int fractionDigits = exactFractionDigits(magnitude);
  std::string buffer(320 + static_cast<std::size_t>(fractionDigits), '\0');
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::fixed, fractionDigits);
  buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
  const std::size_t point = buffer.find('.');
  if (point == std::string::npos) return {buffer, buffer.size()};
  return {buffer.substr(0, point) + buffer.substr(point + 1), point};
}

// Adds one unit in the last place of a string of digits.
void incrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string formatFixed(double value, int decimals) {
  if (!std::isfinite(value)) throw std::domain_error("cannot format a number that is not finite");
  if (decimals < 0) throw std::invalid_argument("cannot format with a negative number of decimals");
  ExactDigits exact = exactDigits(std::fabs(value));
  const std::size_t kept = exact.pointAt + static_cast<std::size_t>(decimals);
  std::string digits = exact.digits.substr(0, kept);
  digits.append(kept - digits.size(), '0');  // a whole value written without fraction digits
  // Away from zero at a half or more: the first dropped digit decides alone.
  if (kept < exact.digits.size() && exact.digits[kept] >= '5') incrementDigits(digits);
  const std::size_t integerDigits = digits.size() - static_cast<std::size_t>(decimals);
  std::string text = digits.substr(0, integerDigits);
  if (decimals > 0) text += "." + digits.substr(integerDigits);
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  return (value < 0 && !zero ? "-" : "") + text;
}

}  // namespace vandrelle
