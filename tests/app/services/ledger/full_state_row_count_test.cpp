/*
 * Checks `countFullStateRows` on raw document text. It counts only the objects directly inside the
 * ten table lists at the top level. Nested objects, unknown members, the preferences object and
 * list names or braces inside strings are ignored. A document cut short still gives the count
 * reached, and a top-level array counts nothing.
 */
#include "app/services/ledger/full_state_row_count.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

TEST(FullStateRowCount, CountsTheObjectsOfTheTenListsAndNothingElse) {
  const struct {
    const char* document;
    std::size_t rows;
  } kCases[] = {
      {R"({})", 0},
      {R"({"accounts":[],"transactions":[]})", 0},
      {R"({"accounts":[{"id":"a1"},{"id":"a2"}],"budgets":[{"id":"b1"}]})", 3},
      {"{ \"accounts\" : [ { \"id\" : \"a1\" } ,\n { \"id\" : \"a2\" } ] }", 2},
      {R"({"accounts":[{"id":"a1","extra":{"nested":[{"x":1},{"y":2}]}}]})", 1},
      {R"({"accounts":[{"name":"{[\"quoted\"]}"},{"name":"back\\"},{"name":"\\\"}{"}]})", 3},
      {R"({"unknown":[{"id":"u1"},{"id":"u2"}],"holdingSnapshots":[{"id":"s1"}]})", 1},
      {R"({"preferences":{"accounts":"[{}]","k":"v"},"assetPriceCache":[{"ticker":"X"}]})", 1},
      {R"({"version":3,"exportedAt":"accounts","transactions":[{"id":"t1"},{"id":"t2"},{"id":"t3"}]})", 3},
      {R"({"note":"\"accounts\":[{}]","savingsGoals":[{"id":"g1"}]})", 1},
      {R"({"accounts":[{"id":"a1"})", 1},  // cut short: a count all the same
      {R"([{"accounts":[{"id":"a1"}]}])", 0},
  };
  // The failing document is printed with each case, so a miscount shows which input caused it.
  for (const auto& c : kCases) EXPECT_EQ(c.rows, countFullStateRows(c.document)) << c.document;
}

}  // namespace
}  // namespace vandrelle
