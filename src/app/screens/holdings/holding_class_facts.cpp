/*
 * Derives the four layout and save flags of a chosen class.
 */
#include "app/screens/holdings/holding_class_facts.h"

#include <algorithm>
#include <optional>

namespace vandrelle::holding_sheet {
namespace {

// An id missing from the visible classes borrows the first visible class's traits.
std::optional<AssetClass> foundClass(const std::string& classId, const std::vector<AssetClass>& visible) {
  const auto found =
      std::find_if(visible.begin(), visible.end(), [&](const AssetClass& c) { return c.id() == classId; });
  if (found != visible.end()) return *found;
  if (!visible.empty()) return visible.front();
  return std::nullopt;
}

// These ids are checked as given, not through the borrowed class.
bool isDebtId(const std::string& classId) {
  return classId == "loan" || classId == "mortgage" || classId == "credit_card_debt";
}

}  // namespace

HoldingClassFacts classFacts(const std::string& classId, const std::vector<AssetClass>& visible,
                             bool liabilityAccount) {
  const auto found = foundClass(classId, visible);
  // With no visible class, `found` is empty, so liability and appreciating stay false, and any id
  // but "cash" comes out market-priced.
  const bool liability = found && found->isLiability();
  HoldingClassFacts facts;
  facts.cash = classId == "cash";
  facts.appreciating = found && found->usesAppreciationRate();
  facts.marketPriced = !liability && !facts.appreciating && !facts.cash;
  // An appreciating class in a line of credit needs only a value.
  facts.valueOnly = isDebtId(classId) || (facts.appreciating && liabilityAccount);
  return facts;
}

}  // namespace vandrelle::holding_sheet
