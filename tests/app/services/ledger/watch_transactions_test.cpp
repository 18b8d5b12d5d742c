/*
 * Tests filtered reads of transactions against a fixture of two accounts and five EUR expenses,
 * whose dates order them newest first as fee, the "rt-" row, coffee, rent, juice. One table of
 * TransactionQuery cases is checked two ways: through watchTransactions, and through
 * watchTransactionKeys with the keys resolved by getTransactionsByKeys. Both must give the same
 * rows in the same order. A derived fixture adds larger accounts to check that a limited account
 * query returns the start of the account's full list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "tests/app/services/ledger/ledger_fixture.h"

namespace vandrelle::testkit {
namespace {

class WatchTransactionsTest : public LedgerTest {
 protected:
  WatchTransactionsTest() {
    await(DatabaseService::insertAccount(account("a")));
    await(DatabaseService::insertAccount(account("b")));
    await(DatabaseService::insertTransactions({
        entry("coffee", "a", 100.0, localDateTime(2024, 1, 31, 10, 0), "Coffee at O'Brien's", "Groceries"),
        entry("rent", "a", 50.0, localDate(2024, 1, 31), "Rent", "Housing"),
        entry("rt-s1-2024-02-15T00:00:00.000", "b", 99.99, localDate(2024, 2, 15), "Salary", "Income"),
        entry("juice", "b", 100.01, localDate(2024, 1, 1), "100% juice", "Groceries"),
        entry("fee", "a", 20.0, localDate(2024, 3, 1), "Axb fee", "Others"),
    }));
  }

  // Builds an EUR expense and then sets its category and description through copyWith.
  static Transaction entry(const std::string& id, const std::string& accountId, double amount, LocalDateTime date,
                           const std::string& description, const std::string& category) {
    return transaction(id, accountId, amount, false, "EUR", date)
        .copyWith({.category = category, .description = description});
  }
};

struct FilterCase {
  const char* label;
  TransactionQuery query;
  std::vector<std::string> expected;  // newest first
};

// Builds the shared filter table; each expected list is in newest-first order.
std::vector<FilterCase> filterCases() {
  const std::string recurring = "rt-s1-2024-02-15T00:00:00.000";
  // Dates decide this order: March 1, February 15, January 31 at 10:00, January 31 at midnight,
  // January 1.
  const std::vector<std::string> all = {"fee", recurring, "coffee", "rent", "juice"};
  // The amounts are coffee 100, juice 100.01, the "rt-" row 99.99, rent 50 and fee 20. So a
  // minimum of 100 keeps coffee and juice, and a maximum of 100 drops coffee. "rent" stands at
  // midnight on January 31, so "to" keeps it while leaving out coffee at 10:00. "a_b" matches "Axb
  // fee" through the one-character wildcard. The leading space in " rent" matches nothing, because
  // "Rent" has no space before it. Account "a" with a minimum of 20 and a limit of 2 keeps fee and
  // coffee of its fee, coffee, rent.
  return {
      {"no filter", {}, all},
      {"account", {.accountId = "a"}, {"fee", "coffee", "rent"}},
      {"empty category list", {.categories = std::vector<std::string>{}}, all},
      {"categories", {.categories = std::vector<std::string>{"Groceries", "Housing"}}, {"coffee", "rent", "juice"}},
      {"from is inclusive", {.from = localDate(2024, 1, 31)}, {"fee", recurring, "coffee", "rent"}},
      {"to at midnight leaves out later hours", {.to = localDate(2024, 1, 31)}, {"rent", "juice"}},
      {"minimum amount is inclusive", {.minAmount = 100.0}, {"coffee", "juice"}},
      {"maximum amount is exclusive", {.maxAmount = 100.0}, {"fee", recurring, "rent"}},
      {"recurring only", {.isRecurring = true}, {recurring}},
      {"recurring false does not filter", {.isRecurring = false}, all},
      {"search ignores case and keeps quotes", {.searchQuery = "o'BRIEN"}, {"coffee"}},
      {"search underscore matches one character", {.searchQuery = "a_b"}, {"fee"}},
      {"search percent matches any run", {.searchQuery = "co%s"}, {"coffee"}},
      {"search percent typed literally", {.searchQuery = "100%"}, {"juice"}},
      {"search is not trimmed", {.searchQuery = " rent"}, {}},
      {"empty search does not filter", {.searchQuery = ""}, all},
      {"limit keeps the newest", {.limit = 2}, {"fee", recurring}},
      {"conditions combine", {.accountId = "a", .minAmount = 20.0, .limit = 2}, {"fee", "coffee"}},
  };
}

TEST_F(WatchTransactionsTest, EachFilterKeepsWhatItSays) {
  for (const auto& c : filterCases()) {
    // A new watcher per case; its first emission holds the filtered list.
    StreamRecorder<std::vector<Transaction>> watched(DatabaseService::watchTransactions(c.query));
    ASSERT_TRUE(watched.waitFor(1)) << c.label;
    EXPECT_EQ(c.expected, idsOf(watched.last())) << c.label;
  }
}

// The keys of a list, read back, are the list: same rows, same order.
TEST_F(WatchTransactionsTest, KeysReadBackAreTheListInItsOrder) {
  for (const auto& c : filterCases()) {
    StreamRecorder<TransactionKeys> keys(DatabaseService::watchTransactionKeys(c.query));
    ASSERT_TRUE(keys.waitFor(1)) << c.label;
    std::vector<std::string> ids;
    const auto& listed = keys.last();
    // One month per key, given in the same order as the keys.
    ASSERT_EQ(listed.keys.size(), listed.months.size()) << c.label;
    const auto rows = await(DatabaseService::getTransactionsByKeys(listed.keys));
    for (std::size_t index = 0; index < rows.size(); ++index) {
      ASSERT_TRUE(rows[index].has_value()) << c.label;
      ids.push_back(rows[index]->id());
      // The month is checked as year * 12 + month - 1. For example, January 2024 gives 2024 * 12 +
      // 0 = 24288.
      const auto day = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(rows[index]->date()));
      EXPECT_EQ(static_cast<int>(day.year()) * 12 + static_cast<int>(static_cast<unsigned>(day.month())) - 1,
                listed.months[index])
          << c.label << ", the month of " << ids.back();
    }
    EXPECT_EQ(c.expected, ids) << c.label;
  }
}

TEST_F(WatchTransactionsTest, KeysComeAgainAfterAnEditThatMovesNoRowAndAGoneKeyReadsEmpty) {
  StreamRecorder<TransactionKeys> keys(DatabaseService::watchTransactionKeys({.accountId = "a"}));
  ASSERT_TRUE(keys.waitFor(1));
  const auto before = keys.last().keys;
  // Account "a" lists fee, coffee, rent, so rows[1] is "coffee".
  const auto rows = await(DatabaseService::getTransactionsByKeys(before));
  ASSERT_TRUE(rows[1].has_value());
  await(DatabaseService::updateTransaction(rows[1]->copyWith({.description = "Flat white"})));
  // Only the description changes, yet the key stream emits again with the same keys.
  ASSERT_TRUE(keys.waitFor(2)) << "an edit that keeps the order is a change all the same";
  EXPECT_EQ(before, keys.last().keys);
  EXPECT_EQ("Flat white", await(DatabaseService::getTransactionsByKeys({before[1]}))[0]->description());

  await(DatabaseService::deleteTransaction("rent", "a"));
  // The old keys still resolve after the delete. The place of "rent", the third, comes back empty.
  const auto afterDelete = await(DatabaseService::getTransactionsByKeys(before));
  ASSERT_EQ(3u, afterDelete.size());
  EXPECT_EQ("fee", afterDelete[0]->id());
  EXPECT_FALSE(afterDelete[2].has_value()) << "the deleted row's place is empty";
}

// The database folds only ASCII letters; the query is lower-cased in full, so
// an upper-case accented query still finds the lower-case description.
TEST_F(WatchTransactionsTest, SearchLowerCasesTheWholeQuery) {
  // The accented description is in lower case; the query below is in upper case.
  await(DatabaseService::insertTransaction(entry("bistro", "b", 5, localDate(2024, 4, 2), "Bistro café", "Others")));
  StreamRecorder<std::vector<Transaction>> watched(DatabaseService::watchTransactions({.searchQuery = "CAFÉ"}));
  ASSERT_TRUE(watched.waitFor(1));
  EXPECT_EQ(std::vector<std::string>{"bistro"}, idsOf(watched.last()));
}

// An account's newest rows are read either by walking the dates (an account
// holding a good share of the store) or by sorting the account's own rows;
// both give the first rows of the account's whole list, rows of one date in
// the same order too.
class AccountFirstRowsTest : public WatchTransactionsTest {
 protected:
  AccountFirstRowsTest() {
    // "big" gets 60 rows, "small" gets one, and "none" stays empty.
    for (const char* id : {"big", "small", "none"}) await(DatabaseService::insertAccount(account(id)));
    std::vector<Transaction> rows;
    // With i / 3, rows 0-2 share January 1, rows 3-5 share January 2, and so on up to January 20.
    // This tests the order of rows that share a date.
    for (int i = 0; i < 60; ++i)  // three a day, so that dates repeat
      rows.push_back(entry("big-" + std::to_string(i), "big", 1.0 + i,
                           localDate(2024, 1, 1) + std::chrono::days(i / 3), "Big", "Others"));
    rows.push_back(entry("small-0", "small", 1, localDate(2023, 5, 5), "Small", "Others"));
    await(DatabaseService::insertTransactions(rows));
  }

  // Keeps the first count ids; a count above the size keeps them all.
  static std::vector<std::string> firstOf(std::vector<std::string> ids, int count) {
    ids.resize(std::min<std::size_t>(ids.size(), static_cast<std::size_t>(count)));
    return ids;
  }
};

TEST_F(AccountFirstRowsTest, AreTheFirstRowsOfTheWholeList) {
  struct Case {
    const char* label;
    const char* accountId;
    int limit;
  };
  // The limits straddle each account's row count: 0 rows for "none", 1 for "small", 3 for "a" and
  // 60 for "big". This covers fewer, exactly as many as, and more than the rows held.
  const Case cases[] = {
      {"an account without rows", "none", 10},
      {"fewer rows than asked, sorted", "small", 10},
      {"all the rows asked, walked", "a", 3},
      {"fewer than the rows held, walked", "a", 2},
      {"one row", "big", 1},
      {"one short of the rows held", "big", 59},
      {"exactly the rows held", "big", 60},
      {"one more than the rows held", "big", 61},
  };
  for (const auto& c : cases) {
    StreamRecorder<std::vector<Transaction>> whole(DatabaseService::watchTransactions({.accountId = c.accountId}));
    StreamRecorder<std::vector<Transaction>> first(
        DatabaseService::watchTransactions({.accountId = c.accountId, .limit = c.limit}));
    ASSERT_TRUE(whole.waitFor(1) && first.waitFor(1)) << c.label;
    // The limited list must equal the first rows of the unlimited list, in order.
    EXPECT_EQ(firstOf(idsOf(whole.last()), c.limit), idsOf(first.last())) << c.label;
  }
}

TEST_F(AccountFirstRowsTest, FollowAWriteAsTheWholeListDoes) {
  StreamRecorder<std::vector<Transaction>> whole(DatabaseService::watchTransactions({.accountId = "big"}));
  StreamRecorder<std::vector<Transaction>> first(DatabaseService::watchTransactions({.accountId = "big", .limit = 10}));
  ASSERT_TRUE(whole.waitFor(1) && first.waitFor(1));
  // June 1 is later than all 60 "big" rows, so the new row must lead both lists.
  await(DatabaseService::insertTransaction(entry("newest", "big", 3, localDate(2024, 6, 1), "New", "Others")));
  ASSERT_TRUE(whole.waitFor(2) && first.waitFor(2));
  EXPECT_EQ("newest", idsOf(first.last()).front());
  EXPECT_EQ(firstOf(idsOf(whole.last()), 10), idsOf(first.last()));
}

TEST_F(WatchTransactionsTest, EmitsAgainAfterEachCommittedWrite) {
  StreamRecorder<std::vector<Transaction>> watched(DatabaseService::watchTransactions({.accountId = "b"}));
  ASSERT_TRUE(watched.waitFor(1));
  // April 2 is later than the other rows of "b", so the new row comes first in the list.
  await(DatabaseService::insertTransaction(entry("new", "b", 1, localDate(2024, 4, 2), "New", "Others")));
  ASSERT_TRUE(watched.waitFor(2));
  EXPECT_EQ("new", idsOf(watched.last()).front());
}

}  // namespace
}  // namespace vandrelle::testkit
