/*
 * Tests the row fingerprint functions. Each case starts from a fresh three-row table, reads
 * per-bucket sums through the SQL aggregate `row_fingerprints`, runs one statement, reads again
 * and compares the two lists bucket by bucket. The expected change is the bucket that
 * `rowBucketOf` gives for the affected id, or no change at all. Separate tests check that the SQL
 * `row_bucket` agrees with `rowBucketOf`, and that `bucketFingerprintsOf` reads empty text as all
 * zeros and refuses malformed text.
 */
#include "platform/sql/sql_row_fingerprint.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/platform/sql/sql_test_connection.h"

namespace vandrelle {
namespace {

using testkit::pumpWait;

// One bucket count is shared by the SQL call, the parser and `differing`. The literal 16 in the
// `row_bucket` query must stay equal to it.
constexpr unsigned kFingerprintBuckets = 16;
constexpr const char* kFingerprintSchema =
    "CREATE TABLE r(id TEXT PRIMARY KEY, amount, note);"
    "INSERT INTO r VALUES ('a', 1.5, 'x'), ('b', 2, NULL), ('c', 3, 'z');";

// The functions are installed on the session before the query that uses them. IFNULL turns a NULL
// result into '', which `bucketFingerprintsOf` reads as all zeros, as the last test checks.
std::vector<std::uint64_t> fingerprintsOf(SqlConnection& connection) {
  return pumpWait(connection.run([](SqlSession& session) {
    installRowFingerprints(session);
    const auto text = session
                          .queryOne("SELECT IFNULL(row_fingerprints(" + std::to_string(kFingerprintBuckets) +
                                    ", id, amount, note), '') AS f FROM r")
                          ->text("f");
    return bucketFingerprintsOf(text, kFingerprintBuckets);
  }));
}

// The buckets whose sums differ.
std::vector<unsigned> differing(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
  std::vector<unsigned> buckets;
  // Both vectors must hold at least kFingerprintBuckets sums, since they are indexed without a
  // check.
  for (unsigned i = 0; i < kFingerprintBuckets; ++i)
    if (a[i] != b[i]) buckets.push_back(i);
  return buckets;
}

struct FingerprintCase {
  const char* name;
  const char* sql;
  // The row whose bucket alone moves; none when nothing moves.
  const char* movedRow;
};

// Some cases check that the stored kind counts and not only the text: 2 becoming '2', and NULL
// becoming ''. The reordering case checks that the sums do not depend on row order. The same-value
// update checks that a write alone moves nothing.
const FingerprintCase kFingerprintCases[] = {
    {"a changed value", "UPDATE r SET note = 'y' WHERE id = 'a'", "a"},
    {"a number that becomes the same text", "UPDATE r SET amount = '2' WHERE id = 'b'", "b"},
    {"a NULL that becomes empty text", "UPDATE r SET note = '' WHERE id = 'b'", "b"},
    {"an added row", "INSERT INTO r VALUES ('d', 4, 'w')", "d"},
    {"a removed row", "DELETE FROM r WHERE id = 'c'", "c"},
    {"the same rows put back in another order",
     "DELETE FROM r; INSERT INTO r VALUES ('c', 3, 'z'), ('b', 2, NULL), ('a', 1.5, 'x')", nullptr},
    {"an update to the same value", "UPDATE r SET amount = 3 WHERE id = 'c'", nullptr},
};

TEST(SqlRowFingerprint, OnlyTheBucketOfTheChangedRowMoves) {
  for (const auto& c : kFingerprintCases) {
    // Each case gets its own database, so every statement applies to the original three rows.
    testkit::SqlTestConnection connection(kFingerprintSchema);
    const auto before = fingerprintsOf(*connection);
    pumpWait(connection->run([&](SqlSession& session) { session.executeScript(c.sql); }));
    const auto moved = differing(before, fingerprintsOf(*connection));
    // Exactly one bucket may differ, and it must be the one holding the moved row's id.
    if (c.movedRow)
      EXPECT_EQ(std::vector<unsigned>{rowBucketOf(c.movedRow, kFingerprintBuckets)}, moved) << c.name;
    else
      EXPECT_TRUE(moved.empty()) << c.name;
  }
}

TEST(SqlRowFingerprint, RowBucketInSqlIsTheBucketOfTheId) {
  testkit::SqlTestConnection connection(kFingerprintSchema);
  const auto bucket = pumpWait(connection->run([](SqlSession& session) {
    installRowFingerprints(session);
    return session.queryOne("SELECT row_bucket('b', 16) AS n")->integer("n");
  }));
  EXPECT_EQ(rowBucketOf("b", kFingerprintBuckets), static_cast<unsigned>(bucket));
}

TEST(SqlRowFingerprint, AnEmptyTableIsAllZeroAndABadTextIsRefused) {
  // An empty text gives kFingerprintBuckets zeros; a malformed one throws std::invalid_argument.
  EXPECT_EQ(std::vector<std::uint64_t>(kFingerprintBuckets, 0), bucketFingerprintsOf("", kFingerprintBuckets));
  EXPECT_THROW(bucketFingerprintsOf("00ff", kFingerprintBuckets), std::invalid_argument);
}

}  // namespace
}  // namespace vandrelle
