#pragma once

#include "platform/async/task.h"
#include "platform/state/stream_provider.h"

namespace vandrelle {

// "Something changed": one element per committed change of the tables a
// trigger covers. It carries nothing, so a change costs no query and loads no
// row, and it has no equality, so every element counts as a change.
struct LedgerChange {};

// The change triggers of the computed providers: the transactions table (the
// category totals and the twelve-month report), and every table the monthly
// net-worth series reads (transactions, accounts, holdings and their
// snapshots). One write touching several of them is one change.
extern const StreamProvider<LedgerChange> transactionsChangedProvider;
extern const StreamProvider<LedgerChange> netWorthInputsChangedProvider;

// Completes on the main loop once every change notification of the store
// that work issued so far causes has been delivered: it waits for the jobs
// issued until now, then for the query-stream runs queued behind them. The
// computed providers wait for it before they compute, so a write's
// notifications and an `invalidateAll` that follows it make one computation.
Task<void> afterLedgerNotifications();

}  // namespace vandrelle
