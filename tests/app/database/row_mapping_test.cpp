/*
 * Checks how the table mappers turn SqlRow result values into row fields, and how inserts fill
 * columns. Result rows are built by hand from name and value pairs, then mapped with the budgets,
 * savings goals and account snapshot tables. Each outcome, or the kind of error raised, is turned
 * into a string and compared. A second group requires each mapper to read any stored value exactly
 * as SqlRow's own integer, real and text accessors do. A last test inserts through the store to
 * see which columns a full row and a companion write.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/database/app_database.h"
#include "app/database/data_errors.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using testkit::TempDataHome;

// Names are gathered into one shared list alongside the values, in the given order.
SqlRow resultRow(std::vector<std::pair<std::string, SqlValue>> columns) {
  auto names = std::make_shared<std::vector<std::string>>();
  std::vector<SqlValue> values;
  for (auto& [name, value] : columns) {
    names->push_back(name);
    values.push_back(value);
  }
  return SqlRow(names, std::move(values));
}

// A budget result row whose `column` holds `value` (all others valid).
SqlRow budgetRowWith(const std::string& column, SqlValue value) {
  std::vector<std::pair<std::string, SqlValue>> columns = {
      {"id", std::string("b1")},          {"category", std::string("Food")}, {"monthly_limit", 400.0},
      {"currency", std::string("EUR")},   {"period_type", std::string("monthly")},
      {"rollover_amount", std::int64_t{0}}, {"alert_thresholds", std::string("90")},
      {"is_envelope_budget", std::int64_t{0}}};
  // A column name not in the list leaves the row unchanged.
  for (auto& entry : columns)
    if (entry.first == column) entry.second = std::move(value);
  return resultRow(std::move(columns));
}

// Each error kind gets its own label; other exceptions propagate and fail the test.
std::string mappingOutcome(const std::function<std::string()>& read) {
  try {
    return read();
  } catch (const RowNullValueError&) {
    return "null-value error";
  } catch (const RowTypeError&) {
    return "type error";
  } catch (const RowFormatError&) {
    return "format error";
  }
}

struct MappingCase {
  const char* label;
  std::function<std::string()> read;
  const char* expected;
};

const auto& budgets = BudgetsTable::instance();
const auto& goals = SavingsGoalsTable::instance();
// The cases show the conversions: any nonzero flag reads true (2 gives 1); integers and numeric
// text fill real fields; numbers become text (2.5 gives "2.5"); a real in an integer field is
// truncated toward zero (-7.9 gives -7) while text "58713" parses; text such as "12a" is a format
// error; and a NULL or missing non-null column is a null-value error.
const MappingCase kMappingCases[] = {
    {"flag 0", [] { return std::to_string(budgets.map(budgetRowWith("is_envelope_budget", std::int64_t{0})).isEnvelopeBudget); }, "0"},
    {"flag 2", [] { return std::to_string(budgets.map(budgetRowWith("is_envelope_budget", std::int64_t{2})).isEnvelopeBudget); }, "1"},
    {"integer in a real column", [] { return std::to_string(budgets.map(budgetRowWith("rollover_amount", std::int64_t{3})).rolloverAmount); }, "3.000000"},
    {"text in a real column", [] { return std::to_string(budgets.map(budgetRowWith("monthly_limit", std::string("400"))).monthlyLimit); }, "400.000000"},
    {"number in a text column", [] { return budgets.map(budgetRowWith("category", 2.5)).category; }, "2.5"},
    {"NULL in a non-null column", [] { return budgets.map(budgetRowWith("currency", nullptr)).currency; }, "null-value error"},
    {"missing non-null column", [] { return budgets.map(resultRow({{"id", std::string("b1")}})).id; }, "null-value error"},
    {"real in an integer column",
     [] {
       return std::to_string(goals.map(resultRow({{"id", std::string("g1")}, {"name", std::string("Trip")},
                                                  {"target_amount", 1.0}, {"current_amount", 0.0},
                                                  {"currency", std::string("EUR")}, {"color_value", -7.9},
                                                  {"icon_code_point", std::string("58713")}}))
                                 .colorValue);
     },
     "-7"},
    {"text that is no integer",
     [] {
       return std::to_string(goals.map(resultRow({{"id", std::string("g1")}, {"name", std::string("Trip")},
                                                  {"target_amount", 1.0}, {"current_amount", 0.0},
                                                  {"currency", std::string("EUR")}, {"color_value", std::int64_t{1}},
                                                  {"icon_code_point", std::string("12a")}}))
                                 .iconCodePoint);
     },
     "format error"},
    {"prefixed keys",
     [] {
       // With prefix s the mapper reads only the s.-named columns, so the bare id is ignored.
       const SqlRow joined = resultRow({{"id", std::string("bare")}, {"s.id", std::string("s1")},
                                        {"s.account_id", std::string("a1")}, {"s.month", std::string("2024-01")},
                                        {"s.balance", 1.5}, {"s.currency", std::string("EUR")},
                                        {"s.source", std::string("manual")}});
       return AccountSnapshotsTable::instance().map(joined, "s").id;
     },
     "s1"},
};

TEST(TableMap, ConvertsResultValuesByFieldKind) {
  for (const auto& c : kMappingCases) EXPECT_EQ(c.expected, mappingOutcome(c.read)) << c.label;
}

// A goal result row whose colour (an integer column) holds `value`.
SqlRow goalRowWithColor(SqlValue value) {
  return resultRow({{"id", std::string("g1")}, {"name", std::string("Trip")}, {"target_amount", 1.0},
                    {"current_amount", 0.0}, {"currency", std::string("EUR")}, {"color_value", std::move(value)},
                    {"icon_code_point", std::int64_t{1}}});
}

// Every runtime_error becomes the same word, so the comparison checks only whether a read fails,
// not which error it raises.
std::string orError(const std::function<std::string()>& read) {
  try {
    return read();
  } catch (const std::runtime_error&) {
    return "error";
  }
}

// What SqlRow and the mappers read from one stored value, by column kind.
struct ReadOutcomes {
  std::string integer, real, text;
  bool operator==(const ReadOutcomes&) const = default;
};

ReadOutcomes sqlRowReads(const SqlValue& stored) {
  const SqlRow row = resultRow({{"v", stored}});
  return {orError([&] { return std::to_string(row.integer("v")); }),
          orError([&] { return shortestRealText(row.real("v")); }), orError([&] { return row.text("v"); })};
}

// color_value serves as an integer column, monthly_limit as a real one and category as a text one,
// with the other columns kept valid.
ReadOutcomes mapperReads(const SqlValue& stored) {
  return {orError([&] { return std::to_string(goals.map(goalRowWithColor(stored)).colorValue); }),
          orError([&] { return shortestRealText(budgets.map(budgetRowWith("monthly_limit", stored)).monthlyLimit); }),
          orError([&] { return budgets.map(budgetRowWith("category", stored)).category; })};
}

// Integers, reals and text that is numeric, signed, padded, empty or not a number, so both readers
// are compared on their edge cases.
const SqlValue kStoredValues[] = {
    std::int64_t{3},           std::int64_t{-9007199254740993}, 2.5,   1250.0, -7.9,   0.1,   1e300,
    std::string("400"),        std::string("12.5"),             std::string("1e3"), std::string("-0.01"),
    std::string("+42"),        std::string(" 7"),               std::string("abc"), std::string(""),
    std::string("9223372036854775808"),
};

TEST(TableMap, ReadsStoredValuesAsSqlRowDoes) {
  for (const auto& stored : kStoredValues) {
    const ReadOutcomes expected = sqlRowReads(stored);
    const ReadOutcomes mapped = mapperReads(stored);
    // The label relies on SqlRow::text succeeding for every stored value.
    const std::string label = resultRow({{"v", stored}}).text("v");
    EXPECT_EQ(expected.integer, mapped.integer) << "integer column, stored " << label;
    EXPECT_EQ(expected.real, mapped.real) << "real column, stored " << label;
    EXPECT_EQ(expected.text, mapped.text) << "text column, stored " << label;
  }
}

// Inserting a whole row writes every column from the row, so institution reads back as an empty
// string and lastSynced as null; the companion writes its explicit nullopt as NULL.
TEST(TableWrite, RowLeavesNoneToTheDefaultWhileCompanionWritesNull) {
  TempDataHome home;
  AppDatabase database(openConnection());
  auto stored = database.run([](SqlSession& s) {
    const auto& accounts = AccountsTable::instance();
    accounts.insert(s, DriftAccount{.id = "row", .name = "Row", .type = "checking", .currency = "EUR",
                                    .assetClass = "cash", .region = "global"});
    accounts.insert(s, AccountsCompanion{.id = "companion", .name = "Companion", .type = "checking",
                                         .institution = std::nullopt});
    // Ordered by id, "companion" sorts before "row", which fixes the two indexes below.
    return accounts.select(s, "ORDER BY id");
  }).wait();
  ASSERT_EQ(2u, stored.size());
  const DriftAccount& fromCompanion = stored[0];
  const DriftAccount& fromRow = stored[1];
  EXPECT_EQ(std::nullopt, fromCompanion.institution) << fromCompanion;
  EXPECT_EQ(std::optional<std::string>(""), fromRow.institution) << fromRow;
  EXPECT_EQ(std::nullopt, fromRow.lastSynced) << fromRow;
}

}  // namespace
}  // namespace vandrelle
