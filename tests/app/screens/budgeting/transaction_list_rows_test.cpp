/*
 * Tests how `transactionListRows` turns a list into display rows. Each row is either a month
 * header or the index of an entry in the input. For transactions, the days are put newest first,
 * and entries of the same day keep their given order. For month keys, the rows stay in their given
 * order and a header goes before each run of equal months.
 */
#include "app/screens/budgeting/transaction_list_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// Only the id and date vary. Every other field is fixed, so grouping can depend only on the date.
Transaction dated(const std::string& id, const char* date) {
  return Transaction({.id = id, .accountId = "a", .amount = 1, .date = *parseIsoDateTime(date),
                      .description = id, .category = "Groceries", .currency = "EUR"});
}

// The rows as text: a header as its month key, a transaction as its id.
std::vector<std::string> shown(const std::vector<Transaction>& transactions) {
  std::vector<std::string> texts;
  for (const auto& row : transactionListRows(transactions))
    texts.push_back(row.header ? row.header->key() : transactions[row.transaction].id());
  return texts;
}

TEST(TransactionListRows, GroupsByDayNewestFirstUnderMonthHeaders) {
  const struct {
    const char* label;
    std::vector<Transaction> transactions;
    std::vector<std::string> rows;
  } cases[] = {
      {"nothing", {}, {}},
      {"a header at each change of month",
       {dated("a", "2026-03-31T23:59:59"), dated("b", "2026-03-02T10:00"), dated("c", "2026-02-28T08:00")},
       {"2026-03", "a", "b", "2026-02", "c"}},
      {"the same month of another year is another header",
       {dated("a", "2026-02-10T12:00"), dated("b", "2025-02-10T12:00")}, {"2026-02", "a", "2025-02", "b"}},
      {"a day keeps the order given, whatever the hours",
       {dated("a", "2026-03-02T09:00"), dated("b", "2026-03-02T18:00"), dated("c", "2026-03-02T00:00")},
       {"2026-03", "a", "b", "c"}},
      {"days given out of order are put newest first",
       {dated("a", "2026-03-01T12:00"), dated("b", "2026-03-05T09:00"), dated("c", "2026-01-20T09:00"),
        dated("d", "2026-03-05T08:00")},
       {"2026-03", "b", "d", "a", "2026-01", "c"}},
  };
  // In the last case, 5 March comes first with b (09:00) before d (08:00), so sorting is by day
  // only and the hour never reorders a day.
  for (const auto& c : cases) EXPECT_EQ(c.rows, shown(c.transactions)) << c.label;
}

// A list held as keys gives the month of each row, the rows in their order.
TEST(TransactionListRows, KeyedRowsTakeAHeaderAtEachChangeOfMonth) {
  // A month key counts months from year zero: March 2026 is 2026*12 + 3 - 1 = 24314. Its header
  // key reads "2026-03".
  const auto month = [](int year, int number) { return year * 12 + number - 1; };
  const struct {
    const char* label;
    std::vector<std::int32_t> months;
    std::vector<std::string> rows;  // a header as its month key, a row as its index
  } cases[] = {
      {"nothing", {}, {}},
      {"one month", {month(2026, 3), month(2026, 3)}, {"2026-03", "0", "1"}},
      {"December after January of the next year",
       {month(2026, 1), month(2025, 12), month(2025, 12)}, {"2026-01", "0", "2025-12", "1", "2"}},
      {"the same month of another year", {month(2026, 2), month(2025, 2)}, {"2026-02", "0", "2025-02", "1"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> texts;
    for (const auto& row : transactionListRows(c.months))
      texts.push_back(row.header ? row.header->key() : std::to_string(row.transaction));
    EXPECT_EQ(c.rows, texts) << c.label;
  }
}

TEST(TransactionListRows, HeaderIsTheLongMonthAndYear) {
  EXPECT_EQ("March 2026", monthHeaderText(CalendarMonth(2026, 3)));
  EXPECT_EQ("February 2026", monthHeaderText(CalendarMonth(2026, 2)));
}

}  // namespace
}  // namespace vandrelle
