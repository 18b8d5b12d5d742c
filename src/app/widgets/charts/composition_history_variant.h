#pragma once

#include "app/widgets/charts/history_variant.h"

namespace vandrelle {

// The composition panel's averages: accounts group by id; holdings by
// their account and their symbol (their name when the symbol is empty), so
// one symbol held in two accounts stays two items, each under its own
// averaged account. Averaged records keep their template's descriptive
// fields and take "avg_" before the template's id (a holding also before
// its account id), so an averaged account still carries the averaged
// holdings that came from it. A holding is 1 unit at the average price,
// with no cost basis, an "annual" period, updated now and no acquisition
// date; an account has the average balance, synced now, with no target
// allocation. Both are in the display currency.
//
// Threads: any.
class CompositionHistoryVariant : public HistoryVariant {
 public:
  // The one instance every composition panel shares.
  static const CompositionHistoryVariant& instance();

  std::string holdingGroup(const InvestmentHolding& holding) const override;
  std::string accountGroup(const Account& account) const override;
  InvestmentHolding averagedHolding(const InvestmentHolding& first, double average,
                                    const AveragedRecordStamp& stamp) const override;
  Account averagedAccount(const Account& first, double average, const AveragedRecordStamp& stamp) const override;
};

}  // namespace vandrelle
