/*
 * Converts between a stored recurring series and the recurring sheet's editable draft, and decides
 * what a save press produces. openingDraft fills the draft from an existing series or from
 * defaults. seriesToSave checks the draft and either builds the RecurringTransaction or says why
 * it cannot. liabilityHoldings and recurringCategories prepare the lists the sheet offers.
 */
#include "app/screens/recurring/recurring_draft.h"

#include <algorithm>

#include "platform/format/fixed_decimals.h"
#include "platform/format/number_reading.h"
#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

// An unset id counts as not listed, without searching.
bool isListed(const std::vector<InvestmentHolding>& liabilities, const std::optional<std::string>& id) {
  return id && std::any_of(liabilities.begin(), liabilities.end(),
                           [&](const InvestmentHolding& holding) { return holding.id() == *id; });
}

// The amount becomes two-decimal text, so 12.5 gives "12.50". The linked holding id is kept only
// while it still names one of the liabilities; otherwise the draft has no debt account.
RecurringDraft draftOf(const RecurringTransaction& series, const std::vector<InvestmentHolding>& liabilities) {
  return {.description = series.description(),
          .amountText = formatFixed(series.amount(), 2),
          .category = series.category(),
          .isIncome = series.isIncome(),
          .frequency = series.frequency(),
          .firstDate = series.nextDate(),
          .accountId = series.accountId(),
          .debtId = isListed(liabilities, series.linkedHoldingId()) ? series.linkedHoldingId() : std::nullopt};
}

}  // namespace

std::vector<InvestmentHolding> liabilityHoldings(const std::vector<InvestmentHolding>& holdings) {
  std::vector<InvestmentHolding> debts;
  std::copy_if(holdings.begin(), holdings.end(), std::back_inserter(debts),
               [](const InvestmentHolding& holding) { return holding.isLiability(); });
  return debts;
}

std::vector<Category> recurringCategories() {
  auto all = Category::allCategories();
  std::erase_if(all, [](const Category& category) { return category.isInvestment(); });
  return all;
}

RecurringDraft openingDraft(const std::optional<RecurringTransaction>& existing, const std::vector<Account>& accounts,
                            const std::vector<InvestmentHolding>& liabilities, LocalDateTime now) {
  if (existing) return draftOf(*existing, liabilities);
  // accounts.front() needs a non-empty list. The description and amount text stay empty, and
  // debtId stays unset.
  return {.category = Category::checkingCategories().front().name(),
          .isIncome = false,
          .frequency = "monthly",
          .firstDate = now,
          .accountId = accounts.front().id()};
}

// value_or(0) turns unreadable text into 0, which seriesToSave then refuses because it is not
// above 0.
double draftAmount(const std::string& amountText) { return readNumber(amountText).value_or(0); }

bool hasDescription(const RecurringDraft& draft) { return !trimAsciiSpace(draft.description).empty(); }

SeriesToSave seriesToSave(const RecurringDraft& draft, const std::string& id, bool isActive,
                          const std::string& currency) {
  const std::string description(trimAsciiSpace(draft.description));
  const double amount = draftAmount(draft.amountText);
  // The negated comparison refuses 0, negative amounts and NaN alike; the default SeriesToSave is
  // refused and has no series.
  if (description.empty() || !(amount > 0)) return {};
  const bool repayment = draft.category == kDebtRepaymentCategory;
  // A repayment without a debt account gets needsDebt rather than refused, so the sheet can ask
  // for one.
  if (repayment && !draft.debtId) return {.outcome = SeriesToSave::Outcome::needsDebt};
  // The debt id is dropped for any other category, so a draft moved away from Debt Repayment saves
  // with no link.
  return {.outcome = SeriesToSave::Outcome::ready,
          .series = RecurringTransaction({.id = id,
                                          .accountId = draft.accountId,
                                          .amount = amount,
                                          .description = description,
                                          .category = draft.category,
                                          .isIncome = draft.isIncome,
                                          .currency = currency,
                                          .frequency = draft.frequency,
                                          .nextDate = draft.firstDate,
                                          .isActive = isActive,
                                          .linkedHoldingId = repayment ? draft.debtId : std::nullopt})};
}

}  // namespace vandrelle
