/*
 * Tests what SqlRowView reports for each stored kind, compared with the SqlValue a SqlRow would
 * hold. One value of each kind is inserted into a fresh table. Each row is read back through
 * `forEachView` and recorded with `viewed`, then checked against the expected text, number,
 * integer, text-only flag, null flag and value.
 */
#include "platform/sql/sql_row_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/sql/sql_session.h"
#include "tests/platform/sql/sql_test_connection.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

// What a view tells of one stored value.
struct ViewedValue {
  // Set only when `storedText` yields text; it stays nullopt otherwise.
  std::optional<std::string> text;
  std::optional<double> number;
  std::optional<std::int64_t> integer;
  bool textOnly = false;
  bool null = false;
  SqlValue value;
};

// The kinds are asked before the text, which may convert a blob in place.
ViewedValue viewed(const SqlRowView& row) {
  ViewedValue value;
  value.textOnly = row.isStoredTextOnly(0);
  value.null = row.isNull(0);
  value.number = row.storedNumber(0);
  value.integer = row.storedInteger(0);
  value.value = row.value(0);
  const auto text = row.storedText(0);
  // The text is copied into a std::string so the recorded value owns it after the callback.
  if (text) value.text = std::string(*text);
  return value;
}

// Each kind is handed over only as what it is stored as; `value` is what a
// SqlRow holds, whatever the kind.
TEST(SqlRowView, HandsEachStoredKindOverAsItIs) {
  struct Case {
    const char* label;
    const char* sql;  // the value's SQL
    std::optional<std::string> text;
    std::optional<double> number;
    std::optional<std::int64_t> integer;
    bool textOnly;
    SqlValue value;
  };
  // A blob gives text "A" but is not text-only. An integer also yields a number (-7.0), while a
  // real yields no integer. Text holding a number yields no number. NULL yields nothing.
  const std::vector<Case> cases = {
      {"text", "'caf\xC3\xA9'", "caf\xC3\xA9", std::nullopt, std::nullopt, true, SqlValue(std::string("caf\xC3\xA9"))},
      {"empty text", "''", "", std::nullopt, std::nullopt, true, SqlValue(std::string())},
      {"text of a number", "'12.5'", "12.5", std::nullopt, std::nullopt, true, SqlValue(std::string("12.5"))},
      {"blob", "x'41'", "A", std::nullopt, std::nullopt, false, SqlValue(std::string("A"))},
      {"real", "0.1", std::nullopt, 0.1, std::nullopt, false, SqlValue(0.1)},
      {"integer", "-7", std::nullopt, -7.0, -7, false, SqlValue(std::int64_t{-7})},
      {"null", "NULL", std::nullopt, std::nullopt, std::nullopt, false, SqlValue(nullptr)},
  };
  // An INTEGER PRIMARY KEY numbers rows in insertion order, so ORDER BY id returns them in the
  // order of `cases`.
  testkit::SqlTestConnection connection("CREATE TABLE t(id INTEGER PRIMARY KEY, value)");
  const auto views = testkit::pumpWait(connection->run([&](SqlSession& s) {
    for (const auto& c : cases) s.execute(std::string("INSERT INTO t(value) VALUES (") + c.sql + ")");
    std::vector<ViewedValue> read;
    s.forEachView("SELECT value FROM t ORDER BY id", {}, [&](const SqlRowView& row) { read.push_back(viewed(row)); });
    return read;
  }));
  // ASSERT stops the test before indexing if the counts differ.
  ASSERT_EQ(cases.size(), views.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(c.text, views[i].text) << c.label;
    EXPECT_EQ(c.number, views[i].number) << c.label;
    EXPECT_EQ(c.integer, views[i].integer) << c.label;
    EXPECT_EQ(c.textOnly, views[i].textOnly) << c.label;
    // The expected null flag is derived from the expected SqlValue, not listed in the case.
    EXPECT_EQ(isNull(c.value), views[i].null) << c.label;
    EXPECT_EQ(c.value, views[i].value) << c.label;
  }
}

}  // namespace
}  // namespace vandrelle
