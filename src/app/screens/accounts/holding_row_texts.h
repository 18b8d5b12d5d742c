#pragma once

#include <optional>
#include <string>

#include "app/models/investment_holding.h"

namespace vandrelle::account_detail {

// Whether the holding trades on a market: its class is exactly "stocks",
// "bonds" or "cryptos".
bool isTradedHolding(const InvestmentHolding& holding);

// What a holding's row on the account page reads.
struct HoldingRowTexts {
  // The first character of the label, upper-cased; empty for an empty label.
  std::string initial;
  // The symbol of a traded holding that has one, else the name.
  std::string label;
  // The name under the symbol, only when the label is the symbol.
  std::optional<std::string> name;
  // AssetClass::getById of the holding's class.
  std::string className;
  // The symbol of the holding's own currency and units × price with two
  // decimals: "€1874.00".
  std::string value;
  // "10.00 @ 187.40".
  std::string quantity;

  bool operator==(const HoldingRowTexts&) const = default;
};

HoldingRowTexts holdingRowTexts(const InvestmentHolding& holding);

// The first character of UTF-8 text, whole: one code point, never a part of
// one (nothing when the text starts with a broken sequence).
std::string firstCharacter(const std::string& text);

}  // namespace vandrelle::account_detail
