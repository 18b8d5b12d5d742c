/*
 * Rebuilds holdings as they stood at the end of a past month. holdingsAtMonthEnd keeps one
 * snapshot row per holding and lays that row's units, price and currency over the live holding. It
 * passes over rows whose holding is gone, then values appreciating holdings without a row by their
 * rate at that month. withRewoundBalance copies an account, replacing only its balance.
 */
#include "app/services/ledger/month_end_positions.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/services/ledger/appreciation_value.h"

namespace vandrelle {
namespace {

// A holding as its snapshot shows it: the live holding's descriptive fields
// with the snapshot's units, price and currency.
InvestmentHolding asSnapshotted(const InvestmentHolding& live, const DriftHoldingSnapshot& snapshot) {
  return InvestmentHolding({
      .id = live.id(),
      .accountId = live.accountId(),
      .symbol = live.symbol(),
      .name = live.name(),
      .assetClass = live.assetClass(),
      .region = live.region(),
      .countryCode = live.countryCode(),
      .sector = live.sector(),
      .units = snapshot.units,
      .price = snapshot.pricePerUnit,
      .currency = snapshot.currency,
      .costBasis = live.costBasis(),
      .appreciationRate = live.appreciationRate(),
      .appreciationRatePeriod = "annual",
      .acquisitionDate = live.acquisitionDate(),
  });
}

// One row per holding, in the order the holdings first appear: the first
// row, replaced by every later "manual" row (the last manual row wins).
std::vector<const DriftHoldingSnapshot*> chooseRows(const std::vector<DriftHoldingSnapshot>& rows) {
  std::vector<const DriftHoldingSnapshot*> chosen;
  std::unordered_map<std::string, std::size_t> indexOf;
  for (const auto& row : rows) {
    // try_emplace records a slot only for a holding's first row. Example: rows A auto, B auto, A
    // manual, A manual leave A's last manual row in slot 0 and B in slot 1.
    const auto [it, inserted] = indexOf.try_emplace(row.holdingId, chosen.size());
    if (inserted)
      chosen.push_back(&row);
    else if (row.source == "manual")
      chosen[it->second] = &row;
  }
  return chosen;
}

}  // namespace

std::vector<InvestmentHolding> holdingsAtMonthEnd(const std::vector<DriftHoldingSnapshot>& monthRows,
                                                  const std::vector<InvestmentHolding>& live,
                                                  const CalendarMonth& month) {
  std::unordered_map<std::string, const InvestmentHolding*> liveById;
  for (const auto& holding : live) liveById[holding.id()] = &holding;

  std::vector<InvestmentHolding> result;
  std::unordered_set<std::string> snapshotted;
  for (const DriftHoldingSnapshot* snapshot : chooseRows(monthRows)) {
    snapshotted.insert(snapshot->holdingId);
    const auto found = liveById.find(snapshot->holdingId);
    if (found != liveById.end()) result.push_back(asSnapshotted(*found->second, *snapshot));
  }
  // monthOver is the first day of the following month, so a holding acquired on or after it is
  // left out.
  const LocalDateTime monthOver = month.next().firstDay();
  for (const auto& holding : live) {
    if (!isAppreciatingHolding(holding) || snapshotted.contains(holding.id()) || !holding.acquisitionDate() ||
        *holding.acquisitionDate() >= monthOver)
      continue;
    const double value = appreciationValueAt(holding, month);
    // appreciationValueAt gives a total, which becomes a price per unit. With 0 units, the total
    // itself is used as the price.
    result.push_back(holding.copyWith({.price = holding.units() > 0 ? value / holding.units() : value}));
  }
  return result;
}

Account withRewoundBalance(const Account& account, double balance) {
  Account::Fields fields = account.fields();
  fields.balance = balance;
  return Account(std::move(fields));
}

}  // namespace vandrelle
