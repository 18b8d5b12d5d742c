/*
 * Tests the ledger's transaction writes through DatabaseService and the LedgerTest fixture. Each
 * account balance is rebuilt from its transactions, each converted to the account's currency, and
 * a hand-set balance does not survive that rebuild. A failed write leaves no rows, no balance
 * change and no stream emission. A write that waits for exchange rates keeps every later ledger
 * operation behind it, while plain database jobs still run. Values that no read could parse are
 * refused before anything is stored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "tests/app/services/ledger/ledger_fixture.h"
#include "app/services/app_storage.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/services/preference_keys.h"
#include "app/services/ledger/balance_rule.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/transaction_writes.h"
#include "platform/clock/civil_days.h"

namespace vandrelle::testkit {
namespace {

class TransactionWritesTest : public LedgerTest {};

// The expected totals follow from the fixture's rates: 10 USD is worth 9 EUR, 10 EUR is worth 11
// USD, and 10 USD is worth 8 GBP. So case two is 120 - 20 + 9 = 109 and case three is -11 + 5 =
// -6.
TEST_F(TransactionWritesTest, BalanceIsTheConvertedSumOfAllTransactions) {
  struct Entry {
    double amount;
    bool isIncome;
    const char* currency;
  };
  struct Case {
    const char* label;
    const char* accountCurrency;
    std::vector<Entry> entries;
    double expected;
  };
  const Case cases[] = {
      {"expense in the account's currency", "EUR", {{120, true, "EUR"}, {20, false, "EUR"}}, 100},
      {"income in another currency", "EUR", {{120, true, "EUR"}, {20, false, "EUR"}, {10, true, "USD"}}, 100 + 9},
      {"expense in another currency", "USD", {{10, false, "EUR"}, {5, true, "USD"}}, -11 + 5},
      {"a third currency", "GBP", {{10, true, "USD"}, {1, false, "GBP"}}, 8 - 1},
  };
  // Each case gets a fresh account ("acc1", "acc2", ...), so no case's rows reach another case's
  // balance.
  int n = 0;
  for (const auto& c : cases) {
    const auto accountId = "acc" + std::to_string(++n);
    await(DatabaseService::insertAccount(account(accountId, c.accountCurrency)));
    for (const auto& e : c.entries) {
      // The suffix is the entry's index within its vector, found by pointer difference, which
      // gives ids such as "acc2-2" that are unique per account.
      const auto id = accountId + "-" + std::to_string(&e - c.entries.data());
      await(DatabaseService::insertTransaction(transaction(id, accountId, e.amount, e.isIncome, e.currency)));
    }
    // A tolerance is used because converted amounts are not exact in binary floating point.
    EXPECT_NEAR(c.expected, balanceOf(accountId), 1e-9) << c.label;
  }
}

// New rows go in as made, one at a time; one whose id is stored already
// fails the whole write instead of replacing that row unseen.
TEST_F(TransactionWritesTest, NewTransactionsWriteAllOrFailOnAStoredId) {
  await(DatabaseService::insertAccount(account("a")));
  await(DatabaseService::insertTransaction(transaction("kept", "a", 5, false)));
  // Runs writeNewTransactions inside a rated ledger job. The rows are captured by value, so the
  // index accessor reads the job's own copy for as long as the job runs.
  const auto writeNew = [&](std::vector<Transaction> rows) {
    return ledgerJobs().runRated([rows](SqlSession& session, const RateBook& rates) {
      writeNewTransactions(session, rows.size(), [&](std::size_t i) { return rows.at(i); }, rates);
    });
  };
  await(writeNew({transaction("n1", "a", 40, true), transaction("n2", "a", 10, false)}));
  // 40 income - 10 expense - 5 from "kept" = 25.
  EXPECT_DOUBLE_EQ(25, balanceOf("a"));

  // "n3" comes first in the batch, yet the clash on "kept" must roll it back too.
  EXPECT_ANY_THROW(await(writeNew({transaction("n3", "a", 100, true), transaction("kept", "a", 1, true)})));
  EXPECT_DOUBLE_EQ(25, balanceOf("a"));
  // The three rows are "kept", "n1" and "n2"; "n3" was not stored.
  EXPECT_EQ(3u, await(DatabaseService::getTransactions()).size());
}

// The one pass over the table gives every balance the plain rule gives, to
// the last bit: the same rows added in the same order, rows in another
// currency and rows stored with text for a number left to the same reads.
TEST_F(TransactionWritesTest, BalancesOfManyRowsAreThoseOfThePlainRuleToTheBit) {
  const std::vector<std::string> accounts = {"a", "b", "c"};
  await(DatabaseService::insertAccount(account("a")));
  await(DatabaseService::insertAccount(account("b")));
  await(DatabaseService::insertAccount(account("c", "USD")));
  // The fixed seed makes the 3000 rows the same on every run. Every fourth row is income, and
  // every 97th row is in USD, which matters most for "c", the USD account.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> amounts(0.01, 5000);
  std::vector<Transaction> rows;
  for (int i = 0; i < 3000; ++i)
    rows.push_back(transaction("r" + std::to_string(i), accounts[i % 3], amounts(random), i % 4 == 0,
                               i % 97 == 0 ? "USD" : "EUR"));
  await(DatabaseService::insertTransactions(rows));
  await(DatabaseService::database().run([](SqlSession& session) {
    // Stores a text value in the amount column, so both recalculations must read that row the same
    // way.
    session.execute("UPDATE transactions SET amount = '12.5' WHERE id = 'r4'");
  }));
  const auto balancesBy = [&](auto recalculate) {
    await(ledgerJobs().runRated([&](SqlSession& session, const RateBook& rates) {
      // Each recalculation starts from zero, so the second one cannot build on what the first one
      // wrote.
      session.execute("UPDATE accounts SET balance = 0");
      recalculate(session, accounts, rates);
    }));
    std::vector<double> balances;
    for (const auto& id : accounts) balances.push_back(balanceOf(id));
    return balances;
  };
  const auto plain = balancesBy(recalculateBalances);
  const auto onePass = balancesBy(recalculateBalancesOfManyRows);
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    // Keeps the comparison from passing only because both methods left a balance at 0.
    EXPECT_NE(0, plain[i]) << accounts[i];
    // Exact equality, not a tolerance: the one-pass method must add the same values in the same
    // order.
    EXPECT_EQ(plain[i], onePass[i]) << accounts[i];
  }
}

// The account is created with a hand-set balance of 500. The first transaction sets the balance to
// -30, not 470, and deleting that transaction gives 0, not 500.
TEST_F(TransactionWritesTest, FirstTransactionReplacesAHandSetBalance) {
  await(DatabaseService::insertAccount(account("a", "EUR", 500)));
  await(DatabaseService::insertTransaction(transaction("t1", "a", 30, false)));
  EXPECT_DOUBLE_EQ(-30, balanceOf("a"));

  await(DatabaseService::deleteTransaction("t1", "a"));
  EXPECT_DOUBLE_EQ(0, balanceOf("a"));
}

// Moving "t1" to "b" recomputes both accounts: "a" keeps only the 10 from "t2", and "b" gets 40
// EUR at the fixture's 1.1 USD per EUR, which is 44.
TEST_F(TransactionWritesTest, MovingATransactionRecomputesBothAccounts) {
  await(DatabaseService::insertAccount(account("a")));
  await(DatabaseService::insertAccount(account("b", "USD")));
  await(DatabaseService::insertTransactions({transaction("t1", "a", 40, true), transaction("t2", "a", 10, true)}));
  ASSERT_DOUBLE_EQ(50, balanceOf("a"));

  await(DatabaseService::updateTransaction(transaction("t1", "b", 40, true)));
  EXPECT_DOUBLE_EQ(10, balanceOf("a"));
  EXPECT_NEAR(44, balanceOf("b"), 1e-9);
}

// The unknown id stores no row, yet account "a" is still recomputed, so its hand-set 75 becomes 0.
TEST_F(TransactionWritesTest, UpdateOfAnUnknownIdOnlyRecomputesItsAccount) {
  await(DatabaseService::insertAccount(account("a", "EUR", 75)));
  await(DatabaseService::updateTransaction(transaction("ghost", "a", 40, true)));
  EXPECT_TRUE(transactionIds().empty());
  EXPECT_DOUBLE_EQ(0, balanceOf("a"));
}

// The call names "b", but "t1" is stored under "a". Both accounts are recomputed: "a" drops to 0
// after the delete, and the hand-set 12 on "b" also becomes 0.
TEST_F(TransactionWritesTest, DeleteRecomputesTheStoredRowsOwnAccountToo) {
  await(DatabaseService::insertAccount(account("a")));
  await(DatabaseService::insertAccount(account("b", "EUR", 12)));
  await(DatabaseService::insertTransaction(transaction("t1", "a", 40, true)));

  await(DatabaseService::deleteTransaction("t1", "b"));
  EXPECT_DOUBLE_EQ(0, balanceOf("a"));
  EXPECT_DOUBLE_EQ(0, balanceOf("b"));
}

// Unlike writeNewTransactions, insertTransactions replaces a row whose id is already stored.
// Account "a", which held the row before, is recomputed as well.
TEST_F(TransactionWritesTest, ReplacingARowOfAnotherAccountRecomputesTheFormerAccount) {
  await(DatabaseService::insertAccount(account("a")));
  await(DatabaseService::insertAccount(account("b")));
  await(DatabaseService::insertTransaction(transaction("t1", "a", 40, true)));

  await(DatabaseService::insertTransactions({transaction("t1", "b", 40, true)}));
  EXPECT_DOUBLE_EQ(0, balanceOf("a"));
  EXPECT_DOUBLE_EQ(40, balanceOf("b"));
}

TEST_F(TransactionWritesTest, FailedWritesLeaveNothingBehind) {
  await(DatabaseService::insertAccount(account("a", "EUR", 5)));
  await(DatabaseService::insertAccount(account("b", "USD")));
  await(DatabaseService::insertTransaction(transaction("kept", "a", 5, true)));
  StreamRecorder<std::vector<Transaction>> watched(DatabaseService::watchTransactions());
  // The first emission is the stream's initial list. Any later count above 1 would come from a
  // write.
  ASSERT_TRUE(watched.waitFor(1));

  EXPECT_EQ("No element", errorOf(DatabaseService::insertTransaction(transaction("t1", "nobody", 1, true))));
  // "t2" and "t3" name accounts that exist, yet the unknown account of "t4" fails the whole batch,
  // so neither row is stored.
  EXPECT_EQ("No element", errorOf(DatabaseService::insertTransactions({
                              transaction("t2", "a", 1, true),
                              transaction("t3", "b", 1, true, "EUR"),
                              transaction("t4", "nobody", 1, true),
                          })));
  EXPECT_EQ("No element", errorOf(DatabaseService::deleteTransaction("kept", "nobody")));
  EXPECT_EQ("No element", errorOf(DatabaseService::updateTransaction(transaction("kept", "nobody", 9, true))));

  EXPECT_EQ((std::vector<std::string>{"kept"}), transactionIds());
  EXPECT_DOUBLE_EQ(5, balanceOf("a"));
  // The hand-set 5 on "a" and the 0 on "b" both hold, because no failed write ever recomputed
  // them.
  EXPECT_DOUBLE_EQ(0, balanceOf("b"));
  settleStreams();
  // Only the initial emission is seen: none of the four failed writes emitted anything.
  EXPECT_EQ(1u, watched.values().size());
}

TEST_F(TransactionWritesTest, StreamsEmitOncePerCommittedWrite) {
  await(DatabaseService::insertAccount(account("a")));
  StreamRecorder<std::vector<Transaction>> transactions(DatabaseService::watchTransactions());
  StreamRecorder<std::vector<Account>> accounts(DatabaseService::watchAccounts());
  ASSERT_TRUE(transactions.waitFor(1));
  ASSERT_TRUE(accounts.waitFor(1));

  await(DatabaseService::insertTransaction(transaction("same", "a", 1, true)));
  settleStreams();
  EXPECT_EQ(2u, transactions.values().size());
  EXPECT_EQ(2u, accounts.values().size());

  // A write in another currency first fails for want of the rate and runs
  // again once it is fetched; only the attempt that commits is seen.
  await(DatabaseService::insertTransaction(transaction("usd", "a", 10, true, "USD")));
  settleStreams();
  EXPECT_EQ(3u, transactions.values().size());
  EXPECT_EQ(3u, accounts.values().size());
  // 1 EUR from "same" plus 10 USD converted at 0.9, which is 9 EUR.
  EXPECT_NEAR(1 + 9, accounts.last().front().balance(), 1e-9);

  await(DatabaseService::insertTransactions(
      {transaction("b1", "a", 1, true), transaction("b2", "a", 1, true), transaction("b3", "a", 1, true)}));
  settleStreams();
  EXPECT_EQ(4u, transactions.values().size());
  // One emission for the batch of three, and the list now holds "same", "usd", "b1", "b2" and
  // "b3".
  EXPECT_EQ(5u, transactions.last().size());
}

TEST_F(TransactionWritesTest, RatesAreFetchedWhileTheDatabaseStaysFree) {
  await(DatabaseService::insertAccount(account("a")));
  // From here the rate download does not complete until releaseRates is called.
  holdRates();

  auto write = DatabaseService::insertTransaction(transaction("usd", "a", 10, true, "USD"));
  // Issued after the write, this job of the database itself completes while
  // the rate download is still held: no database job waits for the network.
  // (Ledger operations issued after the write wait for it, in order.)
  auto read = DatabaseService::database().run([](SqlSession& session) {
    return session.queryOne("SELECT balance FROM accounts WHERE id = 'a'")->real("balance");
  });
  ASSERT_TRUE(pumpUntil([&] { return read.isReady(); }));
  EXPECT_FALSE(write.isReady());
  // The balance is still 0, since the USD insert has not committed.
  EXPECT_DOUBLE_EQ(0, read.wait());

  releaseRates();
  await(write);
  // 10 USD at the fixture's 0.9 EUR per USD.
  EXPECT_DOUBLE_EQ(9, balanceOf("a"));
}

TEST_F(TransactionWritesTest, AWriteWaitingForRatesIsNotOvertakenByALaterWrite) {
  await(DatabaseService::insertAccount(account("a")));
  holdRates();

  // Issued at once, without waiting: the delete must apply after the insert
  // even though the insert waits for a rate download and the delete does not.
  auto insert = DatabaseService::insertTransaction(transaction("usd", "a", 10, true, "USD"));
  // The delete needs no rates, but it is queued behind the insert, which is waiting for them.
  auto remove = DatabaseService::deleteTransaction("usd", "a");
  auto later = DatabaseService::insertTransaction(transaction("eur", "a", 5, true));
  // Gives a delete that jumped the queue time to finish, so the check below would catch it.
  pumpFor(std::chrono::milliseconds(200));
  EXPECT_FALSE(remove.isReady()) << "the delete overtook the insert";

  releaseRates();
  await(insert);
  await(remove);
  await(later);
  // Insert and then delete leave only "eur", with a balance of 5.
  EXPECT_EQ(std::vector<std::string>{"eur"}, transactionIds());
  EXPECT_DOUBLE_EQ(5, balanceOf("a"));
}

TEST_F(TransactionWritesTest, EveryOperationIssuedAfterAWaitingWriteAppliesAfterIt) {
  await(DatabaseService::insertAccount(account("a")));
  holdRates();

  // Issued at once, without waiting: a read, an account write typed by the
  // user and a series write, all behind a write that waits for a rate.
  auto insert = DatabaseService::insertTransaction(transaction("usd", "a", 10, true, "USD"));
  auto read = DatabaseService::getTransactions();
  // Issued after the USD insert, this typed balance of 500 is applied last. So the 500 stays, not
  // the 9 that the insert computed.
  auto typedBalance = DatabaseService::updateAccount(account("a", "EUR", 500));
  auto series = DatabaseService::insertRecurringTransaction(RecurringTransaction(
      {.id = "S", .accountId = "a", .amount = 1, .currency = "EUR", .frequency = "monthly",
       .nextDate = localDate(2024, 6, 1)}));
  auto accounts = DatabaseService::getAccounts();
  pumpFor(std::chrono::milliseconds(200));
  EXPECT_FALSE(read.isReady()) << "the read overtook the write";
  EXPECT_FALSE(typedBalance.isReady()) << "the account write overtook the transaction write";

  releaseRates();
  await(insert);
  // The read ran after the insert had committed, so it sees "usd".
  EXPECT_EQ(std::vector<std::string>{"usd"}, idsOf(await(read)));
  await(typedBalance);
  await(series);
  EXPECT_DOUBLE_EQ(500, await(accounts).front().balance());
  EXPECT_DOUBLE_EQ(500, balanceOf("a"));
  EXPECT_EQ(1u, await(DatabaseService::getRecurringTransactions()).size());
}

TEST_F(TransactionWritesTest, AWriteWhoseRatesAreFreshMakesNoRequestAndNoPreferenceWrite) {
  // AppStorage holds the stored timestamp of when the rates were fetched.
  await(AppStorage::init());
  await(DatabaseService::insertAccount(account("gbp", "GBP")));
  // Two source currencies: the write needs USD->GBP and EUR->GBP.
  await(DatabaseService::insertTransactions(
      {transaction("usd", "gbp", 10, true, "USD"), transaction("eur", "gbp", 10, true, "EUR")}));
  const auto storedAt = AppStorage::getString(preference_keys::kExchangeRatesTimestamp);
  ASSERT_TRUE(storedAt.has_value());
  // Clears the requests made by the first write, so only the second write's requests are counted.
  rates_.clearRequests();

  // Still within the hour in which the rates stay fresh.
  Clock::setNowForTesting(localDateTime(2024, 4, 15, 12, 30));
  // The account is in GBP, but the recomputation still needs the USD and EUR rates for the older
  // rows. This is why fresh rates must be reused here.
  await(DatabaseService::insertTransaction(transaction("more", "gbp", 1, false, "GBP")));
  EXPECT_TRUE(rates_.requests().empty()) << rates_.requests().size() << " rate requests";
  // The fresh rates are not fetched or stored again, so the timestamp is unchanged.
  EXPECT_EQ(storedAt, AppStorage::getString(preference_keys::kExchangeRatesTimestamp));
}

// The balance may convert one sum per currency, yet it must equal the sum of the rows converted
// one by one, to within rounding.
TEST_F(TransactionWritesTest, BalanceFromSumsPerCurrencyEqualsTheRowByRowSum) {
  await(DatabaseService::insertAccount(account("mixed", "EUR")));
  std::mt19937 random(7);
  std::uniform_real_distribution<double> amountOf(0.01, 5000);
  const char* currencies[] = {"EUR", "USD", "GBP"};
  std::vector<Transaction> rows;
  for (int i = 0; i < 500; ++i)
    rows.push_back(transaction("t" + std::to_string(i), "mixed", amountOf(random), random() % 3 == 0,
                               currencies[random() % 3]));
  await(DatabaseService::insertTransactions(rows));

  // The rule as written: every row converted on its own, then summed.
  double rowByRow = 0;
  for (const auto& row : await(DatabaseService::getTransactions())) {
    // Each row is converted on its own to the account's currency, EUR.
    const double value = ExchangeRateService::convertBlocking(row.currency(), "EUR", row.amount());
    rowByRow += row.isIncome() ? value : -value;
  }
  // The tolerance is relative to the size of the total, since summing per currency and then
  // converting rounds differently from converting each row.
  EXPECT_NEAR(rowByRow, balanceOf("mixed"), std::abs(rowByRow) * 1e-9);
}

// A labelled write that must fail, and the exact error text it must fail with.
struct RefusedWriteCase {
  const char* label;
  std::function<Task<void>()> write;
  const char* error;
};

TEST_F(TransactionWritesTest, ValuesThatNoReadCouldParseAreRefusedAndNothingIsStored) {
  await(DatabaseService::insertAccount(account("a")));
  await(DatabaseService::insertTransaction(transaction("kept", "a", 5, true)));
  auto withDate = [](int year) { return transaction("bad", "a", 1, true, "EUR", localDate(year, 6, 1)); };
  auto withMetadata = [](nlohmann::ordered_json metadata) {
    return Transaction({.id = "bad", .accountId = "a", .amount = 1, .date = localDate(2024, 6, 1),
                        .currency = "EUR", .metadata = std::move(metadata)});
  };
  const RefusedWriteCase cases[] = {
      {"year 10000", [&] { return DatabaseService::insertTransaction(withDate(10000)); },
       "Transaction.date: the year 10000 is outside 1 to 9999"},
      {"year 0", [&] { return DatabaseService::insertTransaction(withDate(0)); },
       "Transaction.date: the year 0 is outside 1 to 9999"},
      // 65,536 years after 2024, where std::chrono::year wraps back to 2024.
      {"year 67560",
       [&] {
         // Builds the date from a count of days, which keeps the year 67560 itself.
         const LocalDateTime farOut{std::chrono::days{daysFromCivil(67560, 6, 1)}};
         return DatabaseService::insertTransaction(transaction("bad", "a", 1, true, "EUR", farOut));
       },
       "Transaction.date: the year 67560 is outside 1 to 9999"},
      {"a list as metadata", [&] { return DatabaseService::insertTransaction(withMetadata({1, 2})); },
       "Transaction.metadata: a JSON array where a JSON object or null belongs"},
      {"a text as metadata", [&] { return DatabaseService::insertTransaction(withMetadata("note")); },
       "Transaction.metadata: a JSON string where a JSON object or null belongs"},
      {"one bad row of a batch",
       [&] { return DatabaseService::insertTransactions({transaction("good", "a", 1, true), withDate(10000)}); },
       "Transaction.date: the year 10000 is outside 1 to 9999"},
      {"an update", [&] { return DatabaseService::updateTransaction(withDate(10000).copyWith({})); },
       "Transaction.date: the year 10000 is outside 1 to 9999"},
      {"an account synced in year 10000",
       [&] {
         return DatabaseService::insertAccount(Account({.id = "late", .name = "Late", .type = "checking",
                                                        .lastSynced = localDate(10000, 1, 1)}));
       },
       "Account.lastSynced: the year 10000 is outside 1 to 9999"},
      {"a series due in year 0",
       [&] {
         return DatabaseService::insertRecurringTransaction(
             RecurringTransaction({.id = "S", .accountId = "a", .currency = "EUR", .nextDate = localDate(0, 1, 1)}));
       },
       "RecurringTransaction.nextDate: the year 0 is outside 1 to 9999"},
  };
  // errorOf gives the error message of the failed task; each case must fail with its own text.
  for (const auto& c : cases) EXPECT_EQ(c.error, errorOf(c.write())) << c.label;

  // Nothing was stored, and every read still works.
  EXPECT_EQ(std::vector<std::string>{"kept"}, idsOf(await(DatabaseService::getTransactions())));
  // The account "late" was not stored, so only "a" remains.
  EXPECT_EQ(1u, await(DatabaseService::getAccounts()).size());
  // The series "S" due in year 0 was not stored.
  EXPECT_TRUE(await(DatabaseService::getRecurringTransactions()).empty());
  EXPECT_DOUBLE_EQ(5, balanceOf("a"));
}

}  // namespace
}  // namespace vandrelle::testkit
