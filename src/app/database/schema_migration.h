#pragma once

#include "platform/sql/sql_session.h"

namespace vandrelle {

// Brings a freshly opened file to the current schema version: a file at
// version 0 gets the creation step, an older or newer one the upgrade rules,
// and either is then marked with the current version. A file at the current
// version is neither read beyond its version nor written.
//
// The creation step and its version write are one transaction. The upgrade
// rules run statement by statement without one, and the version is written
// only at the end: after a failure, what ran stays and the version keeps its
// old value, so the next start repeats the upgrade from there. The failure
// propagates (the connection remembers it).
//
// Threads: SQL worker (the connection's prepare step).
void prepareSchema(SqlSession& session);

// Creates the ten tables and the six indexes, leaving existing ones as they are.
void createSchema(SqlSession& session);

// Runs every upgrade rule that holds for `fromVersion`, in order.
void upgradeSchema(SqlSession& session, int fromVersion);

}  // namespace vandrelle
