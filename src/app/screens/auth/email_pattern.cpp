#include "app/screens/auth/email_pattern.h"

#include <algorithm>

namespace vandrelle {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool isLocalCharacter(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}

bool isDomainCharacter(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '.' || c == '-'; }

}  // namespace

bool matchesEmailPattern(std::string_view text) {
  // Neither character class holds '@', so the one '@' splits the text.
  const auto at = text.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view local = text.substr(0, at);
  const std::string_view domain = text.substr(at + 1);
  if (!std::all_of(local.begin(), local.end(), isLocalCharacter)) return false;
  if (!std::all_of(domain.begin(), domain.end(), isDomainCharacter)) return false;
  // The ending "\.[a-zA-Z]{2,}" holds no '.', so it can only follow the last
  // dot, and at least one character must come before that dot.
  const auto dot = domain.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view ending = domain.substr(dot + 1);
  return ending.size() >= 2 && std::all_of(ending.begin(), ending.end(), isAsciiLetter);
}

}  // namespace vandrelle
