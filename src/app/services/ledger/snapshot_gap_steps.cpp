#include "app/services/ledger/snapshot_gap_steps.h"

#include <iostream>

#include "app/database/account_snapshots_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/services/ledger/holding_snapshot_sync.h"
#include "app/services/ledger/holding_writes.h"
#include "app/services/ledger/linked_holding_timeline.h"

namespace vandrelle {
namespace {

// The holding with the acquisition date its earliest automatic row gives,
// rewritten; unchanged when it has no automatic row. A failure rolls the
// rewrite back, is logged and leaves the holding as it was; missing rates
// still reach the job, which runs again with them.
InvestmentHolding inferAcquisitionDate(SqlSession& session, const InvestmentHolding& holding, const RateBook& rates) {
  session.execute("SAVEPOINT acquisition_inference");
  try {
    const auto earliest = session.queryOne(
        "SELECT month FROM holding_snapshots WHERE holding_id = ? AND source = 'auto' ORDER BY month LIMIT 1",
        {holding.id()});
    if (!earliest) {
      session.execute("RELEASE acquisition_inference");
      return holding;
    }
    const auto inferred =
        holding.copyWith({.acquisitionDate = CalendarMonth::parse(earliest->text("month")).firstDay()});
    rewriteHolding(session, inferred, rates);
    session.execute("RELEASE acquisition_inference");
    return inferred;
  } catch (const MissingRates&) {
    throw;
  } catch (const std::exception& e) {
    session.execute("ROLLBACK TO acquisition_inference");
    session.execute("RELEASE acquisition_inference");
    std::cerr << "Error inferring acquisition date: " << e.what() << '\n';
    return holding;
  }
}

bool hasLinkedTransactions(SqlSession& session, const std::string& holdingId) {
  return session.queryOne("SELECT 1 FROM transactions WHERE linked_holding_id = ? LIMIT 1", {holdingId}).has_value();
}

}  // namespace

void fillAccountGaps(SqlSession& session, const std::string& accountId, const CalendarMonth& current) {
  const auto& table = AccountSnapshotsTable::instance();
  const auto manual = table.select(session, "WHERE account_id = ? AND source = 'manual' ORDER BY month", {accountId});
  if (manual.empty()) return;
  table.deleteWhere(session, "account_id = ? AND source = 'auto'", {accountId});
  for (const auto& row : accountGapRows(manual, current)) table.insert(session, row);
}

HoldingGapStart startHoldingGaps(SqlSession& session, const InvestmentHolding& stored, const CalendarMonth& current,
                                 const RateBook& rates) {
  const auto& table = HoldingSnapshotsTable::instance();
  auto manual = table.select(session, "WHERE holding_id = ? AND source = 'manual' ORDER BY month", {stored.id()});
  if (manual.empty()) return {};

  const bool appreciating = appreciatesByRate(stored);
  const auto holding =
      appreciating && !stored.acquisitionDate() ? inferAcquisitionDate(session, stored, rates) : stored;
  if (holding.acquisitionDate() &&
      (holding.annualAppreciationRate().value_or(0) > 0 || hasLinkedTransactions(session, holding.id()))) {
    rebuildLinkedHoldingTimeline(session, holding.id(), rates);
    return {.outcome = HoldingGapStart::Outcome::kRebuilt};
  }
  table.deleteWhere(session, "holding_id = ? AND source = 'auto'", {holding.id()});
  return {.outcome = HoldingGapStart::Outcome::kToFill,
          .gaps = HoldingGaps{.holding = holding,
                              .appreciating = appreciating,
                              .manual = std::move(manual),
                              .current = current}};
}

void finishHoldingGaps(SqlSession& session, const HoldingGaps& gaps,
                       const std::map<LocalDateTime, double>& monthEndPrices) {
  const auto& table = HoldingSnapshotsTable::instance();
  for (const auto& row : holdingGapRows(gaps, monthEndPrices)) table.insert(session, row);
  syncHoldingWithLatestSnapshot(session, gaps.holding.id(), false, RateBook{});
}

}  // namespace vandrelle
