/*
 * Tests the per-category totals that DatabaseService builds for spending and income between two
 * dates, returned as an object mapping category to amount. Rows are stored through the report
 * fixture's helpers or raw SQL. The results are compared against expected totals, against SQLite's
 * own SUM, and against amounts stored as text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/services/ledger/report_fixture.h"

namespace vandrelle::testkit {
namespace {

class CategoryTotalsTest : public ReportTest {
 protected:
  // Flattens the totals in the order the object holds them, so a test can check the order as well
  // as the values.
  static std::vector<std::pair<std::string, double>> entries(const CategoryTotals& totals) {
    std::vector<std::pair<std::string, double>> list;
    for (const auto& [category, total] : totals.items()) list.emplace_back(category, total.get<double>());
    return list;
  }
};

TEST_F(CategoryTotalsTest, SpendingAddsUpPerCategoryBetweenInclusiveBoundsLargestFirst) {
  storeAccount("a", "checking", 0);
  storeTransaction("food-1", "a", 30, false, localDate(2024, 3, 1), "Food");
  // Converted to EUR at 0.9, giving 18; midnight on the end date lies inside the range.
  storeTransaction("food-2", "a", 20, false, localDateTime(2024, 3, 31, 0, 0), "Food", "USD");  // 18 EUR
  storeTransaction("rent", "a", 900, false, localDate(2024, 3, 15), "Rent");
  storeTransaction("fun", "a", 48, false, localDate(2024, 3, 16), "Fun");
  // The end date bounds at its midnight, so ten o'clock on that day falls outside and these 500
  // are not counted.
  storeTransaction("late-hour", "a", 500, false, localDateTime(2024, 3, 31, 10, 0), "Food");
  storeTransaction("before", "a", 500, false, localDateTime(2024, 2, 29, 23, 59, 59), "Food");
  // Income never enters the spending totals.
  storeTransaction("salary", "a", 500, true, localDate(2024, 3, 2), "Salary");

  // Equal totals come by name.
  const auto totals = await(DatabaseService::getSpendingByCategory(localDate(2024, 3, 1), localDate(2024, 3, 31)));
  // Food is 30 + 18 = 48, tying with Fun; after Rent's larger 900, Food comes before Fun by name.
  const std::vector<std::pair<std::string, double>> expected = {{"Rent", 900}, {"Food", 48}, {"Fun", 48}};
  EXPECT_EQ(expected, entries(totals));
}

TEST_F(CategoryTotalsTest, AccountTypesAndTransfersCountAsEachTotalSays) {
  // Each account is named after its type and its transactions use the type as category, so the
  // category list shows which account types count.
  for (const auto* type : {"checking", "line_of_credit", "credit_card", "broker", "EQUITY"}) {
    storeAccount(type, type, 0);
    storeTransaction(std::string("spent-") + type, type, 10, false, localDate(2024, 4, 2), type);
    storeTransaction(std::string("earned-") + type, type, 5, true, localDate(2024, 4, 2), type);
  }
  // All three transfer spellings are left out of both spending and income.
  for (const auto* category : {"Transfers", "TRANSFERS", "transfers_income"}) {
    storeTransaction(std::string("out-") + category, "checking", 100, false, localDate(2024, 4, 3), category);
    storeTransaction(std::string("in-") + category, "checking", 100, true, localDate(2024, 4, 3), category);
  }
  // Income of an account that no longer exists still counts.
  await(DatabaseService::database().run([](SqlSession& session) {
    // The account id here has no account row.
    session.execute("INSERT INTO transactions (id, account_id, amount, date, description, category, is_income, "
                    "currency) VALUES ('orphan', 'gone', 3, '2024-04-04T00:00:00.000', 'x', 'Gift', 1, 'EUR')");
  }));

  const auto from = localDate(2024, 4, 1);
  const auto to = localDate(2024, 4, 30);
  std::vector<std::string> spent;
  for (const auto& [category, total] : entries(await(DatabaseService::getSpendingByCategory(from, to))))
    spent.push_back(category);
  std::sort(spent.begin(), spent.end());
  // Only checking, credit card and line of credit spending counts; the broker and EQUITY accounts
  // do not.
  EXPECT_EQ((std::vector<std::string>{"checking", "credit_card", "line_of_credit"}), spent);

  const auto income = await(DatabaseService::getIncomeByCategory(from, to));
  // Income counts every account type plus the orphan row: five type categories and Gift.
  EXPECT_EQ(6u, income.size());
  for (const auto* category : {"checking", "line_of_credit", "credit_card", "broker", "EQUITY"})
    EXPECT_DOUBLE_EQ(5, income.at(category).get<double>()) << category;
  EXPECT_DOUBLE_EQ(3, income.at("Gift").get<double>());
}

TEST_F(CategoryTotalsTest, TotalsEqualTheDatabaseSumToTheLastBit) {
  storeAccount("a", "checking", 0);
  // Amounts of very different sizes, stored newest first: added up in another
  // order than the store's, the totals would differ in their last digits.
  const double amounts[] = {1e15, 0.1, 3.3, 1e-3, 7e14, 0.7, 2.2, 5e-4};
  // Dates step back one day every two rows from 28 June, all inside the queried year, and every
  // third row goes to Rent.
  for (int i = 0; i < 48; ++i)
    storeTransaction("t-" + std::to_string(i), "a", amounts[i % 8] * (1 + i), false,
                     localDate(2024, 6, 28) - std::chrono::days(i / 2), i % 3 == 0 ? "Rent" : "Food");
  const auto sums = await(DatabaseService::database().run([](SqlSession& session) {
    return session.query("SELECT category, SUM(amount) AS total FROM transactions GROUP BY category");
  }));

  const auto totals = await(DatabaseService::getSpendingByCategory(localDate(2024, 1, 1), localDate(2024, 12, 31)));
  ASSERT_EQ(2u, totals.size());
  // Exact equality rather than a tolerance, since the totals must match SUM bit for bit.
  for (const auto& row : sums) EXPECT_EQ(row.real("total"), totals.at(row.text("category")).get<double>());
}

TEST_F(CategoryTotalsTest, TextAmountsCountAsTheDatabaseSumReadsThem) {
  storeAccount("a", "checking", 0);
  storeTransaction("plain", "a", 10, true, localDate(2024, 5, 2), "Gift");
  // Written by another program: a number as text counts, other text as 0.
  await(DatabaseService::database().run([](SqlSession& session) {
    // Both rows are income on account a in May, landing in Gift together with the plain 10.
    session.execute("INSERT INTO transactions (id, account_id, amount, date, description, category, is_income, "
                    "currency) VALUES ('as-text', 'a', '12.5', '2024-05-03T00:00:00.000', 'x', 'Gift', 1, 'EUR'), "
                    "('not-a-number', 'a', 'abc', '2024-05-04T00:00:00.000', 'x', 'Gift', 1, 'EUR')");
  }));

  const auto totals = await(DatabaseService::getIncomeByCategory(localDate(2024, 5, 1), localDate(2024, 5, 31)));
  // 10 + 12.5 + 0 for the text that is not a number.
  EXPECT_DOUBLE_EQ(22.5, totals.at("Gift").get<double>());
}

TEST_F(CategoryTotalsTest, NoTransactionsGiveAnEmptyMap) {
  const auto totals = await(DatabaseService::getIncomeByCategory(localDate(2024, 1, 1), localDate(2024, 12, 31)));
  // An empty result is still an object, not null or an array.
  EXPECT_TRUE(totals.is_object());
  EXPECT_TRUE(totals.empty());
}

}  // namespace
}  // namespace vandrelle::testkit
