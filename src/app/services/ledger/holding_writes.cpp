/*
 * Performs the holding writes. Each stores or changes rows of the holdings and snapshot tables,
 * then brings dependent values up to date: the appreciation timeline, the account balance, or
 * both. Two private tests split holdings into those grown by an annual rate from a dated
 * acquisition and those priced by a market symbol. Most writes end by recomputing the account
 * balance from its holdings.
 */
#include "app/services/ledger/holding_writes.h"

#include "app/database/investment_holdings_table.h"
#include "app/models/asset_class.h"
#include "platform/clock/iso_date_time.h"
#include "platform/text/lower_case.h"
#include "platform/text/white_space_trim.h"
#include "platform/uuid/uuid.h"
#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/holding_mappers.h"
#include "app/services/ledger/holding_snapshot_sync.h"
#include "app/services/ledger/holdings_balance_rule.h"
#include "app/services/ledger/linked_holding_timeline.h"
#include "app/services/ledger/storable_values.h"

namespace vandrelle {
namespace {

// A missing rate becomes 0 through value_or, so it counts the same as a zero rate; rate 0.05 with
// a date grows, and without a date it does not.
bool growsByRate(const InvestmentHolding& holding) {
  return holding.acquisitionDate() && holding.annualAppreciationRate().value_or(0) > 0;
}

// Only the literal cash test is lower-cased; the catalogue lookup gets the id as stored. A symbol
// of only white space counts as none.
bool isMarketPriced(const InvestmentHolding& holding) {
  return !holding.isLiability() && toLowerCase(holding.assetClass()) != "cash" &&
         !AssetClass::getById(holding.assetClass()).usesAppreciationRate() &&
         !trimWhiteSpace(holding.symbol()).empty();
}

}  // namespace

bool takesAcquisitionPrice(const InvestmentHolding& holding) {
  // growsByRate is false for an undated holding, so the leading date test is what keeps undated
  // holdings out.
  return holding.acquisitionDate() && !growsByRate(holding) && isMarketPriced(holding);
}

void writeNewHolding(SqlSession& session, const InvestmentHolding& holding, std::optional<double> acquisitionPrice,
                     const RateBook& rates) {
  InvestmentHoldingsTable::instance().insertOrReplace(session, createInvestmentHoldingCompanion(holding));
  const auto month = CalendarMonth::of(holding.acquisitionDate().value_or(Clock::now()));
  // Each call inserts under a fresh id, so writing the same holding twice leaves two manual rows
  // in that month.
  HoldingSnapshotsTable::instance().insert(
      session, DriftHoldingSnapshot{.id = newUuid(),
                                    .holdingId = holding.id(),
                                    .month = month.key(),
                                    .units = holding.units(),
                                    .pricePerUnit = acquisitionPrice.value_or(0) > 0 ? *acquisitionPrice
                                                                                     : holding.price(),
                                    .currency = holding.currency(),
                                    .source = "manual"});
  // The rebuild runs before the balance, so any change it makes to the holding's row is counted in
  // the balance.
  if (growsByRate(holding)) rebuildLinkedHoldingTimeline(session, holding.id(), rates);
  recalculateBalanceFromHoldings(session, holding.accountId(), rates);
}

void rewriteHolding(SqlSession& session, const InvestmentHolding& holding, const RateBook& rates) {
  InvestmentHoldingsTable::instance().updateById(session, holding.id(), createInvestmentHoldingCompanion(holding));
  recalculateBalanceFromHoldings(session, holding.accountId(), rates);
}

void removeHolding(SqlSession& session, const std::string& holdingId, const RateBook& rates) {
  // The account id is read before the delete, since the row that holds it is gone afterwards.
  const auto stored = session.queryOne("SELECT account_id FROM investment_holdings WHERE id = ?", {holdingId});
  if (!stored) return;
  InvestmentHoldingsTable::instance().deleteById(session, holdingId);
  recalculateBalanceFromHoldings(session, stored->text("account_id"), rates);
}

void setHoldingAppreciation(SqlSession& session, const std::string& holdingId, LocalDateTime acquisitionDate,
                            const std::string& currency, double costBasis, double annualRate,
                            const RateBook& rates) {
  requireStorableDate(acquisitionDate, "InvestmentHolding.acquisitionDate");
  InvestmentHoldingsTable::instance().updateById(session, holdingId,
                                                 InvestmentHoldingsCompanion{
                                                     .currency = currency,
                                                     .costBasis = costBasis,
                                                     .appreciationRate = annualRate,
                                                     .appreciationRatePeriod = std::string("annual"),
                                                     .acquisitionDate = toIsoString(acquisitionDate),
                                                 });
  // Unlike writeNewHolding, this rebuilds whatever the rate's sign, and it does not itself
  // recompute the account balance.
  rebuildLinkedHoldingTimeline(session, holdingId, rates);
}

void storeHoldingSnapshot(SqlSession& session, const HoldingSnapshotsCompanion& snapshot, const RateBook& rates) {
  HoldingSnapshotsTable::instance().insertOrReplace(session, snapshot);
  // A snapshot without a holding id is stored, and nothing else happens.
  if (const auto& holdingId = snapshot.holdingId.optional())
    syncHoldingWithLatestSnapshot(session, *holdingId, true, rates);
}

}  // namespace vandrelle
