/*
 * Exercises the three-way mergeSyncDocuments(agreed, local, other). Rows with the same values
 * written in different text count as unchanged, and deletions on either side are carried into the
 * result and reported. Text that is not a usable document is refused with a runtime_error naming
 * the reason.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "app/services/cloud/sync_document_merge.h"

namespace vandrelle {
namespace {

using nlohmann::json;

// The agreed base: transactions t1 and t2 on a1, t3 on a2, one preference and version 3.
constexpr char kAgreed[] =
    R"({"transactions":[{"id":"t1","accountId":"a1","amount":1},{"id":"t2","accountId":"a1","amount":2},)"
    R"({"id":"t3","accountId":"a2","amount":3}],"preferences":{"theme_mode":"ThemeMode.dark"},"version":3})";

// Rows are compared as text first: another writer's text of the same values
// (spaces, member order, escapes in an id) is no change, and rows that the
// merged document lacks are reported for the per-table fallback.
TEST(SyncDocumentMerge, RowsOfTheSameValuesWrittenDifferentlyAreNoChange) {
  // The local side deleted t3 and left the rest as agreed.
  const std::string local =
      R"({"transactions":[{"id":"t1","accountId":"a1","amount":1},{"id":"t2","accountId":"a1","amount":2}],)"
      R"("preferences":{"theme_mode":"ThemeMode.dark"},"version":3})";
  const std::string other =
      "{ \"transactions\" : [ {\"amount\": 1, \"accountId\": \"a1\", \"id\": \"\\u0074\\u0031\"},\n"
      "  {\"id\":\"t3\",\"accountId\":\"a2\",\"amount\":3.0} ],\n \"preferences\": {\"theme_mode\": \"ThemeMode.dark\"} }";

  const auto merge = mergeSyncDocuments(kAgreed, local, other);

  const auto merged = json::parse(merge.document);
  // Only t1 survives, because t2 went on the other side and t3 locally. takenFromOther counts only
  // t2, while deletedAgreedRows lists both deletions and touchedAccounts their accounts a1 and a2.
  EXPECT_EQ(json::parse(R"([{"id":"t1","accountId":"a1","amount":1}])"), merged["transactions"]);
  EXPECT_EQ(1, merge.takenFromOther) << "only t2's deletion there";
  EXPECT_EQ(0, merge.changedOnBoth);
  EXPECT_EQ((SyncRowIds{{"transactions", {"t2", "t3"}}}), merge.deletedAgreedRows);
  EXPECT_EQ((std::set<std::string>{"a1", "a2"}), merge.touchedAccounts) << "t2 and t3 deleted";
  EXPECT_EQ(json::parse(R"({"theme_mode":"ThemeMode.dark"})"), merged["preferences"]);
  // The version survives although the other side's text lacks it.
  EXPECT_EQ(3, merged["version"]);
}

TEST(SyncDocumentMerge, TextThatIsNotADocumentIsRefusedNamingWhy) {
  struct Case {
    const char* other;
    const char* message;
  };
  // Byte positions are zero-based offsets in the text. The key without ':' reports 19, the opening
  // quote of "a1". The text after the document reports 27, the x. The unclosed string reports 25,
  // which is the end of the input.
  const Case cases[] = {
      {"[]", "The document is not a JSON object"},
      {"{}", "The cloud copy holds none of the store's tables and no preferences"},
      {R"({"transactions":{}})", "The document's transactions is not a JSON array"},
      {R"({"accounts":[1]})", "A row of the document's accounts is not a JSON object"},
      {R"({"accounts":[{"id":"a1}]})", "The document is not JSON: a string without its closing quote at byte 25"},
      {R"({"accounts":[{"id":"a1"}]} x)", "The document is not JSON: text after the document at byte 27"},
      {R"({"accounts":[{"id" "a1"}]})", "The document is not JSON: a key without ':' at byte 19"},
      // As the import refuses it: a decoder would keep only the last.
      {R"({"accounts":[],"accounts":[null],"accounts":[{"id":"b"}]})", "The document holds its accounts twice"},
      {R"({"preferences":{},"preferences":{}})", "The document holds its preferences twice"},
  };
  for (const auto& c : cases) {
    try {
      // Agreed and local are the same valid document, so only the other side's text can cause the
      // refusal.
      mergeSyncDocuments(kAgreed, kAgreed, c.other);
      ADD_FAILURE() << c.other << " was merged";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(c.message), error.what()) << c.other;
    }
  }
}

}  // namespace
}  // namespace vandrelle
