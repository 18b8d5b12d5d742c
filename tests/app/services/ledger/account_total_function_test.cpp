/*
 * Compares the SQL aggregate account_total with plain SQL that computes the same figures. The
 * figures are the signed sum in the own currency, the count of rows in other currencies, the count
 * of odd rows whose amount or direction is not a number, and the row count, plus each foreign
 * currency's sum in order of first appearance. The aggregate returns one text, which
 * readAccountTotals parses, and the sums must match exactly. The tests cover random rows, odd
 * value types, exact currency matching, and the rules the text must follow.
 */
#include "app/services/ledger/account_total_function.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/sql/sql_connection.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

// The three figures as plain SQL gives them, for rows of any kind.
constexpr const char* kPlainTotals =
    "SELECT TOTAL(CASE WHEN currency = ?2 THEN (CASE WHEN is_income THEN amount ELSE -amount END) END) AS own, "
    "TOTAL(currency != ?2) AS foreign_rows, "
    "TOTAL(typeof(amount) NOT IN ('real', 'integer') OR typeof(is_income) != 'integer') AS odd, "
    "count(*) AS rows FROM t WHERE account_id = ?1";
// ?1 is the account and ?2 the own currency, as in kPlainTotals.
constexpr const char* kTotals =
    "SELECT account_total(amount, is_income, currency, ?2) AS totals FROM t WHERE account_id = ?1";

class AccountTotalFunctionTest : public ::testing::Test {
 protected:
  AccountTotals totalsOf(const std::string& account, const std::string& own = "EUR") {
    return testkit::pumpWait(connection_.run([account, own](SqlSession& session) {
      // An aggregate always yields one row, even for an account with no rows.
      return readAccountTotals(session.queryOne(kTotals, {account, own})->text("totals"));
    }));
  }
  AccountTotals plainTotalsOf(const std::string& account, const std::string& own = "EUR") {
    return testkit::pumpWait(connection_.run([account, own](SqlSession& session) {
      const auto row = session.queryOne(kPlainTotals, {account, own});
      // TOTAL gives a real even when counting, and 0.0 rather than NULL when no rows match, so the
      // counts are cast back to integers.
      return AccountTotals{row->real("own"), static_cast<std::int64_t>(row->real("foreign_rows")),
                           static_cast<std::int64_t>(row->real("odd")), row->integer("rows")};
    }));
  }
  // Each other currency's sum added up in rowid order, one row after the
  // other, in order of first appearance.
  std::vector<ForeignSum> foreignSumsInRowidOrder(const std::string& account, const std::string& own = "EUR") {
    return testkit::pumpWait(connection_.run([account, own](SqlSession& session) {
      std::vector<ForeignSum> sums;
      session.forEach("SELECT amount, is_income, currency FROM t WHERE account_id = ? ORDER BY rowid", {account},
                      [&](const SqlRow& row) {
                        const auto currency = row.text("currency");
                        if (currency == own) return;
                        auto found = std::find_if(sums.begin(), sums.end(),
                                                  [&](const ForeignSum& sum) { return sum.currency == currency; });
                        // A new currency goes at the end, which keeps the order of first
                        // appearance.
                        if (found == sums.end()) found = sums.insert(sums.end(), ForeignSum{currency, 0});
                        found->sum += row.integer("is_income") != 0 ? row.real("amount") : -row.real("amount");
                      });
      return sums;
    }));
  }
  static void expectSameSums(const std::vector<ForeignSum>& expected, const std::vector<ForeignSum>& actual,
                             const std::string& label) {
    ASSERT_EQ(expected.size(), actual.size()) << label;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(expected[i].currency, actual[i].currency) << label;
      // Exact equality on doubles: the aggregate must add in the same rowid order.
      EXPECT_EQ(expected[i].sum, actual[i].sum) << label << ", " << expected[i].currency;
    }
  }
  void insert(const std::string& account, SqlValue amount, SqlValue isIncome, const std::string& currency) {
    testkit::pumpWait(connection_.run([=](SqlSession& session) {
      session.execute("INSERT INTO t (account_id, amount, is_income, currency) VALUES (?, ?, ?, ?)",
                      {account, amount, isIncome, currency});
    }));
  }

  testkit::TempDirectory folder_;
  // The database file lives in the temporary folder. The second callable creates the table and its
  // account index and registers account_total on the session.
  SqlConnection connection_{{[this] { return folder_.path() / "totals.db"; }, [](SqlSession& session) {
                               session.execute(
                                   "CREATE TABLE t (account_id TEXT NOT NULL, amount REAL NOT NULL, "
                                   "is_income INTEGER NOT NULL, currency TEXT NOT NULL)");
                               session.execute("CREATE INDEX t_account ON t (account_id)");
                               registerAccountTotalFunction(session);
                             }}};
};

