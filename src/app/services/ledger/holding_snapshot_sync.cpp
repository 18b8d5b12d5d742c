/*
 * Writes a snapshot's units, price and currency onto its holding row through one shared UPDATE,
 * which also stamps last_updated with the current time. The latest-snapshot variant first picks
 * that row itself and can then recompute the account.
 */
#include "app/services/ledger/holding_snapshot_sync.h"

#include "platform/clock/iso_date_time.h"
#include "app/services/ledger/holdings_balance_rule.h"

namespace vandrelle {
namespace {

void setHolding(SqlSession& session, const std::string& holdingId, double units, double price,
                const std::string& currency) {
  session.execute("UPDATE investment_holdings SET units = ?, price = ?, currency = ?, last_updated = ? WHERE id = ?",
                  {units, price, currency, toIsoString(Clock::now()), holdingId});
}

}  // namespace

void syncHoldingWithLatestSnapshot(SqlSession& session, const std::string& holdingId, bool recalculateBalance,
                                   const RateBook& rates) {
  const auto holding = session.queryOne("SELECT account_id FROM investment_holdings WHERE id = ?", {holdingId});
  // The account id is read before any write, both to stop for an unknown holding and to know which
  // account to recompute.
  if (!holding) return;
  const auto latest = session.queryOne(
      "SELECT units, price_per_unit, currency FROM holding_snapshots WHERE holding_id = ? "
      "ORDER BY month DESC, source = 'manual' DESC, rowid LIMIT 1",
      {holdingId});
  if (!latest) return;
  setHolding(session, holdingId, latest->real("units"), latest->real("price_per_unit"), latest->text("currency"));
  // The balance is recomputed after the holding row is updated, so it sums the new units and
  // price.
  if (recalculateBalance) recalculateBalanceFromHoldings(session, holding->text("account_id"), rates);
}

void syncHoldingWithSnapshot(SqlSession& session, const DriftHoldingSnapshot& latest) {
  setHolding(session, latest.holdingId, latest.units, latest.pricePerUnit, latest.currency);
}

}  // namespace vandrelle
