#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/services/data_exchange/categorization_service.h"
#include "app/services/data_exchange/category_name_matcher.h"
#include "app/services/data_exchange/keyword_automaton.h"

namespace vandrelle {

// The categorisation of one import: reads the user's rules and the available
// categories once, at construction, and builds their matchers once, so each
// row costs the length of its description, however many rules there are.
// Answers exactly as CategorizationService::categorize and normalizeCategory
// do while the preferences stay as they were read; an import stores what it
// learned only at its end, so they do.
//
// Threads: any; immutable after construction, so rows may be categorised at
// once from several threads.
class CategorizationSession {
 public:
  CategorizationSession();

  std::string categorize(std::string_view description, bool income) const;
  std::string normalizeCategory(std::string_view text, bool income) const;

 private:
  explicit CategorizationSession(const CategoryRules& rules);

  // What normalizeCategory gives for one category text of the rules or of
  // the built-in table, worked out once: thousands of rules name a few
  // categories.
  struct Answer {
    std::string expense;
    std::string income;
  };
  std::vector<std::size_t> answersFor(const CategoryRules& rules);

  CategoryNameMatcher categoryNames_;
  KeywordAutomaton ruleKeywords_;
  std::vector<Answer> answers_;
  std::unordered_map<std::string, std::size_t> answerOfText_;  // category text -> index in answers_
  std::vector<std::size_t> ruleAnswers_;     // rule index -> index in answers_
  std::vector<std::size_t> builtInAnswers_;  // built-in keyword index -> index in answers_
};

}  // namespace vandrelle
