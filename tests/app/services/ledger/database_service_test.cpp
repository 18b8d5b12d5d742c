/*
 * Tests DatabaseService's account, transaction and recurring-series operations against the ledger
 * fixture's store, checking both the values returned and the rows left in the tables. Streams are
 * read through StreamRecorder, which waits for a given number of emissions. Raw SQL seeds tables
 * the service does not write here and inspects stored text. The last test spawns a separate writer
 * program and reopens its store to check that every write issued before it returned from main
 * landed.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "tests/app/services/ledger/ledger_fixture.h"
#include "app/services/app_storage.h"
#include "platform/files/application_support.h"

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace vandrelle::testkit {
namespace {

class DatabaseServiceTest : public LedgerTest {};

TEST_F(DatabaseServiceTest, AccountsComeInByteOrderOfName) {
  // Names differ in case to show that the order is by bytes: uppercase letters sort before
  // lowercase.
  for (const auto* name : {"beta", "Zed", "alpha", "Alpha"})
    await(DatabaseService::insertAccount(account(std::string("id-") + name, "EUR", 0, name)));

  // The stream opens after the inserts, so its first emission already holds all four accounts.
  StreamRecorder<std::vector<Account>> watched(DatabaseService::watchAccounts());
  ASSERT_TRUE(watched.waitFor(1));
  std::vector<std::string> names;
  for (const auto& a : await(DatabaseService::getAccounts())) names.push_back(a.name());
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Zed", "alpha", "beta"}), names);
  ASSERT_EQ(4u, watched.last().size());
  EXPECT_EQ("Alpha", watched.last().front().name());
}

TEST_F(DatabaseServiceTest, EveryInsertAccountWritesAManualSnapshotOfTheMonth) {
  await(DatabaseService::insertAccount(account("a", "USD", 250)));
  // Same id twice: the account row is replaced, but each insert adds its own snapshot.
  await(DatabaseService::insertAccount(account("a", "USD", 300)));

  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM accounts"));
  auto snapshots = await(DatabaseService::database().run([](SqlSession& session) {
    // Ordered by balance so that index 0 is the first insert's 250 and index 1 the second's 300.
    return session.query("SELECT id, account_id, month, balance, currency, source FROM account_snapshots "
                         "ORDER BY balance");
  }));
  ASSERT_EQ(2u, snapshots.size());
  // Each snapshot gets a fresh id rather than overwriting the month's row.
  EXPECT_NE(snapshots[0].text("id"), snapshots[1].text("id"));
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ("a", snapshots[i].text("account_id"));
    EXPECT_EQ("2024-04", snapshots[i].text("month"));
    EXPECT_EQ("USD", snapshots[i].text("currency"));
    EXPECT_EQ("manual", snapshots[i].text("source"));
  }
  EXPECT_DOUBLE_EQ(250, snapshots[0].real("balance"));
  EXPECT_DOUBLE_EQ(300, snapshots[1].real("balance"));
}

TEST_F(DatabaseServiceTest, UpdateAccountRewritesTheRowAsGiven) {
  await(DatabaseService::insertAccount(account("a", "EUR", 10)));
  await(DatabaseService::insertTransaction(transaction("t1", "a", 5, true)));
  // Every field is rewritten from the given account, including ones the insert left empty.
  await(DatabaseService::updateAccount(Account({.id = "a", .name = "Renamed", .type = "savings", .balance = 500,
                                                .currency = "GBP", .institution = "Bank",
                                                .lastSynced = localDateTime(2024, 4, 2, 8, 30)})));

  auto accounts = await(DatabaseService::getAccounts());
  ASSERT_EQ(1u, accounts.size());
  EXPECT_EQ("Renamed", accounts[0].name());
  EXPECT_EQ("savings", accounts[0].type());
  EXPECT_DOUBLE_EQ(500, accounts[0].balance());
  EXPECT_EQ("GBP", accounts[0].currency());
  EXPECT_EQ("Bank", accounts[0].institution());
  EXPECT_EQ(localDateTime(2024, 4, 2, 8, 30), accounts[0].lastSynced());
  // Only the insert wrote a snapshot; neither the transaction nor the update added one.
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM account_snapshots"));
}

TEST_F(DatabaseServiceTest, DeleteAccountRemovesItsRowsAndLeavesSnapshotsAndLinks) {
  await(DatabaseService::insertAccount(account("a")));
  await(DatabaseService::insertAccount(account("b")));
  await(DatabaseService::insertTransactions({transaction("t1", "a", 5, true), transaction("t2", "b", 7, true)}));
  await(DatabaseService::insertRecurringTransaction(RecurringTransaction(
      {.id = "s1", .accountId = "a", .amount = 3, .description = "Gym", .category = "Health",
       .currency = "EUR", .frequency = "monthly", .nextDate = localDate(2025, 1, 1)})));
  // Holdings, holding snapshots and links are seeded directly so the delete's reach into those
  // tables can be checked.
  await(DatabaseService::database().run([](SqlSession& session) {
    session.execute("INSERT INTO investment_holdings (id, account_id, symbol, name) VALUES ('h1', 'a', 'X', 'X')");
    session.execute("INSERT INTO investment_holdings (id, account_id, symbol, name) VALUES ('h2', 'b', 'Y', 'Y')");
    session.execute("INSERT INTO holding_snapshots (id, holding_id, month, units, price_per_unit) "
                    "VALUES ('hs1', 'h1', '2024-03', 1, 2)");
    session.execute("INSERT INTO linked_accounts (id, provider, provider_connection_id, provider_account_id, "
                    "local_account_id, institution_name) VALUES ('l1', 'p', 'c', 'x', 'a', 'Bank')");
  }));

  // Removes the account with its transactions, recurring series and holdings, while the account
  // snapshot, holding snapshot and link stay.
  await(DatabaseService::deleteAccount("a"));

  EXPECT_EQ(0, countRows("SELECT COUNT(*) AS count FROM accounts WHERE id = 'a'"));
  EXPECT_EQ((std::vector<std::string>{"t2"}), transactionIds());
  EXPECT_EQ(0, countRows("SELECT COUNT(*) AS count FROM recurring_transactions"));
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM investment_holdings WHERE id = 'h2'"));
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM investment_holdings"));
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM account_snapshots WHERE account_id = 'a'"));
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM holding_snapshots"));
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM linked_accounts"));
}

TEST_F(DatabaseServiceTest, AFailedDeleteAccountLeavesTheAccountAndAllItsRows) {
  await(DatabaseService::insertAccount(account("a")));
  await(DatabaseService::insertTransaction(transaction("t1", "a", 5, true)));
  await(DatabaseService::insertRecurringTransaction(RecurringTransaction(
      {.id = "s1", .accountId = "a", .amount = 3, .description = "Gym", .category = "Health",
       .currency = "EUR", .frequency = "monthly", .nextDate = localDate(2025, 1, 1)})));
  await(DatabaseService::database().run([](SqlSession& session) {
    // The holding gives the delete a row to remove before it reaches the transactions.
    session.execute("INSERT INTO investment_holdings (id, account_id, symbol, name) VALUES ('h1', 'a', 'X', 'X')");
    // The second of the four deletes fails, after the holdings are gone.
    session.execute("CREATE TEMP TRIGGER transaction_delete_fails BEFORE DELETE ON main.transactions "
                    "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  }));

  // The trigger's abort message comes back unchanged as the error.
  EXPECT_EQ("database or disk is full", errorOf(DatabaseService::deleteAccount("a")));

  // Every table is as it was, including the holding removed before the failure, so the deletes
  // roll back together.
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM accounts WHERE id = 'a'"));
  EXPECT_EQ((std::vector<std::string>{"t1"}), transactionIds());
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM recurring_transactions"));
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM investment_holdings"));
}

TEST_F(DatabaseServiceTest, NetWorthStreamSumsPlainlyWhileTheTotalConverts) {
  await(DatabaseService::insertAccount(account("eur", "EUR", 100)));
  await(DatabaseService::insertAccount(account("usd", "USD", 10)));

  // The stream adds raw balances across currencies: 100 + 10 = 110.
  StreamRecorder<double> watched(DatabaseService::watchTotalNetWorth());
  ASSERT_TRUE(watched.waitFor(1));
  EXPECT_DOUBLE_EQ(110, watched.last());
  // The one-off total converts to the base currency, EUR by default, taking USD at 0.9: 100 + 9 =
  // 109.
  EXPECT_DOUBLE_EQ(100 + 10 * 0.9, await(DatabaseService::getTotalNetWorth()));

  // Storage is initialised before the preference is written.
  await(AppStorage::init());
  await(AppStorage::setString("user_base_currency", "USD"));
  // With USD as base, EUR converts at 1.1: 110 + 10 = 120.
  EXPECT_DOUBLE_EQ(100 * 1.1 + 10, await(DatabaseService::getTotalNetWorth()));
}

TEST_F(DatabaseServiceTest, CountStreamsGroupTransactions) {
  await(DatabaseService::insertAccount(account("a")));
  await(DatabaseService::insertAccount(account("b")));
  await(DatabaseService::insertAccount(account("empty")));
  // t1 and t2 keep the fixture's default category, which the counts below show as Others.
  auto groceries = transaction("t3", "b", 1, false).copyWith({.category = "Groceries"});
  await(DatabaseService::insertTransactions(
      {transaction("t1", "a", 1, false), transaction("t2", "a", 1, false), groceries}));

  StreamRecorder<std::map<std::string, int>> byAccount(DatabaseService::watchAccountCounts());
  StreamRecorder<std::map<std::string, int>> byCategory(DatabaseService::watchCategoryCounts());
  ASSERT_TRUE(byAccount.waitFor(1));
  ASSERT_TRUE(byCategory.waitFor(1));
  // An account with no transactions, such as empty, is absent from the map rather than listed with
  // zero.
  EXPECT_EQ((std::map<std::string, int>{{"a", 2}, {"b", 1}}), byAccount.last());
  EXPECT_EQ((std::map<std::string, int>{{"Groceries", 1}, {"Others", 2}}), byCategory.last());

  // Deleting b's only transaction drops b from the map, and waitFor(2) waits for the emission
  // after the change.
  await(DatabaseService::deleteTransaction("t3", "b"));
  ASSERT_TRUE(byAccount.waitFor(2));
  EXPECT_EQ((std::map<std::string, int>{{"a", 2}}), byAccount.last());
}

TEST_F(DatabaseServiceTest, TransactionsReadBackFieldForField) {
  await(DatabaseService::insertAccount(account("a")));
  // Every optional field is set, with microseconds in the date and an empty tag in the middle, so
  // the round trip can lose nothing unnoticed.
  auto full = Transaction({.id = "t1",
                           .accountId = "a",
                           .amount = 12.5,
                           .date = localDateTime(2024, 3, 5, 14, 30) + std::chrono::microseconds(123456),
                           .description = "Lunch",
                           .category = "Food",
                           .isIncome = false,
                           .currency = "EUR",
                           .originalDescription = "LUNCH 123",
                           .metadata = nlohmann::ordered_json{{"import_linked_holding_id", "h9"}, {"n", 2}},
                           .isReconciled = true,
                           .receiptPath = "/tmp/r.jpg",
                           .tags = {"work", "", "team"},
                           .linkedHoldingId = "h9"});
  await(DatabaseService::insertTransaction(full));

  auto stored = await(DatabaseService::database().run([](SqlSession& session) {
    return *session.queryOne("SELECT date, tags, metadata FROM transactions");
  }));
  // Dates are stored with all six fraction digits when present.
  EXPECT_EQ("2024-03-05T14:30:00.123456", stored.text("date"));
  // Tags are joined by commas, with empty tags kept as empty pieces.
  EXPECT_EQ("work,,team", stored.text("tags"));
  // Metadata is stored as compact JSON with its keys in insertion order.
  EXPECT_EQ(R"({"import_linked_holding_id":"h9","n":2})", stored.text("metadata"));

  auto read = await(DatabaseService::getTransactions());
  ASSERT_EQ(1u, read.size());
  const auto& t = read[0];
  EXPECT_EQ(full.date(), t.date());
  EXPECT_EQ("Lunch", t.description());
  EXPECT_EQ("Food", t.category());
  EXPECT_EQ(std::optional<std::string>("LUNCH 123"), t.originalDescription());
  EXPECT_EQ(full.metadata(), t.metadata());
  EXPECT_TRUE(t.isReconciled());
  EXPECT_EQ(std::optional<std::string>("/tmp/r.jpg"), t.receiptPath());
  EXPECT_EQ((std::vector<std::string>{"work", "", "team"}), t.tags());
  EXPECT_EQ(std::optional<std::string>("h9"), t.linkedHoldingId());
}

TEST_F(DatabaseServiceTest, StoredTextsReadAsTheRulesSay) {
  struct Case {
    const char* tags;
    const char* metadata;  // nullptr for NULL
    const char* date;
    std::vector<std::string> expectedTags;
    bool readFails;
  };
  // Empty tag text reads as no tags, not one empty tag, and a space-separated date without seconds
  // reads; a slash date, or metadata that is a JSON array, makes the whole read throw.
  const Case cases[] = {
      {"", nullptr, "2024-01-02T00:00:00.000", {}, false},
      {"a,,b", nullptr, "2024-01-02T00:00:00.000", {"a", "", "b"}, false},
      {"x,y", "{}", "2024-01-02 10:00", {"x", "y"}, false},
      {"", "[1, 2]", "2024-01-02T00:00:00.000", {}, true},
      {"", nullptr, "02/01/2024", {}, true},
  };
  await(DatabaseService::insertAccount(account("a")));
  for (const auto& c : cases) {
    await(DatabaseService::database().run([&c](SqlSession& session) {
      // One row at a time: the previous case's row is removed first.
      session.execute("DELETE FROM transactions WHERE id = 't'");
      session.execute("INSERT INTO transactions (id, account_id, amount, date, description, tags, metadata) "
                      "VALUES ('t', 'a', 1, ?, 'd', ?, ?)",
                      {std::string(c.date), std::string(c.tags),
                       c.metadata ? SqlValue(std::string(c.metadata)) : SqlValue(nullptr)});
    }));
    auto read = DatabaseService::getTransactions();
    if (c.readFails) {
      EXPECT_ANY_THROW(pumpWait(read)) << c.tags << " / " << c.date;
      continue;
    }
    auto transactions = pumpWait(read);
    ASSERT_EQ(1u, transactions.size());
    EXPECT_EQ(c.expectedTags, transactions[0].tags()) << c.tags;
  }
}

TEST_F(DatabaseServiceTest, RecurringSeriesAreStoredWatchedAndDeleted) {
  await(DatabaseService::insertAccount(account("a")));
  // Every series shares account, amount and holding link; only id and next date vary.
  auto series = [](const std::string& id, LocalDateTime next) {
    return RecurringTransaction({.id = id, .accountId = "a", .amount = 9.99, .description = "Stream",
                                 .category = "Fun", .currency = "EUR", .frequency = "monthly",
                                 .nextDate = next, .linkedHoldingId = "h1"});
  };
  StreamRecorder<std::vector<RecurringTransaction>> watched(DatabaseService::watchRecurringTransactions());
  ASSERT_TRUE(watched.waitFor(1));
  EXPECT_TRUE(watched.last().empty());

  // late is inserted before early, so the order below comes from nextDate, not insertion.
  await(DatabaseService::insertRecurringTransaction(series("late", localDate(2024, 9, 1))));
  await(DatabaseService::insertRecurringTransaction(series("early", localDate(2024, 5, 1))));
  // The update keeps late in the list with isActive false.
  await(DatabaseService::updateRecurringTransaction(series("late", localDate(2024, 9, 1)).copyWith({.isActive = false})));
  settleStreams();
  ASSERT_EQ(2u, watched.last().size());
  EXPECT_EQ("early", watched.last()[0].id());
  EXPECT_EQ("late", watched.last()[1].id());
  EXPECT_FALSE(watched.last()[1].isActive());
  EXPECT_EQ(std::optional<std::string>("h1"), watched.last()[0].linkedHoldingId());

  // A transaction whose id starts with rt-late- is added to show that deleting the series leaves
  // it.
  await(DatabaseService::insertTransaction(transaction("rt-late-x", "a", 1, false)));
  await(DatabaseService::deleteRecurringTransaction("late"));
  auto remaining = await(DatabaseService::getRecurringTransactions());
  ASSERT_EQ(1u, remaining.size());
  EXPECT_EQ("early", remaining[0].id());
  EXPECT_EQ((std::vector<std::string>{"rt-late-x"}), transactionIds());
}

TEST_F(DatabaseServiceTest, ReturningFromMainFinishesEveryIssuedWrite) {
  // The child names its folder after this identifier, as the test does.
  char identifier[] = "vandrelle-exit-writer";
  // The child is told to issue 300 transaction writes; the checks below expect 300 rows and its
  // final account rename.
  char count[] = "300";
  // posix_spawn takes non-const char pointers, so the arguments live in writable arrays.
  char program[] = LEDGER_WRITER_CHILD;
  char* arguments[] = {program, identifier, count, nullptr};
  pid_t child = 0;
  ASSERT_EQ(0, ::posix_spawn(&child, program, nullptr, nullptr, arguments, environ));
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  // A signal means the child did not return from main, so the signal number is reported.
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(0, WEXITSTATUS(status));

  // Points the store at the folder the child wrote to.
  setApplicationId(identifier);
  // Its destructor restores the fixture's own store and an empty id even when an assertion below
  // returns early.
  struct ForgetIdentifier {
    ~ForgetIdentifier() {
      DatabaseService::resetDatabaseForTesting();
      setApplicationId("");
    }
  } forget;
  // Drops the already-open handle so the next query opens the child's store.
  DatabaseService::resetDatabaseForTesting();
  EXPECT_EQ(300, countRows("SELECT COUNT(*) AS count FROM transactions"));
  // The account write issued last applied last, after every transaction write.
  const auto accounts = await(DatabaseService::getAccounts());
  ASSERT_EQ(1u, accounts.size());
  EXPECT_EQ("Renamed", accounts[0].name());
  // The rename landed with balance 0, after all the transaction writes.
  EXPECT_DOUBLE_EQ(0, accounts[0].balance());
}

}  // namespace
}  // namespace vandrelle::testkit
