/*
 * Builds budgets from their fields, filling in the default alerts when none are given, and makes
 * changed copies.
 */
#include "app/models/budget.h"

#include <utility>

namespace vandrelle {
namespace {

// Only a missing list takes the defaults; an empty list given on purpose stays empty.
std::vector<BudgetAlert> alertsOrDefaults(std::optional<std::vector<BudgetAlert>> alerts) {
  if (alerts) return std::move(*alerts);
  const auto defaults = BudgetAlert::defaults();
  return {defaults.begin(), defaults.end()};
}

}  // namespace

Budget::Budget(Fields fields)
    : id_(std::move(fields.id)),
      category_(std::move(fields.category)),
      monthlyLimit_(fields.monthlyLimit),
      currency_(std::move(fields.currency)),
      period_(fields.period),
      rolloverAmount_(fields.rolloverAmount),
      alerts_(alertsOrDefaults(std::move(fields.alerts))),
      isEnvelopeBudget_(fields.isEnvelopeBudget) {}

// Only monthlyLimit is read from changes; when it is unset the copy keeps the current limit.
Budget Budget::copyWith(const Changes& changes) const {
  Budget copy = *this;
  if (changes.monthlyLimit) copy.monthlyLimit_ = *changes.monthlyLimit;
  return copy;
}

}  // namespace vandrelle
