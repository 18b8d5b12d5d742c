/*
 * Trims the code and checks only its character count. For example, " 12345 " (five characters
 * after trimming) gets kInvalidCode, while "12a456" passes.
 */
#include "app/screens/auth/mfa_code_rule.h"

#include "platform/text/utf8_character_count.h"
#include "platform/text/white_space_trim.h"

namespace vandrelle::mfa_code_rule {

std::string trimmedCode(std::string_view typed) { return std::string(trimWhiteSpace(typed)); }

std::optional<std::string> codeProblem(std::string_view typed) {
  if (utf8CharacterCount(trimWhiteSpace(typed)) < kCodeLength) return std::string(kInvalidCode);
  return std::nullopt;
}

}  // namespace vandrelle::mfa_code_rule
