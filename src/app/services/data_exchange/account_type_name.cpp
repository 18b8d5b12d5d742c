/*
 * Maps the text of an import cell onto one of five account types through a fixed table of twelve
 * names, seven of them synonyms folded onto broker or line_of_credit.
 */
#include "app/services/data_exchange/account_type_name.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypeNames{{
    {"checking", "checking"},
    {"savings", "savings"},
    {"broker", "broker"},
    {"equity", "equity"},
    {"line_of_credit", "line_of_credit"},
    {"investment", "broker"},
    {"asset", "broker"},
    {"loan", "line_of_credit"},
    {"mortgage", "line_of_credit"},
    {"credit_card", "line_of_credit"},
    {"liability", "line_of_credit"},
    {"debt", "line_of_credit"},
}};

}  // namespace

std::optional<std::string> recognizedAccountType(std::string_view text) {
  std::string key = asciiLowerCase(trimAsciiSpace(text));
  // Only spaces become underscores, so "line-of-credit" matches no name and gives nullopt, while
  // "Line Of Credit" gives line_of_credit.
  std::replace(key.begin(), key.end(), ' ', '_');
  for (const auto& [name, type] : kTypeNames) {
    if (key == name) return std::string(type);
  }
  return std::nullopt;
}

std::string normalizeAccountType(std::string_view text, std::string_view fallback) {
  // The fallback is used only when the text is recognised as none of the twelve names.
  return recognizedAccountType(text).value_or(std::string(fallback));
}

}  // namespace vandrelle
