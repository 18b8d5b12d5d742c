/*
 * Writes a finite double as its shortest round-tripping decimal digits. to_chars in scientific
 * form gives the digits and the decimal exponent, and the exponent then picks plain notation (-6
 * to 20) or exponent notation. The sign comes from signbit before anything else, so -0.0 gives
 * "-0.0", and each layout works on the magnitude alone.
 */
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
  // Skips a '+' in the exponent because integer from_chars does not accept one; a '-' is kept and
  // read as negative, so "1.5e-07" gives -7.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), out.exponent);
  return out;
}

void appendPlainNotation(std::string& out, const Digits& d) {
  // For digits "15" with exponent -3, pointAt is -2 and the text is "0.0015"; with exponent 1,
  // pointAt is 2, not less than the digit count, and the text is "15.0".
  const int pointAt = d.exponent + 1;  // digits before the decimal point
  const int count = static_cast<int>(d.digits.size());
  if (pointAt <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-pointAt), '0');
    out += d.digits;
  } else if (pointAt >= count) {
    out += d.digits;
    out.append(static_cast<std::size_t>(pointAt - count), '0');
    out += ".0";
  } else {
    out.append(d.digits, 0, static_cast<std::size_t>(pointAt));
    out += '.';
    out.append(d.digits, static_cast<std::size_t>(pointAt));
  }
}

void appendExponentNotation(std::string& out, const Digits& d) {
  out += d.digits.front();
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1);
  }
  out += d.exponent < 0 ? "e-" : "e+";
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, std::abs(d.exponent)).ptr;
  out.append(digits, end);
}

}  // namespace

void appendShortest(std::string& out, double value) {
  if (!std::isfinite(value)) throw std::domain_error("cannot write a number that is not finite as text");
  if (std::signbit(value)) out += '-';
  if (value == 0) {
    out += "0.0";
    return;
  }
  const Digits d = shortestDigits(std::fabs(value));
  if (d.exponent >= -6 && d.exponent < 21) {
    appendPlainNotation(out, d);
  } else {
    appendExponentNotation(out, d);
  }
}

std::string formatShortest(double value) {
  std::string text;
  appendShortest(text, value);
  return text;
}

}  // namespace vandrelle
