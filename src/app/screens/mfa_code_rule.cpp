/*
 * Checks a typed second-factor code with its surrounding white space trimmed, counting UTF-8
 * characters rather than bytes.
 */
#include "app/screens/mfa_code_rule.h"

#include <algorithm>

#include "platform/text/white_space_trim.h"

namespace vandrelle::mfa_code_rule {
namespace {

// Every byte but a UTF-8 continuation byte starts a character.
std::size_t characterCount(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string trimmedCode(std::string_view typed) { return std::string(trimWhiteSpace(typed)); }

std::optional<std::string> codeProblem(std::string_view typed) {
  // Length is checked only as a minimum: a trimmed code shorter than kCodeLength characters gets
  // kInvalidCode, and any longer code passes.
  if (characterCount(trimWhiteSpace(typed)) < kCodeLength) return std::string(kInvalidCode);
  return std::nullopt;
}

}  // namespace vandrelle::mfa_code_rule
