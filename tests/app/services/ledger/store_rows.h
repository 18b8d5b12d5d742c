#pragma once

#include <vector>

#include "app/services/ledger/database_service.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {

// Inserts the row as it is, through its table, with none of the engine's
// follow-ups.
template <class Row>
void storeRow(const Row& row) {
  pumpWait(DatabaseService::database().run([row](SqlSession& session) { Row::TableType::instance().insert(session, row); }));
}

// Every row of the table, in the store's row order.
template <class Row>
std::vector<Row> rowsOf() {
  return pumpWait(
      DatabaseService::database().run([](SqlSession& session) { return Row::TableType::instance().select(session); }));
}

}  // namespace vandrelle::testkit
