#pragma once

#include <string>

#include "platform/async/row_progress.h"
#include "platform/sql/sql_commit_mark.h"
#include "platform/sql/sql_session.h"

namespace vandrelle {

// Replaces the store with a full-state document (full_state_export.h), as one
// database transaction: every table is emptied, each list the document has is
// inserted row by row with plain INSERTs, in the document's order (a table
// whose list is absent stays empty) as one bulk fill (sql_bulk_fill.h: the
// indexes are built once the rows are in), and then the document's application
// preferences are written in one write of the preference store. Any failure
// rolls the tables back and leaves the preferences as they were; the error
// says why and, for a row, names it.
//
// The text is read as a stream, each row stored once its object is complete,
// so the document is never held decoded as a whole. It must be a JSON object
// holding at least one of the ten lists or "preferences" (an object of
// texts), each at most once; "version", "exportedAt" and unknown members are
// never read. Text that is not JSON fails with the parser's message.
//
// Rows: an account's `type` and a holding's `assetClass` are normalised
// (imported_value_normalizers.h); a holding's absent, null or blank
// `appreciationRatePeriod` becomes "annual"; a null in a nullable column
// leaves it to its default. Each row must read back through the ledger's own
// mappers (readable_rows.h); references between rows are not checked.
//
// Preferences: only application keys are written, and never the sync
// engine's own `sync_state_` keys: they stay this device's, so the next sync
// compares against what this device last agreed, not what the document's
// device did. Keys the document does not name keep their values.
//
// `progress` hears the rows stored of the document's rows
// (countFullStateRows), from 0 before the first and after each.
//
// Threads: SQL worker only (inside a job); waits there for the preference
// file write.
void restoreFullStateDocument(SqlSession& session, const std::string& text, const RowProgress& progress = {});

// The restore above, unless the store was written since `exported` was
// taken (sql_commit_mark.h) in the job of the export this document is to
// replace: then it writes nothing and gives false, so that an edit made in
// between is never replaced unseen. Gives true once restored.
//
// Threads: SQL worker only (inside a job).
bool restoreFullStateDocumentUnlessChangedSince(SqlSession& session, const std::string& text,
                                                SqlCommitMark exported);

}  // namespace vandrelle
