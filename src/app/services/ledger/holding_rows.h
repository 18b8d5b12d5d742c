#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/database/account_snapshots_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/models/investment_holding.h"
#include "platform/sql/sql_session.h"

namespace vandrelle {

// The holding and snapshot reads every holdings operation shares, inside the
// caller's job.
//
// Threads: SQL worker only (inside a job).

// The account's holdings, or all of them without an account; name ascending.
std::vector<InvestmentHolding> readHoldings(SqlSession& session,
                                            const std::optional<std::string>& accountId = std::nullopt);
std::optional<InvestmentHolding> readHolding(SqlSession& session, const std::string& holdingId);

// An owner's snapshot rows, month descending.
std::vector<DriftHoldingSnapshot> readHoldingSnapshots(SqlSession& session, const std::string& holdingId);
std::vector<DriftAccountSnapshot> readAccountSnapshots(SqlSession& session, const std::string& accountId);

}  // namespace vandrelle
