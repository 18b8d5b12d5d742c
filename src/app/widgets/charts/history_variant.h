#pragma once

#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// The accounts and holdings a chart shows for a history key: those of one
// past month as they stood, or records that stand for a range's averages.
//
// Threads: a plain value.
struct HistoryPositions {
  std::vector<Account> accounts;
  std::vector<InvestmentHolding> holdings;
};

// What the id of an averaged record starts with.
inline constexpr char kAveragedIdPrefix[] = "avg_";

// What every averaged record carries besides its template's fields.
struct AveragedRecordStamp {
  std::string currency;  // the display currency the averages are in
  LocalDateTime now;     // when the averages were made
};

// How one kind of chart averages a range (ChartHistoryLoader): which loaded
// records add up into one group, and the record that stands for a group,
// built from the first record met in it (its template) and the group's
// average in the display currency. Accounts and holdings group apart.
//
// Threads: any; implementations hold no state.
class HistoryVariant {
 public:
  virtual ~HistoryVariant() = default;

  virtual std::string holdingGroup(const InvestmentHolding& holding) const = 0;
  virtual std::string accountGroup(const Account& account) const = 0;
  virtual InvestmentHolding averagedHolding(const InvestmentHolding& first, double average,
                                            const AveragedRecordStamp& stamp) const = 0;
  virtual Account averagedAccount(const Account& first, double average, const AveragedRecordStamp& stamp) const = 0;
  // Whether an account that carries a holding loaded for the same month
  // (the holding's account id is its id) is left out of that month's sums,
  // counted only through its holdings as a chart's live view counts it.
  virtual bool countsAccountsThroughHoldings() const { return false; }
};

}  // namespace vandrelle
