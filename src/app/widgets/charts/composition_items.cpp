/*
 * Builds the composition panel's asset and liability items from accounts and holdings. Each
 * record's amount is converted into the display currency, and holdings are sided by their asset
 * class. Accounts that carry any listed holding are skipped, so their value is not counted twice.
 * Each side is then sorted largest first, coloured by position and summed.
 */
#include "app/widgets/charts/composition_items.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "app/models/asset_class.h"
#include "platform/text/lower_case.h"

namespace vandrelle {
namespace {

constexpr std::array<std::uint32_t, kCompositionPaletteSize> kCompositionAssetPalette{0x4CAF50, 0x66BB6A, 0x81C784, 0x2E7D32,
                                                                           0x009688, 0xCDDC39, 0xA5D6A7};
// Positions 2 to 7; position 1 is the theme's danger colour.
constexpr std::array<std::uint32_t, kCompositionPaletteSize - 1> kCompositionLiabilityPalette{0xEF5350, 0xE57373, 0xF44336,
                                                                                   0xD32F2F, 0xEF9A9A, 0xC62828};
// Matched as substrings of the lower-cased text, so "car loan" or "Mortgages" also count.
constexpr std::array<const char*, 4> kLiabilityWords{"mortgage", "loan", "debt", "liability"};

// The first class whose id equals the lowered text decides, with the default classes searched
// before the user's.
bool flaggedAsLiability(const std::string& lowered) {
  for (const auto& assetClass : AssetClass::defaultAssetClasses())
    if (assetClass.id() == lowered) return assetClass.isLiability();
  for (const auto& assetClass : AssetClass::customAssetClasses())
    if (assetClass.id() == lowered) return assetClass.isLiability();
  // No id matched: the first default class's flag is the answer.
  return AssetClass::defaultAssetClasses().front().isLiability();
}

void sortAndColour(std::vector<CompositionItem>& items, const auto& colourAt) {
  // stable_sort keeps record order among equal values, so the same data always gets the same
  // colours.
  std::stable_sort(items.begin(), items.end(),
                   [](const CompositionItem& a, const CompositionItem& b) { return a.value > b.value; });
  for (std::size_t i = 0; i < items.size(); ++i) items[i].color = colourAt(i);
}

}  // namespace

Color compositionAssetColor(std::size_t position) {
  // The modulo restarts the palette, so position 7 takes the first colour again.
  return Color::fromRgb(kCompositionAssetPalette[position % kCompositionPaletteSize]);
}

Color compositionLiabilityColor(std::size_t position, Color danger) {
  const std::size_t inPalette = position % kCompositionPaletteSize;
  // Positions 0, 7 and 14 take the danger colour; the others index the six listed colours from 1.
  // Example: 8 % 7 = 1 gives entry 0.
  return inPalette == 0 ? danger : Color::fromRgb(kCompositionLiabilityPalette[inPalette - 1]);
}

std::optional<double> compositionAmount(double amount, const std::string& currency,
                                        const std::string& displayCurrency, const ExchangeRates& rates) {
  if (currency == displayCurrency) return amount;
  const auto rate = rates.find(currency);
  // !(rate > 0) rejects a missing, zero, negative or NaN rate before the division.
  if (rate == rates.end() || !(rate->second > 0)) return std::nullopt;
  return amount / rate->second;
}

bool isCompositionLiability(const std::string& assetClass) {
  const std::string lowered = toLowerCase(assetClass);
  // An id match that says "not a liability" does not end the test; the word check still runs.
  if (flaggedAsLiability(lowered)) return true;
  return std::any_of(kLiabilityWords.begin(), kLiabilityWords.end(),
                     [&](const char* word) { return lowered.find(word) != std::string::npos; });
}

CompositionItems compositionItems(const std::vector<Account>& accounts, const std::vector<InvestmentHolding>& holdings,
                                  const std::string& displayCurrency, const ExchangeRates& rates, Color danger) {
  CompositionItems items;
  // Ids of the accounts that hold at least one listed holding; those accounts' balances are
  // skipped below.
  std::unordered_set<std::string> carriers;
  for (const auto& holding : holdings) {
    carriers.insert(holding.accountId());
    // Example: 10 units at 25 USD with a USD rate of 1.1 and EUR display give about 227.27.
    const auto value = compositionAmount(holding.units() * holding.price(), holding.currency(), displayCurrency, rates);
    if (!value) continue;
    const std::string& name = holding.symbol().empty() ? holding.name() : holding.symbol();
    if (isCompositionLiability(holding.assetClass()))
      items.liabilities.push_back({name, std::abs(*value), {}});
    else if (*value > 0)
      items.assets.push_back({name, *value, {}});
  }
  for (const auto& account : accounts) {
    // A zero balance is skipped before conversion, so it never lands on the liability side.
    if (carriers.contains(account.id()) || account.balance() == 0) continue;
    const auto value = compositionAmount(account.balance(), account.currency(), displayCurrency, rates);
    if (!value) continue;
    if (*value > 0)
      items.assets.push_back({account.name(), *value, {}});
    else
      items.liabilities.push_back({account.name(), std::abs(*value), {}});
  }
  sortAndColour(items.assets, [](std::size_t i) { return compositionAssetColor(i); });
  sortAndColour(items.liabilities, [&](std::size_t i) { return compositionLiabilityColor(i, danger); });
  // The totals add only the kept items, so legend shares are of what each ring holds.
  for (const auto& item : items.assets) items.assetTotal += item.value;
  for (const auto& item : items.liabilities) items.liabilityTotal += item.value;
  return items;
}

}  // namespace vandrelle
