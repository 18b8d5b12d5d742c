/*
 * Checks Transaction's copyWith and its defaults. fullTransaction gives every field a non-default
 * value and expectSame compares each one, so a copy that drops or resets any field fails. A JSON
 * null counts as no metadata, both when a transaction is built and when it is passed to copyWith.
 */
#include "app/models/transaction.h"

#include <gtest/gtest.h>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// Every field differs from its default, so any field that copyWith fails to carry is caught.
Transaction fullTransaction() {
  return Transaction({.id = "t1",
                      .accountId = "a1",
                      .amount = 42.5,
                      .date = localDateTime(2024, 3, 31, 12, 0),
                      .description = "Weekly shop",
                      .category = "Groceries",
                      .isIncome = false,
                      .currency = "EUR",
                      .originalDescription = "SUPERMARKT 123",
                      .metadata = nlohmann::ordered_json{{"import_linked_holding_symbol", "VWCE"}},
                      .isReconciled = true,
                      .receiptPath = "/tmp/receipt.png",
                      .tags = {"food", "weekly"},
                      .linkedHoldingId = "h1"});
}

// Covers, one by one, each field that fullTransaction sets.
void expectSame(const Transaction& expected, const Transaction& actual) {
  EXPECT_EQ(expected.id(), actual.id());
  EXPECT_EQ(expected.accountId(), actual.accountId());
  EXPECT_EQ(expected.amount(), actual.amount());
  EXPECT_EQ(expected.date(), actual.date());
  EXPECT_EQ(expected.description(), actual.description());
  EXPECT_EQ(expected.category(), actual.category());
  EXPECT_EQ(expected.isIncome(), actual.isIncome());
  EXPECT_EQ(expected.currency(), actual.currency());
  EXPECT_EQ(expected.originalDescription(), actual.originalDescription());
  EXPECT_EQ(expected.metadata(), actual.metadata());
  EXPECT_EQ(expected.isReconciled(), actual.isReconciled());
  EXPECT_EQ(expected.receiptPath(), actual.receiptPath());
  EXPECT_EQ(expected.tags(), actual.tags());
  EXPECT_EQ(expected.linkedHoldingId(), actual.linkedHoldingId());
}

TEST(Transaction, CopyWithNothingKeepsEveryField) {
  const auto original = fullTransaction();
  // An empty update must keep every field.
  expectSame(original, original.copyWith({}));
  // A JSON null metadata is no value either.
  expectSame(original, original.copyWith({.metadata = nlohmann::ordered_json()}));
}

TEST(Transaction, CopyWithReplacesOnlyTheGivenFields) {
  const auto original = fullTransaction();
  // Nine fields change; originalDescription, isReconciled, receiptPath and tags are left out to
  // show they are kept.
  const auto copy = original.copyWith({.accountId = "a2",
                                       .amount = 10,
                                       .category = "Salary",
                                       .currency = "USD",
                                       .date = localDate(2025, 1, 1),
                                       .description = "Pay",
                                       .isIncome = true,
                                       .metadata = nlohmann::ordered_json{{"k", 1}},
                                       .linkedHoldingId = "h2"});
  EXPECT_EQ("t1", copy.id());
  EXPECT_EQ("a2", copy.accountId());
  EXPECT_EQ(10, copy.amount());
  EXPECT_EQ("Salary", copy.category());
  EXPECT_EQ("USD", copy.currency());
  EXPECT_EQ(localDate(2025, 1, 1), copy.date());
  EXPECT_EQ("Pay", copy.description());
  EXPECT_TRUE(copy.isIncome());
  EXPECT_EQ((nlohmann::ordered_json{{"k", 1}}), copy.metadata());
  EXPECT_EQ("h2", copy.linkedHoldingId());
  // The fields not named in the update still match the original.
  EXPECT_EQ(original.originalDescription(), copy.originalDescription());
  EXPECT_EQ(original.isReconciled(), copy.isReconciled());
  EXPECT_EQ(original.receiptPath(), copy.receiptPath());
  EXPECT_EQ(original.tags(), copy.tags());
  // The original is untouched.
  expectSame(fullTransaction(), original);
}

TEST(Transaction, NullMetadataReadsAsNone) {
  // Only id and a JSON null metadata are given. The checks show the null reads as no metadata,
  // tags default to empty and isReconciled defaults to false.
  const Transaction bare({.id = "t2", .metadata = nlohmann::ordered_json()});
  EXPECT_FALSE(bare.metadata());
  EXPECT_TRUE(bare.tags().empty());
  EXPECT_FALSE(bare.isReconciled());
}

}  // namespace
}  // namespace vandrelle
