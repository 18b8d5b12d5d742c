/*
 * Tests TransactionWindows, which takes a snapshot of an account's transaction keys and reads
 * whole rows in windows around the index range in view. The fixture stores 800 transactions one
 * hour apart, going back from a fixed date. Newest first, index i therefore holds the row "t" + i,
 * which lets each test name the row it expects at an index. The callback given to the windows
 * counts two events: new keys taking effect (resized true) and a later window arriving (resized
 * false). Each test sets keys, then pumps the main loop until those counters move.
 */
#include "app/providers/transaction_windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/services/ledger/ledger_fixture.h"

namespace vandrelle::testkit {
namespace {

constexpr std::size_t kStored = 800;  // more rows than the windows held

class TransactionWindowsTest : public LedgerTest {
 protected:
  // The callback is the only signal the windows give, so the two counters are what the tests wait
  // on.
  TransactionWindowsTest()
      : windows_([this](bool resized) { (resized ? keysTookEffect_ : windowsCame_)++; }) {
    await(DatabaseService::insertAccount(account("a")));
    std::vector<Transaction> rows;
    for (std::size_t i = 0; i < kStored; ++i)
      rows.push_back(newest("t" + std::to_string(i), localDate(2024, 6, 1) - std::chrono::hours(i)));
    await(DatabaseService::insertTransactions(rows));
  }

  static Transaction newest(const std::string& id, LocalDateTime date) {
    // Uses the id as the description, so each row carries its own id in a readable field as well.
    return transaction(id, "a", 1, true, "EUR", date).copyWith({.description = id});
  }

  // Subscribes to the key stream for account "a" and waits for the first emission. The result is a
  // frozen shared snapshot that does not follow later inserts or deletes, and two tests depend on
  // that.
  std::shared_ptr<const TransactionWindows::Keys> keysNow() {
    StreamRecorder<TransactionKeys> keys(DatabaseService::watchTransactionKeys({.accountId = "a"}));
    EXPECT_TRUE(keys.waitFor(1));
    return std::make_shared<const TransactionWindows::Keys>(keys.last().keys);
  }

  std::string idAt(std::size_t index) {
    const Transaction* row = windows_.at(index);
    // Returns an empty string for a place whose window is not held, so tests can expect "" for
    // rows not yet read.
    return row ? row->id() : "";
  }

  int keysTookEffect_ = 0;
  int windowsCame_ = 0;
  TransactionWindows windows_;
};

TEST_F(TransactionWindowsTest, KeysTakeEffectOnceTheWindowsInViewAreRead) {
  // The range 190 to 210 runs from one window into the next, so both windows must be read before
  // the keys take effect.
  windows_.setKeys(keysNow(), {190, 210});
  EXPECT_FALSE(windows_.hasKeys()) << "nothing is shown before the rows in view are read";
  ASSERT_TRUE(pumpUntil([&] { return keysTookEffect_ == 1; }));
  EXPECT_EQ(kStored, windows_.size());
  // Indices 199 and 200 sit on either side of the point where one window ends and the next begins.
  for (std::size_t index : {190u, 199u, 200u, 210u}) EXPECT_EQ("t" + std::to_string(index), idAt(index)) << index;
  EXPECT_EQ(200u, windows_.heldRows()) << "the two windows in view";

  // Asking for row 5 gives null at first but requests its window. The window then arrives through
  // the callback with resized false.
  EXPECT_EQ("", idAt(5)) << "a row outside them is read when asked for";
  ASSERT_TRUE(pumpUntil([&] { return windowsCame_ > 0 && idAt(5) == "t5"; }));
}

TEST_F(TransactionWindowsTest, NewerKeysGivenWhileOthersAreReadReplaceThem) {
  const auto older = keysNow();
  await(DatabaseService::insertTransaction(newest("latest", localDate(2024, 7, 1))));
  const auto newer = keysNow();
  // Both sets of keys are given before the main loop runs, so the older request is still pending
  // when the newer one replaces it.
  windows_.setKeys(older, {0, 10});
  windows_.setKeys(newer, {0, 10});
  ASSERT_TRUE(pumpUntil([&] { return keysTookEffect_ > 0; }));
  // The extra pumping gives the older keys time to take effect late. The count of one shows that
  // they never do.
  testkit::pumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(1, keysTookEffect_);
  // 801 rows and "latest" at index 0 show that the newer snapshot, taken after the insert, is the
  // one in force.
  EXPECT_EQ(kStored + 1, windows_.size());
  EXPECT_EQ("latest", idAt(0));
  EXPECT_EQ("t0", idAt(1));
}

TEST_F(TransactionWindowsTest, WalkingTheWholeListHoldsAFewWindowsOnly) {
  windows_.setKeys(keysNow(), {0, 10});
  ASSERT_TRUE(pumpUntil([&] { return keysTookEffect_ == 1; }));
  std::size_t mostHeld = 0;
  for (std::size_t index = 0; index < kStored; ++index) {
    // Each at() on an index outside the held windows asks for its window, so this loop walks the
    // list window by window. After each step it records the highest number of rows held.
    ASSERT_TRUE(pumpUntil([&] { return idAt(index) == "t" + std::to_string(index); })) << index;
    mostHeld = std::max(mostHeld, windows_.heldRows());
  }
  // The upper bound is the cap on kept windows, so older windows must be dropped as the walk moves
  // on.
  EXPECT_LE(mostHeld, TransactionWindows::kKeptWindows * TransactionWindows::kWindowRows);
  EXPECT_GE(mostHeld, 2 * TransactionWindows::kWindowRows) << "the next window is read ahead";
}

TEST_F(TransactionWindowsTest, ARowDeletedBeforeItsKeysLeaveIsAnEmptyPlace) {
  const auto keys = keysNow();
  // The keys were taken before the delete, so they still list t3 while its row is gone.
  await(DatabaseService::deleteTransaction("t3", "a"));
  windows_.setKeys(keys, {0, 10});
  ASSERT_TRUE(pumpUntil([&] { return keysTookEffect_ == 1; }));
  EXPECT_EQ("t2", idAt(2));
  // The missing row leaves a null place and later rows keep their indices instead of shifting up.
  EXPECT_EQ(nullptr, windows_.at(3));
  EXPECT_EQ("t4", idAt(4));
}

}  // namespace
}  // namespace vandrelle::testkit
