#include "platform/format/shortest_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace vandrelle {
namespace {

// The shortest significant digits of a finite, positive value and the
// decimal exponent of the first one (value = d.ddd × 10^exponent).
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits shortestDigits(double magnitude) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const auto e = text.find('e');
  Digits out;
  for (char c : text.substr(0, e))
    if (c != '.') out.digits += c;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), out.exponent);
  return out;
}

std::string plainNotation(const Digits& d) {
  const int pointAt = d.exponent + 1;  // digits before the decimal point
  const int count = static_cast<int>(d.digits.size());
  if (pointAt <= 0) return "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + d.digits;
  if (pointAt >= count) return d.digits + std::string(static_cast<std::size_t>(pointAt - count), '0') + ".0";
  return d.digits.substr(0, static_cast<std::size_t>(pointAt)) + "." +
         d.digits.substr(static_cast<std::size_t>(pointAt));
}

std::string exponentNotation(const Digits& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) {
    text += '.';
    text += d.digits.substr(1);
  }
  text += d.exponent < 0 ? "e-" : "e+";
  return text + std::to_string(std::abs(d.exponent));
}

}  // namespace

std::string formatShortest(double value) {
  if (!std::isfinite(value)) throw std::domain_error("cannot write a number that is not finite as text");
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return sign + "0.0";
  const Digits d = shortestDigits(std::fabs(value));
  const bool plain = d.exponent >= -6 && d.exponent < 21;
  return sign + (plain ? plainNotation(d) : exponentNotation(d));
}

}  // namespace vandrelle
