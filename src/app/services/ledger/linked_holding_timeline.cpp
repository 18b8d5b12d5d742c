/*
 * Builds and stores a holding's month-by-month value timeline in two halves.
 * planLinkedHoldingTimeline only reads: it loads the holding, checks its account, and sums the
 * linked transactions per month in the holding's currency. It then compounds the value per unit
 * from the acquisition month up to the current month. writeLinkedHoldingTimelines deletes all
 * planned holdings' old snapshots in one statement, then inserts the new rows and sets each
 * holding's price to its last value. It then recomputes each affected account once.
 * rebuildLinkedHoldingTimeline runs both halves for a single holding.
 */
#include "app/services/ledger/linked_holding_timeline.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/database/holding_snapshots_table.h"
#include "platform/uuid/uuid.h"
#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/holdings_balance_rule.h"
#include "app/services/ledger/record_mappers.h"

namespace vandrelle {
namespace {

// The linked transactions' amounts by month, in the holding's currency,
// income positive.
std::map<CalendarMonth, double> monthlyFlows(SqlSession& session, const InvestmentHolding& holding,
                                             const RateBook& rates) {
  std::map<CalendarMonth, double> flows;
  // Every unconvertible currency pair is collected, so a single MissingRates lists all of them,
  // not just the first one met.
  std::set<CurrencyPair> missing;
  session.forEach("SELECT amount, currency, is_income, date FROM transactions WHERE linked_holding_id = ?",
                  {holding.id()}, [&](const SqlRow& row) {
                    const std::string currency = row.text("currency");
                    const auto amount = rates.tryConvert(currency, holding.currency(), row.real("amount"));
                    // A row that cannot be converted adds nothing; the throw after the scan still
                    // aborts the plan before anything is written.
                    if (!amount) {
                      missing.insert({currency, holding.currency()});
                      return;
                    }
                    const auto month = CalendarMonth::of(parseStoredDateTime(row.text("date")));
                    // Income adds and spending subtracts: a 250 income and a 100 expense in the
                    // same month give a flow of 150.
                    flows[month] += row.integer("is_income") != 0 ? *amount : -*amount;
                  });
  if (!missing.empty()) throw MissingRates(std::move(missing));
  return flows;
}

double baseValuePerUnit(const InvestmentHolding& holding) {
  // Example: with cost basis 0, price 20 and 5 units, the total is 100, then 100 / 5 gives 20 per
  // unit. With 0 units the total is returned undivided.
  double base = holding.costBasis() > 0 ? holding.costBasis() : holding.price() * holding.units();
  if (holding.units() > 0) base /= holding.units();
  return base;
}

double flowOf(const std::map<CalendarMonth, double>& flows, const CalendarMonth& month) {
  const auto found = flows.find(month);
  return found == flows.end() ? 0 : found->second;
}

}  // namespace

std::optional<LinkedTimeline> planLinkedHoldingTimeline(SqlSession& session, const std::string& holdingId,
                                                        const RateBook& rates) {
  const auto holding = readHolding(session, holdingId);
  if (!holding || !holding->acquisitionDate()) return std::nullopt;
  requireAccountCurrency(session, holding->accountId());
  const auto flows = monthlyFlows(session, *holding, rates);
  // A 6 % annual rate gives 6 / 12 / 100 = 0.005 per month. A holding without a rate keeps its
  // value and only moves by its flows.
  const double monthlyRate = holding->annualAppreciationRate().value_or(0) / 12 / 100;
  const CalendarMonth end = CalendarMonth::of(Clock::now());

  LinkedTimeline timeline{.holdingId = holdingId, .accountId = holding->accountId()};
  CalendarMonth month = CalendarMonth::of(*holding->acquisitionDate());
  double value = std::max(baseValuePerUnit(*holding) + flowOf(flows, month), 0.0);
  const auto addRow = [&](const char* source) {
    timeline.rows.push_back(DriftHoldingSnapshot{.id = newUuid(), .holdingId = holdingId, .month = month.key(),
                                                 .units = holding->units(), .pricePerUnit = value,
                                                 .currency = holding->currency(), .source = source});
  };
  addRow("manual");
  // A holding acquired in the current month gets only the "manual" row; one acquired three months
  // earlier gets four rows.
  while (month < end) {
    month = month.next();
    value = std::max(value * (1 + monthlyRate) + flowOf(flows, month), 0.0);
    addRow("auto");
  }
  return timeline;
}

void writeLinkedHoldingTimelines(SqlSession& session, const std::vector<LinkedTimeline>& timelines,
                                 const RateBook& rates) {
  // With nothing planned, no snapshot is deleted and no account is recomputed.
  if (timelines.empty()) return;
  std::vector<std::string> holdingIds;
  for (const auto& timeline : timelines) holdingIds.push_back(timeline.holdingId);
  const auto& table = HoldingSnapshotsTable::instance();
  // All holding ids are bound as one JSON array, so a single delete pass covers every timeline.
  table.deleteWhere(session, "holding_id IN (SELECT value FROM json_each(?))", {nlohmann::json(holdingIds).dump()});

  std::vector<std::string> accountIds;
  for (const auto& timeline : timelines) {
    for (const auto& row : timeline.rows) table.insert(session, row);
    // The plan always adds at least the "manual" row, so back() exists for any timeline it
    // produced.
    session.execute("UPDATE investment_holdings SET price = ? WHERE id = ?",
                    {timeline.rows.back().pricePerUnit, timeline.holdingId});
    if (std::find(accountIds.begin(), accountIds.end(), timeline.accountId) == accountIds.end())
      accountIds.push_back(timeline.accountId);
  }
  // This runs after every insert and price update, so each account is recomputed once and sees
  // every holding's new price.
  for (const auto& accountId : accountIds) recalculateBalanceFromHoldings(session, accountId, rates);
}

void rebuildLinkedHoldingTimeline(SqlSession& session, const std::string& holdingId, const RateBook& rates) {
  if (auto timeline = planLinkedHoldingTimeline(session, holdingId, rates))
    writeLinkedHoldingTimelines(session, {std::move(*timeline)}, rates);
}

}  // namespace vandrelle
