/*
 * Carries out the database side of gap filling in two steps. startGapFilling first refills every
 * account's automatic rows when no holding id is given. It then sorts holdings into linked
 * timelines, written at once, and holdings left for ordinary filling, and records which of their
 * month-end prices the cache holds. finishGapFilling replaces those holdings' automatic rows with
 * the planned ones, syncs each with its latest row and recalculates the touched accounts from
 * holdings. Each owner's work sits in a savepoint, and an error other than MissingRates is
 * recorded and stops the run instead of escaping the job.
 */
#include "app/services/ledger/snapshot_gap_steps.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/database/account_snapshots_table.h"
#include "app/database/holding_snapshots_table.h"
#include "platform/clock/iso_date_time.h"
#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/holding_snapshot_sync.h"
#include "app/services/ledger/holding_writes.h"
#include "app/services/ledger/holdings_balance_rule.h"
#include "app/services/ledger/linked_holding_timeline.h"
#include "app/services/market/price_cache.h"

namespace vandrelle {
namespace {

// Runs `body` inside a savepoint: on an error only its own writes roll back,
// and the error goes on.
template <class F>
auto withinSavepoint(SqlSession& session, F&& body) {
  // Nested calls reuse this name; SQLite's RELEASE and ROLLBACK TO act on the innermost savepoint
  // of that name, so inner and outer calls pair up.
  session.execute("SAVEPOINT gap_owner");
  try {
    auto result = body();
    session.execute("RELEASE gap_owner");
    return result;
  } catch (...) {
    // ROLLBACK TO leaves the savepoint open, hence the RELEASE after it.
    session.execute("ROLLBACK TO gap_owner");
    session.execute("RELEASE gap_owner");
    throw;
  }
}

// The error that stops a run, from inside a catch block; missing rates go
// on to the job.
std::exception_ptr stoppingError() {
  try {
    // Rethrows the exception being handled, which is why this may only be called inside a catch
    // block.
    throw;
  } catch (const MissingRates&) {
    throw;
  } catch (...) {
    // Any other error becomes the returned pointer, so the job itself completes.
    return std::current_exception();
  }
}

// The ids as JSON array text, bound to json_each in the queries below.
std::string idList(const std::vector<std::string>& ids) { return nlohmann::json(ids).dump(); }

void addOnce(std::vector<std::string>& ids, const std::string& id) {
  // A linear search keeps first-seen order and skips duplicates.
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

void fillAccount(SqlSession& session, const std::string& accountId, const CalendarMonth& current) {
  const auto& table = AccountSnapshotsTable::instance();
  const auto manual = table.select(session, "WHERE account_id = ? AND source = 'manual' ORDER BY month", {accountId});
  // An account without manual rows keeps its automatic rows untouched.
  if (manual.empty()) return;
  const auto rows = accountGapRows(manual, current);
  // All earlier automatic rows go, so generated rows are rebuilt each run rather than added to.
  table.deleteWhere(session, "account_id = ? AND source = 'auto'", {accountId});
  for (const auto& row : rows) table.insert(session, row);
}

std::exception_ptr fillAccounts(SqlSession& session, const CalendarMonth& current) {
  // Accounts in name order; the first failure stops the loop, keeping earlier accounts' fills and
  // leaving later ones unprocessed.
  for (const auto& row : session.query("SELECT id FROM accounts ORDER BY name")) {
    try {
      withinSavepoint(session, [&] {
        // withinSavepoint stores body's result, so a void lambda would not compile; the true is
        // discarded.
        fillAccount(session, row.text("id"), current);
        return true;
      });
    } catch (...) {
      return stoppingError();
    }
  }
  return nullptr;
}

// Every listed holding's manual rows, ascending by month.
std::unordered_map<std::string, std::vector<DriftHoldingSnapshot>> manualRowsOf(SqlSession& session,
                                                                                const std::string& ids) {
  std::unordered_map<std::string, std::vector<DriftHoldingSnapshot>> rows;
  // Within a month, rowid puts the first stored row first, which latestSnapshot relies on.
  for (auto& row : HoldingSnapshotsTable::instance().select(
           session, "WHERE source = 'manual' AND holding_id IN (SELECT value FROM json_each(?)) ORDER BY month, rowid",
           {ids})) {
    // Holdings without manual rows get no entry, which startHoldings uses to skip them.
    rows[row.holdingId].push_back(std::move(row));
  }
  return rows;
}

std::set<std::string> linkedHoldingsOf(SqlSession& session, const std::string& ids) {
  std::set<std::string> linked;
  // Holdings named by any transaction's linked_holding_id.
  for (const auto& row : session.query("SELECT DISTINCT linked_holding_id AS id FROM transactions "
                                       "WHERE linked_holding_id IN (SELECT value FROM json_each(?))",
                                       {ids}))
    linked.insert(row.text("id"));
  return linked;
}

// The holding with the acquisition date its earliest automatic row gives,
// rewritten; unchanged when it has no automatic row. A failure rolls the
// rewrite back, is logged and leaves the holding as it was.
InvestmentHolding inferAcquisitionDate(SqlSession& session, const InvestmentHolding& holding, const RateBook& rates) {
  try {
    return withinSavepoint(session, [&] {
      const auto earliest = session.queryOne(
          "SELECT month FROM holding_snapshots WHERE holding_id = ? AND source = 'auto' ORDER BY month LIMIT 1",
          {holding.id()});
      // No automatic row: the savepoint is released with nothing written.
      if (!earliest) return holding;
      // Read from existing automatic rows, before finishGapFilling deletes them.
      auto inferred = holding.copyWith({.acquisitionDate = CalendarMonth::parse(earliest->text("month")).firstDay()});
      rewriteHolding(session, inferred, rates);
      return inferred;
    });
  } catch (const MissingRates&) {
    // MissingRates passes through so the rated job can wait for rates and run again.
    throw;
  } catch (const std::exception& e) {
    std::cerr << "Error inferring acquisition date: " << e.what() << '\n';
    return holding;
  }
}

// Splits the month-ends a holding needs into those the cache holds and the
// rest; crypto holdings never read the cache.
void lookUpCachedPrices(SqlSession& session, const HoldingGaps& gaps, GapFillingStart& start) {
  // One entry in each list per holding to fill, even with no dates, so both lists stay
  // index-aligned with toFill.
  auto& cached = start.cachedPrices.emplace_back();
  auto& uncached = start.uncachedDates.emplace_back();
  const auto dates = monthEndsToPrice(gaps);
  if (dates.empty()) return;
  const auto& holding = gaps.holding;
  if (!PriceCache::readsCachedPrices(holding.symbol(), holding.assetClass())) {
    uncached = dates;
    return;
  }
  const auto stored = PriceCache::readCachedPrices(session, holding.symbol(), holding.assetClass());
  for (const auto& date : dates) {
    // The cache is keyed by date text, so lookups go through toIsoDate.
    if (const auto found = stored.find(toIsoDate(date)); found != stored.end()) {
      cached.emplace(date, found->second);
    } else {
      uncached.push_back(date);
    }
  }
}

// The latest of a filled holding's rows, as syncHoldingWithLatestSnapshot
// picks it: generated rows never share a month with a manual one, and of
// manual rows in one month the first stored wins.
const DriftHoldingSnapshot& latestSnapshot(const HoldingGaps& gaps, const std::vector<DriftHoldingSnapshot>& generated) {
  const auto& manual = gaps.manual;
  auto latestManual = manual.begin();
  for (auto row = manual.begin(); row != manual.end(); ++row)
    if (row->month > latestManual->month) latestManual = row;
  // Generated rows ascend by month, so the last is the latest of them.
  if (!generated.empty() && generated.back().month > latestManual->month) return generated.back();
  return *latestManual;
}

void startHoldings(SqlSession& session, std::vector<InvestmentHolding> holdings, const CalendarMonth& current,
                   const RateBook& rates, GapFillingStart& start) {
  std::vector<std::string> ids;
  for (const auto& holding : holdings) ids.push_back(holding.id());
  auto manualRows = manualRowsOf(session, idList(ids));
  const auto linked = linkedHoldingsOf(session, idList(ids));

  std::vector<LinkedTimeline> timelines;
  for (const auto& stored : holdings) {
    auto manual = manualRows.find(stored.id());
    // A holding without manual rows is neither filled nor counted as touching its account.
    if (manual == manualRows.end()) continue;
    try {
      withinSavepoint(session, [&] {
        const bool appreciating = appreciatesByRate(stored);
        // Inference only for rate-valued holdings that lack an acquisition date.
        const auto holding =
            appreciating && !stored.acquisitionDate() ? inferAcquisitionDate(session, stored, rates) : stored;
        // Holdings with an acquisition date and either a positive rate or linked transactions are
        // rebuilt as timelines instead of gap-filled.
        if (holding.acquisitionDate() &&
            (holding.annualAppreciationRate().value_or(0) > 0 || linked.contains(holding.id()))) {
          timelines.push_back(*planLinkedHoldingTimeline(session, holding.id(), rates));
        } else {
          start.toFill.push_back(HoldingGaps{.holding = holding,
                                             .appreciating = appreciating,
                                             .manual = std::move(manual->second),
                                             .current = current});
        }
        return true;
      });
    } catch (...) {
      // The loop stops here, but timelines and holdings gathered before the failure still go
      // through.
      start.error = stoppingError();
      break;
    }
    // Reached for timeline and filled holdings alike, but not for one whose savepoint failed.
    addOnce(start.touchedAccounts, stored.accountId());
  }

  // Written after the loop, outside any per-holding savepoint.
  writeLinkedHoldingTimelines(session, timelines, rates);
  for (const auto& gaps : start.toFill) lookUpCachedPrices(session, gaps, start);
}

// The holdings to fill lose their automatic rows in the job that writes the
// new ones, so a run that ends between the two jobs leaves them as they were.
void deleteAutomaticRowsToFill(SqlSession& session, const GapFillingStart& start) {
  std::vector<std::string> filled;
  for (const auto& gaps : start.toFill) filled.push_back(gaps.holding.id());
  // No statement when no holding is filled.
  if (filled.empty()) return;
  HoldingSnapshotsTable::instance().deleteWhere(
      session, "source = 'auto' AND holding_id IN (SELECT value FROM json_each(?))", {idList(filled)});
}

}  // namespace

GapFillingStart startGapFilling(SqlSession& session, const std::optional<std::string>& holdingId,
                                const CalendarMonth& current, const RateBook& rates) {
  GapFillingStart start;
  // Accounts are filled only for a full run; an account error returns before holdings are read.
  if (!holdingId) start.error = fillAccounts(session, current);
  if (start.error) return start;
  std::vector<InvestmentHolding> holdings;
  try {
    holdings = readHoldings(session);
  } catch (...) {
    start.error = stoppingError();
    return start;
  }
  // An id that matches no holding leaves the list empty, so the run writes nothing for holdings.
  if (holdingId)
    std::erase_if(holdings, [&](const InvestmentHolding& holding) { return holding.id() != *holdingId; });
  startHoldings(session, std::move(holdings), current, rates, start);
  return start;
}

std::exception_ptr finishGapFilling(SqlSession& session, const GapFillingStart& start,
                                    const std::vector<std::map<LocalDateTime, double>>& prices,
                                    const RateBook& rates) {
  const auto& table = HoldingSnapshotsTable::instance();
  // Deleted in this job, just before the new rows are inserted.
  deleteAutomaticRowsToFill(session, start);
  for (std::size_t i = 0; i < start.toFill.size(); ++i) {
    const auto& gaps = start.toFill[i];
    // prices[i] belongs to toFill[i], as monthEndPrices builds one map per holding in that order.
    const auto rows = holdingGapRows(gaps, prices[i]);
    for (const auto& row : rows) table.insert(session, row);
    syncHoldingWithSnapshot(session, latestSnapshot(gaps, rows));
  }
  // Rows of holdings handled before a first-step error are still written, but no account is
  // recalculated.
  if (start.error) return start.error;
  for (const auto& accountId : start.touchedAccounts) {
    try {
      // Each touched account is recalculated once, in the order its holdings were first seen.
      recalculateBalanceFromHoldings(session, accountId, rates);
    } catch (...) {
      return stoppingError();
    }
  }
  return nullptr;
}

}  // namespace vandrelle
