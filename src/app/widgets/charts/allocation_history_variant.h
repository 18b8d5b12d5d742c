#pragma once

#include "app/widgets/charts/history_variant.h"

namespace vandrelle {

// The allocation donuts' averages (the same for both): holdings group by
// their asset class and accounts by their type, each exactly as stored, one
// averaged record per group in the display currency. A holding is
// "avg_<class>" in account "avg", symbol "AVG", named "Average <class>", 1
// unit at the average price, global, without rate, cost basis or dates; an
// account is "avg_<type>", named "Average <type>", a global cash account
// with the average balance, no institution and no sync time.
//
// Averaged records belong to no account, so the donuts' rule that counts an
// account only through the holdings it carries is kept while the months are
// summed: in each month such an account is left out.
//
// Threads: any.
class AllocationHistoryVariant : public HistoryVariant {
 public:
  // The one instance every allocation donut shares.
  static const AllocationHistoryVariant& instance();

  std::string holdingGroup(const InvestmentHolding& holding) const override;
  std::string accountGroup(const Account& account) const override;
  InvestmentHolding averagedHolding(const InvestmentHolding& first, double average,
                                    const AveragedRecordStamp& stamp) const override;
  Account averagedAccount(const Account& first, double average, const AveragedRecordStamp& stamp) const override;
  bool countsAccountsThroughHoldings() const override { return true; }
};

}  // namespace vandrelle
