/*
 * Whole-string forms of the per-character ASCII helpers: the case functions copy the input and map
 * each byte in place, while trimming only narrows the view.
 */
#include "platform/text/ascii.h"

#include <algorithm>

namespace vandrelle {

std::string asciiLowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), asciiLower);
  return out;
}

std::string asciiUpperCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), asciiUpper);
  return out;
}

// The result points into the caller's text and lives only as long as it; text of only white space
// gives an empty view.
std::string_view trimAsciiSpace(std::string_view text) {
  while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace vandrelle
