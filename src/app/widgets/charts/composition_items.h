#pragma once

#include <string>
#include <vector>

#include "app/config/color.h"
#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/services/market/exchange_rate_service.h"

namespace vandrelle {

// One slice of a composition ring and one legend row: a name, a value in
// the display currency (never negative) and its palette colour.
struct CompositionItem {
  std::string name;
  double value = 0;
  Color color;
};

// What the net-worth composition panel draws from its records.
struct CompositionItems {
  std::vector<CompositionItem> assets;       // largest first
  std::vector<CompositionItem> liabilities;  // largest first
  double assetTotal = 0;
  double liabilityTotal = 0;
  double net() const { return assetTotal - liabilityTotal; }
};

// The palettes, used in order and from the start again after the seventh
// item. The first liability colour is the theme's danger colour.
inline constexpr int kCompositionPaletteSize = 7;
Color compositionAssetColor(std::size_t position);
Color compositionLiabilityColor(std::size_t position, Color danger);

// A record's amount in the display currency for the live panel: unchanged
// in the display currency, else divided by the rate map's entry; none when
// the entry is missing or not above 0 (the record is left out).
std::optional<double> compositionAmount(double amount, const std::string& currency,
                                        const std::string& displayCurrency, const ExchangeRates& rates);

// The panel's liability test of a holding's class text: lower-cased, the
// class of that id among the default classes and then the user's (cash
// when none) is flagged as a liability, or the text contains "mortgage",
// "loan", "debt" or "liability".
bool isCompositionLiability(const std::string& assetClass);

// The items of the records: each holding (units × price) with a usable
// rate, a liability at its absolute value (0 included), any other only
// above 0, named by its symbol or, without one, its name; then each account
// that no holding of the list names and whose balance is not 0, above 0 an
// asset, else a liability at its absolute value, named by its name. Each
// side sorted by value, largest first (ties keep record order), and
// coloured by position.
//
// Threads: any (reads the user's asset classes under their mutex).
CompositionItems compositionItems(const std::vector<Account>& accounts, const std::vector<InvestmentHolding>& holdings,
                                  const std::string& displayCurrency, const ExchangeRates& rates, Color danger);

}  // namespace vandrelle
