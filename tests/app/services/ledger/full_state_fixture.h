#pragma once

#include <string>

#include "tests/app/services/ledger/ledger_fixture.h"
#include "tests/app/services/ledger/store_rows.h"
#include "app/database/app_database.h"

namespace vandrelle::testkit {

// A ledger test whose preference store is loaded, with shorthands for the
// full-state document and for rows written straight into the tables.
class FullStateTest : public LedgerTest {
 protected:
  FullStateTest();

  std::string exportText();
  // The export's error message, "" when it succeeded.
  std::string exportError();
  // The import's error message, "" when it succeeded.
  std::string importText(const std::string& text);

  void setPreference(const std::string& key, const std::string& value);
  std::optional<std::string> preference(const std::string& key);

  // One row in each of the ten tables, all in the forms the import keeps as
  // they are.
  void storeOneRowInEveryTable();
};

}  // namespace vandrelle::testkit
