/*
 * Maps between stored holding rows and InvestmentHolding records in both directions. Reading moves
 * the row's strings into the record, turns date texts into LocalDateTime through
 * parseStoredDateTime and fills an absent rate period with "annual". Writing builds a companion
 * holding every column, checking each present date is storable before turning it into ISO text.
 */
#include "app/services/ledger/holding_mappers.h"

#include <utility>

#include "platform/clock/iso_date_time.h"
#include "app/services/ledger/record_mappers.h"
#include "app/services/ledger/storable_values.h"

namespace vandrelle {
namespace {

// An absent text stays absent; a present one goes through parseStoredDateTime, and a failure there
// escapes to the mapping's caller.
std::optional<LocalDateTime> optionalDate(const std::optional<std::string>& text) {
  return text ? std::optional(parseStoredDateTime(*text)) : std::nullopt;
}

Value<std::string> storedDate(const std::optional<LocalDateTime>& date, std::string_view field) {
  // An absent date becomes a present NULL value, so an update through the companion clears the
  // column instead of leaving it as it was.
  if (!date) return Value<std::string>(std::nullopt);
  requireStorableDate(*date, field);
  return toIsoString(*date);
}

}  // namespace

// Takes the row by value so its strings are moved into the record, not copied.
InvestmentHolding mapInvestmentHolding(DriftInvestmentHolding row) {
  return InvestmentHolding({
      .id = std::move(row.id),
      .accountId = std::move(row.accountId),
      .symbol = std::move(row.symbol),
      .name = std::move(row.name),
      .assetClass = std::move(row.assetClass),
      .region = std::move(row.region),
      .countryCode = std::move(row.countryCode),
      .sector = std::move(row.sector),
      .units = row.units,
      .price = row.price,
      .currency = std::move(row.currency),
      .costBasis = row.costBasis,
      .appreciationRate = row.appreciationRate,
      .appreciationRatePeriod = row.appreciationRatePeriod.value_or("annual"),
      .lastUpdated = optionalDate(row.lastUpdated),
      .acquisitionDate = optionalDate(row.acquisitionDate),
  });
}

InvestmentHoldingsCompanion createInvestmentHoldingCompanion(const InvestmentHolding& holding) {
  return InvestmentHoldingsCompanion{
      .id = holding.id(),
      .accountId = holding.accountId(),
      .symbol = holding.symbol(),
      .name = holding.name(),
      .assetClass = holding.assetClass(),
      .region = holding.region(),
      .countryCode = holding.countryCode(),
      .sector = holding.sector(),
      .units = holding.units(),
      .price = holding.price(),
      .currency = holding.currency(),
      .costBasis = holding.costBasis(),
      .appreciationRate = Value<double>(holding.appreciationRate()),
      .appreciationRatePeriod = holding.appreciationRatePeriod(),
      .lastUpdated = storedDate(holding.lastUpdated(), "InvestmentHolding.lastUpdated"),
      .acquisitionDate = storedDate(holding.acquisitionDate(), "InvestmentHolding.acquisitionDate"),
  };
}

}  // namespace vandrelle
