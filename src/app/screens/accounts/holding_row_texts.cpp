/*
 * Derives the strings a holding's row shows from the holding's own fields. holdingRowTexts picks
 * the label first, then builds the initial, the optional second name line, the class name, the
 * value and the quantity from that label and from the holding's units, price and currency.
 */
#include "app/screens/accounts/holding_row_texts.h"

#include "app/models/asset_class.h"
#include "app/models/currency.h"
#include "platform/format/first_letter.h"
#include "platform/format/fixed_decimals.h"
#include "platform/text/utf8_sequence.h"

namespace vandrelle::account_detail {

// The comparison is exact and case-sensitive, so "Stocks" or "crypto" count as not traded.
bool isTradedHolding(const InvestmentHolding& holding) {
  const std::string& assetClass = holding.assetClass();
  return assetClass == "stocks" || assetClass == "bonds" || assetClass == "cryptos";
}

std::string firstCharacter(const std::string& text) {
  if (text.empty()) return "";
  const auto lead = static_cast<unsigned char>(text.front());
  // An ASCII lead byte is a whole character by itself; any other lead byte gets its length from
  // utf8SequenceLength at offset 0.
  const std::size_t length = lead < 0x80 ? 1 : utf8SequenceLength(text, 0);
  return text.substr(0, length);
}

HoldingRowTexts holdingRowTexts(const InvestmentHolding& holding) {
  // A traded holding with an empty symbol falls back to its name, and then the row has no second
  // name line.
  const bool bySymbol = isTradedHolding(holding) && !holding.symbol().empty();
  const std::string& label = bySymbol ? holding.symbol() : holding.name();
  // The value multiplies before rounding: 10 units at 187.40 give "1874.00" after the currency
  // symbol.
  return {
      .initial = upperCaseFirst(firstCharacter(label)),
      .label = label,
      .name = bySymbol ? std::optional(holding.name()) : std::nullopt,
      .className = AssetClass::getById(holding.assetClass()).name(),
      .value = Currency::getByCode(holding.currency()).symbol() + formatFixed(holding.units() * holding.price(), 2),
      .quantity = formatFixed(holding.units(), 2) + " @ " + formatFixed(holding.price(), 2),
  };
}

}  // namespace vandrelle::account_detail
