/*
 * Builds every matcher at construction. The user's rules and the built-in table each become a
 * keyword automaton, and each distinct category text they name is resolved once, through the
 * category matcher, into an expense answer and an income answer. A row then normalises its
 * description, searches the rule automaton, and searches the built-in one only on a miss. The
 * matched keyword's index leads through ruleAnswers_ or builtInAnswers_ to a stored Answer.
 */
#include "app/services/data_exchange/categorization_session.h"

#include <vector>

namespace vandrelle {
namespace {

std::vector<std::string_view> keywordsOf(const CategoryRules& rules) {
  std::vector<std::string_view> keywords;
  keywords.reserve(rules.size());
  for (const auto& rule : rules) keywords.push_back(rule.first);
  return keywords;
}

// The built-in table never changes, so every session shares one matcher.
const KeywordAutomaton& builtInKeywords() {
  // A function-local static, built on first use; C++ makes its initialisation thread-safe, so
  // concurrent sessions share it.
  static const KeywordAutomaton automaton(keywordsOf(CategorizationService::builtInKeywords()));
  return automaton;
}

}  // namespace

CategorizationSession::CategorizationSession() : CategorizationSession(CategorizationService::loadUserRules()) {}

// answersFor fills answers_ and answerOfText_, and uses categoryNames_. All three are declared
// before ruleAnswers_, so they are constructed before these initialisers run.
CategorizationSession::CategorizationSession(const CategoryRules& rules)
    : categoryNames_(CategorizationService::loadAvailableCategories()),
      ruleKeywords_(keywordsOf(rules)),
      ruleAnswers_(answersFor(rules)),
      builtInAnswers_(answersFor(CategorizationService::builtInKeywords())) {}

std::vector<std::size_t> CategorizationSession::answersFor(const CategoryRules& rules) {
  std::vector<std::size_t> indices;
  indices.reserve(rules.size());
  for (const auto& [keyword, category] : rules) {
    // A repeated category text reuses its index: rules {coop→Groceries, esselunga→Groceries} leave
    // one Answer and the indices {0, 0}.
    const auto [known, added] = answerOfText_.emplace(category, answers_.size());
    if (added) answers_.push_back({normalizeCategory(category, false), normalizeCategory(category, true)});
    indices.push_back(known->second);
  }
  return indices;
}

std::string CategorizationSession::categorize(std::string_view description, bool income) const {
  const std::string text = CategorizationService::normalizeText(description);
  if (text.empty()) return CategorizationService::fallbackCategory(income);
  // Any user-rule keyword wins over every built-in keyword, even a longer one.
  auto answer = ruleKeywords_.longestMatch(text);
  const std::vector<std::size_t>* answers = &ruleAnswers_;
  if (!answer) {
    answer = builtInKeywords().longestMatch(text);
    answers = &builtInAnswers_;
  }
  if (!answer) return CategorizationService::fallbackCategory(income);
  // The automaton's keyword index follows the rules' order, so it indexes the matching answers
  // vector.
  const Answer& found = answers_[(*answers)[*answer]];
  return income ? found.income : found.expense;
}

std::string CategorizationSession::normalizeCategory(std::string_view text, bool income) const {
  return categoryNames_.match(text, income);
}

}  // namespace vandrelle
