#pragma once

#include <string>

#include "app/database/holding_snapshots_table.h"
#include "platform/sql/sql_session.h"

namespace vandrelle {

// Makes `snapshot` the one row of its holding and month: the first "manual"
// row of that month (store order), else the first row, takes its units,
// price, currency and source (a "manual" row given "auto" becomes "auto"),
// and every other row of the month is deleted; with no row yet it is
// inserted under its own id.
//
// Threads: SQL worker only (inside a job).
void upsertHoldingSnapshotForMonth(SqlSession& session, const DriftHoldingSnapshot& snapshot);

}  // namespace vandrelle
