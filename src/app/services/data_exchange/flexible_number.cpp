/*
 * Reads an amount written by a bank in stages. It strips enclosing brackets, keeps only digits,
 * separators and minus signs, and decides which separator is the decimal point. It then parses
 * what is left as a plain decimal. The sign comes from the brackets or a leading minus and is
 * applied last.
 */
#include "app/services/data_exchange/flexible_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

constexpr std::string_view kMinusSign = "\xE2\x88\x92";  // U+2212

// The digits, separators and minus signs of the text, U+2212 as "-".
std::string numberCharacters(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (isAsciiDigit(c) || c == ',' || c == '.' || c == '-') {
      out += c;
    } else if (text.substr(i).starts_with(kMinusSign)) {
      out += '-';
      // Skips the rest of the three-byte UTF-8 sign; the loop's own increment moves past the final
      // byte.
      i += kMinusSign.size() - 1;
    }
  }
  return out;
}

void removeAll(std::string& text, char c) { text.erase(std::remove(text.begin(), text.end(), c), text.end()); }

// Leaves at most one ".", the decimal point, as the grouping rules say.
void resolveSeparators(std::string& text) {
  const auto lastComma = text.rfind(',');
  const auto lastPoint = text.rfind('.');
  const bool hasComma = lastComma != std::string::npos;
  const bool hasPoint = lastPoint != std::string::npos;
  if (hasComma && hasPoint) {
    // With both kinds present, whichever comes last is the decimal point: "1.234,56" drops its
    // points and turns the comma into one.
    if (lastPoint < lastComma) {
      removeAll(text, '.');
      std::replace(text.begin(), text.end(), ',', '.');
    } else {
      removeAll(text, ',');
    }
  } else if (hasComma) {
    // With only commas, at most two digits after the last one mark a decimal comma ("12,50"), and
    // three or more mark grouping ("1,234"). "1,234,56" becomes "1.234.56", which readDecimal
    // rejects.
    if (text.size() - lastComma - 1 <= 2) {
      std::replace(text.begin(), text.end(), ',', '.');
    } else {
      removeAll(text, ',');
    }
  } else if (hasPoint && std::count(text.begin(), text.end(), '.') >= 2) {
    // More than two parts: the last point is the decimal point.
    text.erase(std::remove(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lastPoint), '.'),
               text.begin() + static_cast<std::ptrdiff_t>(lastPoint));
  }
}

// A plain decimal number ("12", "12.5", "12.", ".5"), finite; else 0.
double readDecimal(std::string_view text) {
  // Text with no digit, such as "." or "", gives 0 without reaching from_chars.
  if (text.find_first_of("0123456789") == std::string_view::npos) return 0;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // A partial parse also gives 0, so any character left over after the number rejects the whole
  // amount.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace

double parseFlexibleNumber(std::string_view text) {
  text = trimAsciiSpace(text);
  bool negative = false;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    negative = true;
    text = text.substr(1, text.size() - 2);
  }
  std::string number = numberCharacters(text);
  // Every minus is removed after this, and only one at the front makes the value negative, so
  // "12-" stays 12.
  if (number.starts_with('-')) negative = true;
  removeAll(number, '-');
  resolveSeparators(number);
  const double value = readDecimal(number);
  // The zero check keeps a negative zero from being returned for "-0" or "(0)".
  return negative && value != 0 ? -value : value;
}

}  // namespace vandrelle
