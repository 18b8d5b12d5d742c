/*
 * Asks each full-state table, in document order, whether it holds a row, and issues no further
 * query once one answers yes.
 */
#include "app/services/ledger/store_holds_rows.h"

#include "app/services/ledger/full_state_lists.h"

namespace vandrelle {

bool storeHoldsRows(SqlSession& session) {
  bool holds = false;
  forEachListInDocumentOrder([&](const char*, const TableDefinition& table) {
    if (!holds)
      holds = session.queryOne("SELECT EXISTS (SELECT 1 FROM \"" + table.name() + "\") AS held")->integer("held");
  });
  return holds;
}

}  // namespace vandrelle
