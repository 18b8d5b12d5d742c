/*
 * Tests getMonthlyReport, which gives twelve rows of month, income and expenses ending at the
 * fixed current month, April 2024. The fixture's helpers write the accounts and transactions, and
 * report() reads each JSON row into Figures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/services/ledger/report_fixture.h"

namespace vandrelle::testkit {
namespace {

class MonthlyReportTest : public ReportTest {
 protected:
  struct Figures {
    std::string month;
    double income;
    double expenses;
  };

  std::vector<Figures> report() {
    std::vector<Figures> figures;
    for (const auto& row : await(DatabaseService::getMonthlyReport()))
      figures.push_back({row.at("month").get<std::string>(), row.at("income").get<double>(),
                         row.at("expenses").get<double>()});
    return figures;
  }
};

// With now at 15 April 2024 the window runs from 2023-05 to 2024-04, and each row dumps its keys
// in the order month, income, expenses.
TEST_F(MonthlyReportTest, AnEmptyStoreGivesTwelveMonthsOfZerosEndingWithTheCurrentMonth) {
  const auto rows = await(DatabaseService::getMonthlyReport());
  ASSERT_EQ(12u, rows.size());
  EXPECT_EQ(R"({"month":"2023-05","income":0.0,"expenses":0.0})", rows.front().dump());
  EXPECT_EQ(R"({"month":"2024-04","income":0.0,"expenses":0.0})", rows.back().dump());
  for (std::size_t i = 1; i < rows.size(); ++i)
    EXPECT_LT(rows[i - 1].at("month").get<std::string>(), rows[i].at("month").get<std::string>());
}

// March income is 1000 EUR plus 100 USD at 0.9, giving 1090. Rent at 23:59:59 on 31 March stays in
// March. 1 May 2023 is the first counted day, 30 April 2023 falls before the window and June 2024
// after it.
TEST_F(MonthlyReportTest, SumsPerMonthInTheBaseCurrencyWithinTheTwelveMonths) {
  storeAccount("a", "checking", 0);
  storeTransaction("salary", "a", 1000, true, localDate(2024, 3, 1));
  storeTransaction("dollars", "a", 100, true, localDate(2024, 3, 20), "Salary", "USD");  // 90 EUR
  storeTransaction("rent", "a", 400, false, localDateTime(2024, 3, 31, 23, 59, 59));
  storeTransaction("first-day", "a", 7, false, localDate(2023, 5, 1));
  storeTransaction("too-early", "a", 5, false, localDateTime(2023, 4, 30, 23, 59, 59));
  storeTransaction("future", "a", 9, true, localDate(2024, 6, 1));

  const auto figures = report();
  ASSERT_EQ(12u, figures.size());
  EXPECT_EQ("2023-05", figures[0].month);
  EXPECT_DOUBLE_EQ(7, figures[0].expenses);
  EXPECT_EQ("2024-03", figures[10].month);
  EXPECT_DOUBLE_EQ(1090, figures[10].income);
  EXPECT_DOUBLE_EQ(400, figures[10].expenses);
  EXPECT_DOUBLE_EQ(0, figures[11].income);
}

// Each account's id is its type; only the checking and line_of_credit spends count, 10 each.
// Transfer categories in any case, or with a suffix, add no income.
TEST_F(MonthlyReportTest, TransfersAndInvestmentAndDebtAccountsAreLeftOut) {
  for (const auto* type : {"checking", "line_of_credit", "broker", "Investment", "credit_card", "loan", "equity"})
    storeAccount(type, type, 0);
  for (const auto* type : {"checking", "line_of_credit", "broker", "Investment", "credit_card", "loan", "equity"})
    storeTransaction(std::string("spent-") + type, type, 10, false, localDate(2024, 4, 2));
  for (const auto* category : {"Transfers", "TRANSFERS", "transfers_income"})
    storeTransaction(std::string("moved-") + category, "checking", 1000, true, localDate(2024, 4, 3), category);

  const auto april = report().back();
  EXPECT_DOUBLE_EQ(0, april.income);
  EXPECT_DOUBLE_EQ(20, april.expenses);  // checking and line of credit
}

// Raw SQL stores a date that no model check saw; the report throws instead of skipping the row.
TEST_F(MonthlyReportTest, ACountedDateThatSqliteCannotReadFailsTheReport) {
  storeAccount("a", "checking", 0);
  await(DatabaseService::database().run([](SqlSession& session) {
    session.execute("INSERT INTO transactions (id, account_id, amount, date, description, category, is_income, "
                    "currency) VALUES ('bad', 'a', 1, 'someday', 'x', 'Food', 1, 'EUR')");
  }));
  EXPECT_THROW(await(DatabaseService::getMonthlyReport()), std::runtime_error);
}

}  // namespace
}  // namespace vandrelle::testkit
