/*
 * Defines how the composition panel groups ledger records for averaging and builds one averaged
 * account or holding from a group's first record, the average and a stamp carrying the display
 * currency and the current time.
 */
#include "app/widgets/charts/composition_history_variant.h"

namespace vandrelle {
namespace {


}  // namespace

const CompositionHistoryVariant& CompositionHistoryVariant::instance() {
  // A function-local static is built once on first use, and C++11 makes that initialisation
  // thread-safe.
  static const CompositionHistoryVariant variant;
  return variant;
}

std::string CompositionHistoryVariant::holdingGroup(const InvestmentHolding& holding) const {
  // The account id never holds a NUL, so the two parts cannot run together.
  const std::string& position = holding.symbol().empty() ? holding.name() : holding.symbol();
  // Example: account "a1" and symbol "VTI" give the key "a1", a NUL, then "VTI".
  return holding.accountId() + '\0' + position;
}

std::string CompositionHistoryVariant::accountGroup(const Account& account) const { return account.id(); }

InvestmentHolding CompositionHistoryVariant::averagedHolding(const InvestmentHolding& first, double average,
                                                             const AveragedRecordStamp& stamp) const {
  // Units of 1 at the average price make units × price equal the average. The account id takes the
  // same prefix that averagedAccount gives the account id, so the averaged holding still names its
  // averaged account.
  return InvestmentHolding({
      .id = kAveragedIdPrefix + first.id(),
      .accountId = kAveragedIdPrefix + first.accountId(),
      .symbol = first.symbol(),
      .name = first.name(),
      .assetClass = first.assetClass(),
      .region = first.region(),
      .countryCode = first.countryCode(),
      .sector = first.sector(),
      .units = 1,
      .price = average,
      .currency = stamp.currency,
      .costBasis = 0,
      .appreciationRate = first.appreciationRate(),
      .appreciationRatePeriod = "annual",
      .lastUpdated = stamp.now,
      .acquisitionDate = std::nullopt,
  });
}

Account CompositionHistoryVariant::averagedAccount(const Account& first, double average,
                                                   const AveragedRecordStamp& stamp) const {
  // The balance carries the average directly, converted into the stamp's currency by the caller,
  // and the target allocation is set to 0.
  return Account({
      .id = kAveragedIdPrefix + first.id(),
      .name = first.name(),
      .type = first.type(),
      .balance = average,
      .currency = stamp.currency,
      .institution = first.institution(),
      .lastSynced = stamp.now,
      .assetClass = first.assetClass(),
      .region = first.region(),
      .countryCode = first.countryCode(),
      .targetAllocationPct = 0,
  });
}

}  // namespace vandrelle
