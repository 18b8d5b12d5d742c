#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/models/budget_alert.h"
#include "app/models/budget_period.h"

namespace vandrelle {

// A spending limit for one category. Immutable; changed through `copyWith`.
// Budgets are the same when their ids are equal.
class Budget {
 public:
  struct Fields {
    std::string id{};
    // The category NAME it limits.
    std::string category{};
    // The limit per period.
    double monthlyLimit = 0;
    std::string currency = "EUR";
    BudgetPeriod period = BudgetPeriod::monthly;
    // Carried over from earlier periods.
    double rolloverAmount = 0;
    // In stored order; none gives the three default levels.
    std::optional<std::vector<BudgetAlert>> alerts{};
    bool isEnvelopeBudget = false;
  };

  // Replacements for copyWith; an absent value keeps the field.
  struct Changes {
    std::optional<double> monthlyLimit{};
  };

  explicit Budget(Fields fields);

  // A copy with the given fields replaced; it never clears a field.
  Budget copyWith(const Changes& changes) const;

  const std::string& id() const { return id_; }
  const std::string& category() const { return category_; }
  double monthlyLimit() const { return monthlyLimit_; }
  const std::string& currency() const { return currency_; }
  BudgetPeriod period() const { return period_; }
  double rolloverAmount() const { return rolloverAmount_; }
  const std::vector<BudgetAlert>& alerts() const { return alerts_; }
  bool isEnvelopeBudget() const { return isEnvelopeBudget_; }

 private:
  std::string id_;
  std::string category_;
  double monthlyLimit_;
  std::string currency_;
  BudgetPeriod period_;
  double rolloverAmount_;
  std::vector<BudgetAlert> alerts_;
  bool isEnvelopeBudget_;
};

}  // namespace vandrelle
