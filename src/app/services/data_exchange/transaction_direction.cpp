/*
 * Decides whether a single-amount row is income from its lower-cased type cell. Expense markers
 * are checked before income markers. Long markers match anywhere in the text; short ones must be
 * whole words from directionWordsOf. When no marker is found, the sign of the amount decides.
 */
#include "app/services/data_exchange/transaction_direction.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/text/ascii.h"
#include "platform/text/lower_case.h"

namespace vandrelle {
namespace {

using Words = std::span<const std::string_view>;

// Matched as substrings, so "direct debit" and "debited" both count.
constexpr std::string_view kExpenseAnywhere[] = {"debit", "expense"};
// Whole words only, so "outstanding" is not "out".
constexpr std::string_view kExpenseWords[] = {"out", "outgoing", "outflow"};
constexpr std::string_view kIncomeAnywhere[] = {"credit", "income"};
constexpr std::string_view kIncomeWords[] = {"in", "incoming", "inflow"};

// Letters of other scripts belong to words too: "iné" holds no word "in".
bool isWordByte(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || static_cast<unsigned char>(c) >= 0x80; }

std::vector<std::string_view> directionWordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  // The loop runs one step past the end so the last word is flushed: "transfer in" gives
  // "transfer" and "in".
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && isWordByte(text[i])) continue;
    if (i > start) words.push_back(text.substr(start, i - start));
    // Runs of separators produce no empty words, because only spans with i > start are kept.
    start = i + 1;
  }
  return words;
}

bool holdsAnywhere(std::string_view text, Words parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [&](std::string_view part) { return text.find(part) != std::string_view::npos; });
}

bool holdsWord(const std::vector<std::string_view>& words, Words wanted) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view word) {
    return std::find(wanted.begin(), wanted.end(), word) != wanted.end();
  });
}

}  // namespace

bool isIncomeByTypeCell(std::string_view typeCell, double amount) {
  const std::string type = toLowerCase(typeCell);
  const auto words = directionWordsOf(type);
  // Expense is checked first, so "credit card debit" is an expense.
  if (holdsAnywhere(type, kExpenseAnywhere) || holdsWord(words, kExpenseWords)) return false;
  if (holdsAnywhere(type, kIncomeAnywhere) || holdsWord(words, kIncomeWords)) return true;
  // With no marker, only a positive amount is income: -12.5 gives false.
  return amount > 0;
}

}  // namespace vandrelle
