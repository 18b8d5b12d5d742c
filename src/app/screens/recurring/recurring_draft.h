#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/category.h"
#include "app/models/investment_holding.h"
#include "app/models/recurring_transaction.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// The recurring sheet's working values and what its button makes of them,
// GTK-free. The sheet holds one draft from its opening until it closes.
//
// Threads: any.

inline constexpr char kDebtRepaymentCategory[] = "Debt Repayment";

// The sheet's frequencies, in the order the drop-down lists them.
struct FrequencyChoice {
  const char* value;
  const char* label;
};
inline constexpr FrequencyChoice kFrequencyChoices[] = {
    {"weekly", "Weekly"}, {"monthly", "Monthly"}, {"yearly", "Yearly"}};

struct RecurringDraft {
  std::string description;
  std::string amountText;
  std::string category;
  bool isIncome = false;
  std::string frequency;
  LocalDateTime firstDate{};
  std::string accountId;
  // A liability holding's id; only while the category is "Debt Repayment".
  std::optional<std::string> debtId;
};

// The holdings that are debts (InvestmentHolding::isLiability), in the given order.
std::vector<InvestmentHolding> liabilityHoldings(const std::vector<InvestmentHolding>& holdings);

// The categories the sheet offers: every category but the investment ones,
// income and expense alike, hidden defaults included, in catalogue order.
// Names repeat ("Others", "Transfers"), so the list is told apart by position.
std::vector<Category> recurringCategories();

// The values the sheet opens with: those of `existing` when editing (the
// debt account only while a liability of that id is among `liabilities`),
// else an empty description and amount, the first category a checking
// account offers ("Salary"), an expense, "monthly", `now` and the first of
// `accounts` (name ascending). `accounts` is not empty.
RecurringDraft openingDraft(const std::optional<RecurringTransaction>& existing, const std::vector<Account>& accounts,
                            const std::vector<InvestmentHolding>& liabilities, LocalDateTime now);

// The amount text as a number; text that is not one counts as 0 ("12,5").
double draftAmount(const std::string& amountText);

// What pressing "Create" / "Save" does with a draft.
struct SeriesToSave {
  enum class Outcome {
    refused,    // empty description or an amount not above 0: stays open, silent
    needsDebt,  // "Debt Repayment" without a debt account: the sheet asks for one
    ready,
  };
  Outcome outcome = Outcome::refused;
  std::optional<RecurringTransaction> series;
};

// Whether the description holds more than spaces.
bool hasDescription(const RecurringDraft& draft);

// The series a press writes: `id` and `isActive` are the edited series'
// (a new id and true when creating), the description trimmed, the debt
// account kept only for "Debt Repayment", `currency` as given.
SeriesToSave seriesToSave(const RecurringDraft& draft, const std::string& id, bool isActive,
                          const std::string& currency);

}  // namespace vandrelle
