/*
 * Maps class facts and account kind to the sheet's labels and picks how the amount is entered. It
 * also formats the acquisition day for the date row.
 */
#include "app/screens/holdings/holding_form_texts.h"

#include <chrono>

namespace vandrelle::holding_sheet {
namespace {

std::string valueLabel(const HoldingClassFacts& facts, bool liabilityAccount, const std::string& accountCurrency) {
  // Cash is tested before valueOnly, so a cash class always gets the cash amount label.
  switch (amountLayout(facts)) {
    case AmountLayout::cashAmount:
      return kCashAmountLabel;
    case AmountLayout::singleValue:
      // Appreciating classes ask for the starting amount, since the rate grows it from the date
      // onward.
      if (facts.appreciating) return liabilityAccount ? "Original Debt Amount" : "Acquisition Price";
      return liabilityAccount ? "Outstanding Balance" : "Estimated Value";
    case AmountLayout::unitsAndPrice:
      break;
  }
  // Only the units-and-price layout reaches here, where a market-priced class's price comes from
  // the symbol look-up.
  return facts.marketPriced ? "Price (auto-filled)" : "Price (" + accountCurrency + ")";
}

}  // namespace

// For example, appreciating real estate gives singleValue, and a market-priced stock gives
// unitsAndPrice.
AmountLayout amountLayout(const HoldingClassFacts& facts) {
  if (facts.cash) return AmountLayout::cashAmount;
  if (facts.valueOnly || facts.appreciating) return AmountLayout::singleValue;
  return AmountLayout::unitsAndPrice;
}

HoldingFormTexts holdingFormTexts(const HoldingClassFacts& facts, bool liabilityAccount, bool editing,
                                  const std::string& accountCurrency) {
  const std::string kind = liabilityAccount ? "Liability" : "Holding";
  return HoldingFormTexts{
      .title = (editing ? "Edit " : "Add ") + kind,
      .classLabel = liabilityAccount ? "Liability Type" : "Asset Class",
      .nameLabel = facts.marketPriced ? "Name (optional)" : "Name / Description",
      .valueLabel = valueLabel(facts, liabilityAccount, accountCurrency),
      .dateTitle = liabilityAccount ? "Creation Date" : "Acquisition Date",
      .rateLabel = liabilityAccount ? "Interest Rate (%)" : "Appreciation Rate (%)",
      .rateSupport = liabilityAccount ? "Used to calculate current balance" : "Used to calculate current value",
      .saveLabel = (editing ? "Update " : "Add ") + kind,
  };
}

std::string acquisitionDayText(const std::optional<LocalDateTime>& date) {
  if (!date) return kNoDateText;
  // Flooring to days rounds toward the earlier day, even for times before the epoch.
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(*date)};
  // Written as day/month/year without leading zeros, so day 5 of month 3 begins "5/3/".
  return std::to_string(static_cast<unsigned>(day.day())) + "/" + std::to_string(static_cast<unsigned>(day.month())) +
         "/" + std::to_string(static_cast<int>(day.year()));
}

}  // namespace vandrelle::holding_sheet
