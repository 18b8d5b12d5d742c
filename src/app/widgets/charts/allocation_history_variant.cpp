/*
 * Supplies the allocation donuts' hooks to the history averaging. Groups are keyed by the class or
 * type exactly as stored. For each group an averaged record is built from the group's first
 * record, carrying the average as price or balance in the stamp's currency. Both donut sides share
 * one static instance.
 */
#include "app/widgets/charts/allocation_history_variant.h"

namespace vandrelle {
namespace {

// Prefix of the averaged records' names; the trailing space separates it from the class or type.
constexpr const char* kAveragedName = "Average ";

}  // namespace

const AllocationHistoryVariant& AllocationHistoryVariant::instance() {
  // A function-local static, built on the first call and then shared.
  static const AllocationHistoryVariant variant;
  return variant;
}

std::string AllocationHistoryVariant::holdingGroup(const InvestmentHolding& holding) const {
  return holding.assetClass();
}

std::string AllocationHistoryVariant::accountGroup(const Account& account) const { return account.type(); }

InvestmentHolding AllocationHistoryVariant::averagedHolding(const InvestmentHolding& first, double average,
                                                            const AveragedRecordStamp& stamp) const {
  // With 1 unit at the average price, groupAllocation's units × price gives back exactly the
  // average. The class is kept, so the record groups and passes isDebtHolding as the originals do.
  return InvestmentHolding({
      .id = kAveragedIdPrefix + first.assetClass(),
      .accountId = "avg",
      .symbol = "AVG",
      .name = kAveragedName + first.assetClass(),
      .assetClass = first.assetClass(),
      .region = "global",
      .countryCode = "",
      .sector = "",
      .units = 1,
      .price = average,
      .currency = stamp.currency,
      .costBasis = 0,
      .appreciationRate = std::nullopt,
      .appreciationRatePeriod = "annual",
      .lastUpdated = std::nullopt,
      .acquisitionDate = std::nullopt,
  });
}

Account AllocationHistoryVariant::averagedAccount(const Account& first, double average,
                                                  const AveragedRecordStamp& stamp) const {
  // The type is kept, so groupAllocation files the averaged account under the same rules and key
  // as the originals.
  return Account({
      .id = kAveragedIdPrefix + first.type(),
      .name = kAveragedName + first.type(),
      .type = first.type(),
      .balance = average,
      .currency = stamp.currency,
      .institution = "",
      .lastSynced = std::nullopt,
      .assetClass = "cash",
      .region = "global",
      .countryCode = "",
      .targetAllocationPct = 0,
  });
}

}  // namespace vandrelle
