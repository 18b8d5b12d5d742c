/*
 * Checks the sign-in and registration fields one rule at a time and returns the first refusal's
 * message, or nothing. The email is trimmed both for checking and for sending, while the password
 * is checked exactly as typed.
 */
#include "app/screens/auth/auth_field_rules.h"

#include <algorithm>

#include "app/screens/auth/email_pattern.h"
#include "platform/text/utf8_character_count.h"
#include "platform/text/white_space_trim.h"

namespace vandrelle::auth_field_rules {
namespace {

bool contains(std::string_view text, char first, char last) {
  // Plain byte ranges: only ASCII A to Z and 0 to 9 match, so accented capitals and other digits
  // do not count.
  return std::any_of(text.begin(), text.end(), [=](char c) { return c >= first && c <= last; });
}

}  // namespace

std::string trimmedEmail(std::string_view typed) { return std::string(trimWhiteSpace(typed)); }

std::optional<std::string> emailProblem(std::string_view typed) {
  const std::string_view email = trimWhiteSpace(typed);
  if (email.empty()) return std::string(kEmailRequired);
  if (!matchesEmailPattern(email)) return std::string(kEmailInvalid);
  return std::nullopt;
}

std::optional<std::string> passwordProblem(std::string_view password, Mode mode) {
  if (password.empty()) return std::string(kPasswordRequired);
  // Seven accented letters take 14 bytes but count as 7 characters, so the password is still
  // refused as too short.
  if (utf8CharacterCount(password) < kMinimumPasswordLength) return std::string(kPasswordTooShort);
  if (mode == Mode::registration) {
    if (!contains(password, 'A', 'Z')) return std::string(kPasswordNeedsUppercase);
    if (!contains(password, '0', '9')) return std::string(kPasswordNeedsDigit);
  }
  return std::nullopt;
}

std::optional<std::string> confirmationProblem(std::string_view password, std::string_view confirmation) {
  // The comparison is exact, byte for byte, with no trimming of either text.
  if (password != confirmation) return std::string(kPasswordsDiffer);
  return std::nullopt;
}

}  // namespace vandrelle::auth_field_rules
