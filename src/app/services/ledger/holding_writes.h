#pragma once

#include <optional>
#include <string>

#include "app/database/account_snapshots_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/models/investment_holding.h"
#include "platform/sql/sql_session.h"
#include "app/services/ledger/rate_book.h"

namespace vandrelle {

// The bodies of the holding and snapshot writes. Each runs inside the
// caller's job with the rates fetched beforehand; none fetches a price
// (prices are looked up before the job, never inside one).
//
// Threads: SQL worker only (inside a job).

// Whether a new holding's first snapshot takes the market price at its
// acquisition date: it has one, no positive annual rate, and it is priced in
// a market (not a debt, not cash, its class not valued by a rate, a symbol).
bool takesAcquisitionPrice(const InvestmentHolding& holding);

// Insert-or-replace the holding; then, on every call, a new "manual"
// snapshot of the acquisition month (the current month without a date) with
// the holding's units and currency, priced at `acquisitionPrice` when it is
// above 0, else at the holding's price (which the row keeps either way);
// then the timeline rebuild for a dated holding with a positive annual rate;
// then its account from its holdings.
void writeNewHolding(SqlSession& session, const InvestmentHolding& holding, std::optional<double> acquisitionPrice,
                     const RateBook& rates);
// Rewrites every column of the row with the holding's id (none when no row
// has it), then recomputes `holding.accountId()` from its holdings. Its
// snapshots stay as they are.
void rewriteHolding(SqlSession& session, const InvestmentHolding& holding, const RateBook& rates);
// Deletes a stored holding and recomputes its account; its snapshots, cached
// prices and linked transactions stay. Nothing happens for an unknown id.
void removeHolding(SqlSession& session, const std::string& holdingId, const RateBook& rates);
// Sets the holding's acquisition date, currency, cost basis and annual rate
// (period "annual"), then rebuilds its timeline.
void setHoldingAppreciation(SqlSession& session, const std::string& holdingId, LocalDateTime acquisitionDate,
                            const std::string& currency, double costBasis, double annualRate,
                            const RateBook& rates);

// Insert-or-replace by id; a snapshot naming a holding then brings that
// holding to its latest snapshot and recomputes its account.
void storeHoldingSnapshot(SqlSession& session, const HoldingSnapshotsCompanion& snapshot, const RateBook& rates);

}  // namespace vandrelle