TEST_F(AccountTotalFunctionTest, GivesTheFiguresOfPlainSqlToTheLastBit) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> amounts(0.01, 5000);
  testkit::pumpWait(connection_.run([&](SqlSession& session) {
    session.transaction([&] {
      for (int i = 0; i < 3000; ++i) {
        // kind runs from 0 to 9. Kind 0 stores the integer 12 in place of a real, and kinds 0 to 2
        // are income. Every third row goes to mixed, where kind 9 is USD, kind 8 is "Pound
        // sterling" and the rest are EUR.
        const int kind = static_cast<int>(random() % 10);
        session.execute("INSERT INTO t (account_id, amount, is_income, currency) VALUES (?, ?, ?, ?)",
                        {i % 3 == 0 ? "mixed" : "own", kind == 0 ? SqlValue(std::int64_t{12}) : amounts(random),
                         std::int64_t{kind < 3 ? 1 : 0},
                         i % 3 != 0 ? "EUR" : kind == 9 ? "USD" : kind == 8 ? "Pound sterling" : "EUR"});
      }
    });
  }));
  // "none" has no rows, so every figure must be zero.
  for (const char* account : {"own", "mixed", "none"}) {
    const auto totals = totalsOf(account);
    const auto plain = plainTotalsOf(account);
    EXPECT_EQ(plain.own, totals.own) << account;
    EXPECT_EQ(plain.foreignRows, totals.foreignRows) << account;
    // Every amount here is a number, so no row is odd.
    EXPECT_EQ(0, totals.oddRows) << account;
    EXPECT_EQ(plain.rows, totals.rows) << account;
    expectSameSums(foreignSumsInRowidOrder(account), totals.foreignSums, account);
  }
  // mixed sees USD and "Pound sterling".
  EXPECT_EQ(2u, totalsOf("mixed").foreignSums.size());
}

TEST_F(AccountTotalFunctionTest, CountsRowsWhoseAmountOrDirectionIsNoNumberAsOdd) {
  insert("a", 10.0, std::int64_t{1}, "EUR");
  // "ten" cannot become a REAL, so it stays text and the row is odd.
  insert("a", "ten", std::int64_t{1}, "EUR");
  // "yes" cannot become an INTEGER either, so this row is odd too.
  insert("a", 5.0, "yes", "EUR");
  insert("a", 2.5, std::int64_t{0}, "GBP");
  insert("a", 1.5, 1.0, "EUR");  // stored as the integer 1 by the column's affinity
  const auto totals = totalsOf("a");
  const auto plain = plainTotalsOf("a");
  EXPECT_EQ(plain.oddRows, totals.oddRows);
  // Only the "ten" and "yes" rows are odd; 1.0 became the integer 1.
  EXPECT_EQ(2, totals.oddRows);
  EXPECT_EQ(1, totals.foreignRows);
  EXPECT_EQ(5, totals.rows);
  // 10 + 1.5 = 11.5: odd rows are left out of the own sum, and the GBP row is foreign.
  EXPECT_EQ(11.5, totals.own);
}

// The own currency is kept from the first row when it is short; a longer
// one is compared row by row. Either way only the whole text matches.
TEST_F(AccountTotalFunctionTest, OnlyRowsInExactlyTheOwnCurrencyCountAsOwn) {
  const std::string longName = "Euro of the long-named test ledger";
  // Eight currencies with two rows each make 16 rows, and the near misses differ only by case,
  // length or a suffix.
  const std::string currencies[] = {"EUR", "EURO", "EU", "eur", "", longName, longName + "s", longName.substr(0, 16)};
  for (const auto& currency : currencies) {
    // 1.25 plus the name's length gives each currency a distinct sum.
    insert("a", 1.25 + static_cast<double>(currency.size()), std::int64_t{1}, currency);
    insert("a", 0.5, std::int64_t{0}, currency);
  }
  for (const auto& own : {std::string("EUR"), std::string(""), longName, longName.substr(0, 16)}) {
    const auto totals = totalsOf("a", own);
    const auto plain = plainTotalsOf("a", own);
    EXPECT_EQ(plain.own, totals.own) << own;
    EXPECT_EQ(plain.foreignRows, totals.foreignRows) << own;
    // Each own value equals exactly one of the eight texts, leaving 7 × 2 = 14 foreign rows.
    EXPECT_EQ(14, totals.foreignRows) << own;
    expectSameSums(foreignSumsInRowidOrder("a", own), totals.foreignSums, own);
  }
}

TEST(AccountTotals, ReadOnlyTheFunctionsOwnText) {
  // The text holds own sum, foreign rows, odd rows and rows, separated by single spaces.
  const auto totals = readAccountTotals("-1234.5678901234567 3 0 12");
  EXPECT_EQ(-1234.5678901234567, totals.own);
  EXPECT_EQ(3, totals.foreignRows);
  EXPECT_EQ(0, totals.oddRows);
  EXPECT_EQ(12, totals.rows);
  EXPECT_TRUE(totals.foreignSums.empty());
  // Each foreign sum follows as its sum, the currency name's length and the name, so "14 Pound
  // sterling" can carry a space.
  const auto withForeign = readAccountTotals("10.5 3 0 7 -2.25 3 USD 4 14 Pound sterling");
  ASSERT_EQ(2u, withForeign.foreignSums.size());
  EXPECT_EQ("USD", withForeign.foreignSums[0].currency);
  EXPECT_EQ(-2.25, withForeign.foreignSums[0].sum);
  EXPECT_EQ("Pound sterling", withForeign.foreignSums[1].currency);
  EXPECT_EQ(4, withForeign.foreignSums[1].sum);
  // Refused in turn: too few or too many fields, a non-number, a double space, a trailing space, a
  // length that does not match the name, a missing name, more foreign sums than foreign rows, and
  // a length that is not a number.
  for (const char* text : {"", "1 2 3", "1 2 3 4 5", "x 2 3 4", "1  2 3 4", "1 2 3 4 ", "1 2 0 4 5 4 USD",
                           "1 2 0 4 5 3 USD ", "1 2 0 4 5 3", "1 1 0 4 5 3 USD 6 3 GBP", "1 2 0 4 5 x USD"})
    EXPECT_THROW(readAccountTotals(text), std::runtime_error) << text;
}

}  // namespace
}  // namespace vandrelle
