/*
 * Reads in one job what a transactions import compares its rows with. It reads the accounts
 * ordered by name and mapped to Account, and a holding link index built from the holdings and the
 * same account rows. It also builds a set of the duplicate key of every stored transaction. Only
 * the key columns are selected for the set.
 */
#include "app/services/data_exchange/transaction_import_basis.h"

#include <utility>

#include "app/database/accounts_table.h"
#include "app/services/data_exchange/csv_import.h"
#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/record_mappers.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// Only the five columns of the key: the whole rows (metadata to parse among
// them) would cost more than the import itself.
std::unordered_set<std::string> readStoredKeys(SqlSession& session) {
  std::unordered_set<std::string> keys;
  session.forEach("SELECT account_id, date, description, is_income, amount FROM transactions", {},
                  [&](const SqlRow& row) {
                    // The stored date goes through parseStoredDateTime and toIsoDate, so the time
                    // of day is dropped, as in the file side's key.
                    keys.insert(csv_import::transactionKey(
                        row.text("account_id"), toIsoDate(parseStoredDateTime(row.text("date"))),
                        row.text("description"), row.integer("is_income") != 0, row.real("amount")));
                  });
  return keys;
}

}  // namespace

TransactionImportBasis readTransactionImportBasis(SqlSession& session) {
  // The raw account rows are kept, because HoldingLinkIndex takes them as well as the mapped
  // accounts.
  const auto rows = AccountsTable::instance().select(session, "ORDER BY name");
  std::vector<Account> accounts;
  accounts.reserve(rows.size());
  for (const auto& row : rows) accounts.push_back(mapAccount(row));
  return {.accounts = std::move(accounts),
          .holdings = HoldingLinkIndex(readHoldings(session), rows),
          .storedKeys = readStoredKeys(session)};
}

}  // namespace vandrelle
