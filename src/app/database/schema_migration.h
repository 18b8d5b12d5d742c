#pragma once

#include "platform/sql/sql_session.h"

namespace vandrelle {

// Brings a freshly opened file to the current schema version: a file at
// version 0 gets the creation step, an older or newer one the upgrade rules,
// and either is then marked with the current version. A file at the current
// version is neither read beyond its version nor written.
//
// The step and its version write are one transaction: after a failure or a
// crash the file keeps its old schema and version, so the next start runs the
// step again from there. The failure propagates (the connection remembers it).
// Every rule bears a repeat, so a file that an older build left half-upgraded
// (it ran the rules one by one and wrote the version last) opens as well: a
// table, index or column that is there already is kept, legacy rows already
// copied are not copied again.
//
// Threads: SQL worker (the connection's prepare step).
void prepareSchema(SqlSession& session);

// Creates the ten tables and the six indexes, leaving existing ones as they are.
void createSchema(SqlSession& session);

// Runs every upgrade rule that holds for `fromVersion`, in order; a column
// that exists is not added again.
void upgradeSchema(SqlSession& session, int fromVersion);

}  // namespace vandrelle
