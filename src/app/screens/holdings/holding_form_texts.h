#pragma once

#include <optional>
#include <string>

#include "app/screens/holdings/holding_class_facts.h"
#include "platform/clock/clock.h"

namespace vandrelle::holding_sheet {

// Which of the three amount rows the form shows.
enum class AmountLayout {
  cashAmount,     // "Amount" and the currency menu
  singleValue,    // one value field and the currency menu
  unitsAndPrice,  // "Quantity / Units" and a price field
};

AmountLayout amountLayout(const HoldingClassFacts& facts);

// The words of the form for the chosen class, holding or liability,
// adding or editing.
struct HoldingFormTexts {
  std::string title;          // "Add Holding", "Add Liability", "Edit Holding", "Edit Liability"
  std::string classLabel;     // "Asset Class" or "Liability Type"
  std::string nameLabel;      // "Name (optional)" or "Name / Description"
  std::string valueLabel;     // the value or price field's label
  std::string dateTitle;      // "Creation Date" or "Acquisition Date"
  std::string rateLabel;      // "Interest Rate (%)" or "Appreciation Rate (%)"
  std::string rateSupport;    // "Used to calculate current balance" / "... value"
  std::string saveLabel;      // "Add Holding", "Add Liability", "Update Holding", "Update Liability"
};

HoldingFormTexts holdingFormTexts(const HoldingClassFacts& facts, bool liabilityAccount, bool editing,
                                  const std::string& accountCurrency);

inline constexpr char kSymbolLabel[] = "Symbol / Ticker";
inline constexpr char kUnitsLabel[] = "Quantity / Units";
inline constexpr char kCashAmountLabel[] = "Amount";
inline constexpr char kCurrencyLabel[] = "Currency";
inline constexpr char kRateHint[] = "e.g., 3.5 or -2.0";
inline constexpr char kNoDateText[] = "Tap to select";
inline constexpr char kSavingLabel[] = "Saving...";

// The date row's text: "Tap to select", or day/month/year without leading
// zeros (the fifth of March 2024 is "5/3/2024").
std::string acquisitionDayText(const std::optional<LocalDateTime>& date);

}  // namespace vandrelle::holding_sheet
