#include "app/providers/keyed_transaction_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/providers/providers.h"
#include "tests/app/services/ledger/ledger_fixture.h"

namespace vandrelle::testkit {
namespace {

class KeyedTransactionListTest : public LedgerTest {
 protected:
  KeyedTransactionListTest() {
    await(DatabaseService::insertAccount(account("a", "EUR", 0, "Alpha")));
    for (int day = 1; day <= 6; ++day)
      await(DatabaseService::insertTransaction(
          transaction("t" + std::to_string(day), "a", 10.0 * day, true, "EUR", localDate(2024, 4, day))));
  }

  // Keeps the store's worker busy until `release`, so nothing it reads comes meanwhile.
  Task<void> holdTheStore() {
    return DatabaseService::database().run([this](SqlSession&) {
      while (!released_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  }
  void release() { released_.store(true); }

  // Follows a list while the store is held: every question the list answers
  // before its newest rows come leaves its keys unasked; once the newest rows
  // came the keys are read and listed.
  template <class FirstMember, class KeysMember, class KeysFamily>
  void expectKeysAskedOnlyAfterTheNewestRows(FirstMember first, KeysMember keys, const KeysFamily& keysFamily) {
    ProviderContainer container;
    const Task<void> held = holdTheStore();
    KeyedTransactionList<FirstMember, KeysMember> list(
        container, first, keys, [] { return TransactionWindows::View{0, 6}; }, [](bool) {});
    EXPECT_TRUE(list.waiting());
    EXPECT_EQ(nullptr, list.error());
    EXPECT_EQ(0u, list.size());
    EXPECT_EQ(nullptr, list.at(0));
    EXPECT_FALSE(list.keyed());
    // A read of the whole list's keys queued now would run before the newest rows.
    EXPECT_EQ(0u, keysFamily.memberCount(container));

    release();
    await(held);
    ASSERT_TRUE(pumpUntil([&] { return list.keyed() && list.size() == 6 && list.at(5); }));
    EXPECT_EQ(1u, keysFamily.memberCount(container));
    EXPECT_EQ("t6", list.at(0)->id());
    EXPECT_EQ("t1", list.at(5)->id());
  }

  std::atomic<bool> released_{false};
};

TEST_F(KeyedTransactionListTest, AnAccountListAsksForItsKeysOnlyOnceItsNewestRowsCame) {
  expectKeysAskedOnlyAfterTheNewestRows(firstAccountTransactionsProvider("a"), accountTransactionKeysProvider("a"),
                                        accountTransactionKeysProvider);
}

TEST_F(KeyedTransactionListTest, AFilteredListAsksForItsKeysOnlyOnceItsNewestRowsCame) {
  const TransactionFilters filters({.accountId = "a"});
  expectKeysAskedOnlyAfterTheNewestRows(firstTransactionsProvider(filters), transactionKeysProvider(filters),
                                        transactionKeysProvider);
}

}  // namespace
}  // namespace vandrelle::testkit
