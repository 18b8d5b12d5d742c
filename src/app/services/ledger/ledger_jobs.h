#pragma once

#include <functional>

#include "platform/async/executor.h"
#include "platform/async/task.h"
#include "platform/sql/sql_connection.h"
#include "app/services/ledger/rate_book.h"

namespace vandrelle {

// A database job that converts currencies with the rates in the book it is
// given. It runs inside one database transaction and throws MissingRates
// when the book lacks a conversion it needs.
using RatedJob = std::function<void(SqlSession&, const RateBook&)>;

// The threads on which ledger operations wait for the database and for rates.
// Kept apart from the background pool so that an operation waiting for a rate
// download never holds a thread the download itself needs.
//
// Threads: jobs here may block; they never touch GTK.
Executor& ledgerExecutor();

// Queues `job` at once (so writes reach the database in the order they were
// issued), first with an empty rate book; a write that needs no conversion
// completes with that attempt. When it fails for want of rates, it joins a
// queue of waiting writes whose own thread fetches them from
// ExchangeRateService outside any database job, memoised for this operation,
// and runs the job again with them. While a write waits there, every later
// write queues behind it, so writes still apply in the order issued. Every
// attempt is its own transaction, so a failed attempt leaves nothing behind.
Task<void> runRatedJob(SqlConnection& connection, RatedJob job);

// The same, blocking until the job has committed or failed. Background
// threads only, never the SQL worker (the recurring engine runs its inserts
// this way).
void runRatedJobNow(SqlConnection& connection, const RatedJob& job);

}  // namespace vandrelle
