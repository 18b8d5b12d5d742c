/*
 * Tests that table writes breaking column rules throw InvalidDataError with a message naming each
 * bad column, leave the store unchanged, and that an update needs only the columns it sets.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/database/app_database.h"
#include "app/database/data_errors.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using testkit::TempDataHome;

// The exact texts the error uses for a missing required column and for a null in a non-null
// column.
const std::string kRequired = "This value was required, but isn't present";
const std::string kNotNullable =
    "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.";

// One rejected write: a trace label, the write to run in a session, and the full expected message.
struct RejectedWrite {
  const char* label;
  std::function<void(SqlSession&)> write;
  std::string message;
};

// Each expected message lists every field of the companion in order, shows unset fields as
// Value.absent() and explicit nulls as Value(null), then gives one bullet line per bad column.
const RejectedWrite kRejectedWrites[] = {
    {"insert without the required name and type",
     [](SqlSession& s) { AccountsTable::instance().insert(s, AccountsCompanion{.id = "a1", .balance = 5.0}); },
     "Sorry, AccountsCompanion(id: Value(a1), name: Value.absent(), type: Value.absent(), balance: Value(5.0), "
     "currency: Value.absent(), institution: Value.absent(), lastSynced: Value.absent(), assetClass: Value.absent(), "
     "region: Value.absent(), countryCode: Value.absent(), targetAllocationPct: Value.absent(), rowid: "
     "Value.absent()) cannot be used for that because: \n"
     "\u2022 name: " + kRequired + "\n"
     "\u2022 type: " + kRequired + "\n"},
    {"insert or replace with NULL in non-null columns",
     [](SqlSession& s) {
       // Giving std::nullopt sets the column to null on purpose, unlike leaving it out, so both
       // non-null columns are reported.
       AccountSnapshotsTable::instance().insertOrReplace(
           s, AccountSnapshotsCompanion{.id = "s1", .accountId = "a1", .month = "2024-01", .balance = std::nullopt,
                                        .currency = std::nullopt});
     },
     "Sorry, AccountSnapshotsCompanion(id: Value(s1), accountId: Value(a1), month: Value(2024-01), "
     "balance: Value(null), currency: Value(null), source: Value.absent(), rowid: Value.absent()) "
     "cannot be used for that because: \n"
     "\u2022 balance: " + kNotNullable + "\n"
     "\u2022 currency: " + kNotNullable + "\n"},
    {"update with NULL in a non-null column",
     [](SqlSession& s) { AccountsTable::instance().updateById(s, "a0", AccountsCompanion{.name = std::nullopt}); },
     "Sorry, AccountsCompanion(id: Value.absent(), name: Value(null), type: Value.absent(), balance: Value.absent(), "
     "currency: Value.absent(), institution: Value.absent(), lastSynced: Value.absent(), assetClass: Value.absent(), "
     "region: Value.absent(), countryCode: Value.absent(), targetAllocationPct: Value.absent(), rowid: "
     "Value.absent()) cannot be used for that because: \n"
     "\u2022 name: " + kNotNullable + "\n"},
};

TEST(TableIntegrityCheck, RejectsWritesWithTheirMessagesAndWritesNothing) {
  TempDataHome home;
  AppDatabase database(openConnection());
  // The seeded row gives the update case an existing target and gives the final check a value that
  // must survive unchanged.
  database.run([](SqlSession& s) {
    AccountsTable::instance().insert(s, AccountsCompanion{.id = "a0", .name = "Before", .type = "savings"});
  }).wait();

  for (const auto& c : kRejectedWrites) {
    SCOPED_TRACE(c.label);
    try {
      // wait() rethrows the error raised inside the session, which is what the catch below
      // inspects.
      database.run(c.write).wait();
      ADD_FAILURE() << "the write passed";
    } catch (const InvalidDataError& error) {
      EXPECT_EQ(c.message, error.what());
    }
  }

  // After every rejection, exactly the seeded account remains with its name, and no snapshot was
  // written.
  auto state = database.run([](SqlSession& s) {
    return std::make_pair(AccountsTable::instance().select(s), AccountSnapshotsTable::instance().select(s).size());
  }).wait();
  ASSERT_EQ(1u, state.first.size());
  EXPECT_EQ("Before", state.first[0].name);
  EXPECT_EQ(0u, state.second);
}

TEST(TableIntegrityCheck, UpdateNeedsNoRequiredColumn) {
  TempDataHome home;
  AppDatabase database(openConnection());
  auto stored = database.run([](SqlSession& s) {
    const auto& accounts = AccountsTable::instance();
    accounts.insert(s, AccountsCompanion{.id = "a1", .name = "Cash", .type = "checking"});
    // An update that sets only the balance passes, though name and type are required for an
    // insert, and the other columns keep their stored values.
    accounts.updateById(s, "a1", AccountsCompanion{.balance = 12.5});
    // The id is passed as a bound parameter to the WHERE clause.
    return accounts.selectOne(s, "WHERE id = ?", {std::string("a1")});
  }).wait();
  ASSERT_TRUE(stored);
  EXPECT_EQ(12.5, stored->balance);
  EXPECT_EQ("Cash", stored->name);
}

}  // namespace
}  // namespace vandrelle
