/*
 * Counts the rows of the accounts and transactions tables with one COUNT query each, giving the
 * list lengths a full-state document of the store holds.
 */
#include "app/services/cloud/sync_document_counts.h"

namespace vandrelle {
namespace {

int countRows(SqlSession& session, const char* sql) {
  return static_cast<int>(session.queryOne(sql).value().integer("n"));
}

}  // namespace

SyncDocumentCounts countStoredDocumentRows(SqlSession& session) {
  return SyncDocumentCounts{.accounts = countRows(session, "SELECT COUNT(*) AS n FROM accounts"),
                            .transactions = countRows(session, "SELECT COUNT(*) AS n FROM transactions")};
}

}  // namespace vandrelle
