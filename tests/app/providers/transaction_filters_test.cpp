/*
 * Checks the value semantics of TransactionFilters: equality over every field, checked in both
 * directions, with equal filters giving equal hashes. It also checks that the order of the
 * category list matters to both equality and the hash, and that toQuery copies the filters into a
 * TransactionQuery. The equality cases sit in one labelled table that a single loop walks, so a
 * failing expectation names its case.
 */
#include "app/providers/transaction_filters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

using Names = std::vector<std::string>;

TEST(TransactionFilters, EqualityCoversEveryFieldAndTheCategoryOrder) {
  // One equality case: two filters and whether they should compare equal, with a label printed on
  // failure.
  struct Case {
    const char* label;
    TransactionFilters a;
    TransactionFilters b;
    bool equal;
  };
  // Both filters in "same fields" use this value, so that case tests field-by-field comparison and
  // not object identity.
  const auto april = localDate(2024, 4, 1);
  // Sets all eight fields, so "same fields" compares every one of them at once.
  const TransactionFilters full({.accountId = "a",
                                 .categories = Names{"A", "B"},
                                 .from = april,
                                 .to = localDate(2024, 4, 30),
                                 .searchQuery = "rent",
                                 .isRecurring = true,
                                 .minAmount = 1.0,
                                 .maxAmount = 9.0});
  // Each unequal case differs in one field only. Several cases set one side to an empty or false
  // value and leave the other unset: an empty category list, an empty search string and
  // isRecurring false are each held apart from an absent field.
  const Case cases[] = {
      {"both empty", TransactionFilters(), TransactionFilters(TransactionFilters::Fields{}), true},
      {"same fields", full, TransactionFilters({.accountId = "a",
                                                .categories = Names{"A", "B"},
                                                .from = april,
                                                .to = localDate(2024, 4, 30),
                                                .searchQuery = "rent",
                                                .isRecurring = true,
                                                .minAmount = 1.0,
                                                .maxAmount = 9.0}),
       true},
      {"categories in another order", TransactionFilters({.categories = Names{"A", "B"}}),
       TransactionFilters({.categories = Names{"B", "A"}}), false},
      {"absent and empty category list", TransactionFilters(), TransactionFilters({.categories = Names{}}), false},
      {"lists of different lengths", TransactionFilters({.categories = Names{"A"}}),
       TransactionFilters({.categories = Names{"A", "A"}}), false},
      {"account", TransactionFilters({.accountId = "a"}), TransactionFilters({.accountId = "b"}), false},
      {"from", TransactionFilters({.from = april}), TransactionFilters(), false},
      {"to", TransactionFilters({.to = april}), TransactionFilters({.to = localDate(2024, 4, 2)}), false},
      {"search", TransactionFilters({.searchQuery = ""}), TransactionFilters(), false},
      {"recurring false and absent", TransactionFilters({.isRecurring = false}), TransactionFilters(), false},
      {"minimum", TransactionFilters({.minAmount = 1.0}), TransactionFilters({.minAmount = 2.0}), false},
      {"maximum", TransactionFilters({.maxAmount = 1.0}), TransactionFilters(), false},
  };
  // The hash comes from a std::hash specialisation for TransactionFilters, so the filters can key
  // unordered containers.
  const std::hash<TransactionFilters> hash;
  for (const auto& c : cases) {
    EXPECT_EQ(c.equal, c.a == c.b) << c.label;
    // Comparing in both orders catches an operator== that checks one side's fields against the
    // other but not the reverse.
    EXPECT_EQ(c.equal, c.b == c.a) << c.label;
    // Only equal pairs must share a hash. Unequal values may still collide, so their hashes are
    // not compared.
    if (c.equal) {
      EXPECT_EQ(hash(c.a), hash(c.b)) << c.label;
    }
  }
}

// The category list's hash depends on the order of its names.
TEST(TransactionFilters, CategoryOrderChangesTheHash) {
  const std::hash<TransactionFilters> hash;
  EXPECT_NE(hash(TransactionFilters({.categories = Names{"A", "B"}})),
            hash(TransactionFilters({.categories = Names{"B", "A"}})));
}

TEST(TransactionFilters, QueryCarriesTheEightFieldsWithoutALimit) {
  const TransactionFilters filters({.accountId = "a",
                                    .categories = Names{"A"},
                                    .from = localDate(2024, 1, 1),
                                    .to = localDate(2024, 2, 1),
                                    .searchQuery = "x",
                                    .isRecurring = true,
                                    .minAmount = 1.0,
                                    .maxAmount = 2.0});
  // The query is built from the filters' accessors, which are compared one by one below.
  const TransactionQuery query = filters.toQuery();
  EXPECT_EQ(filters.accountId(), query.accountId);
  EXPECT_EQ(filters.categories(), query.categories);
  EXPECT_EQ(filters.from(), query.from);
  EXPECT_EQ(filters.to(), query.to);
  EXPECT_EQ(filters.searchQuery(), query.searchQuery);
  EXPECT_EQ(filters.isRecurring(), query.isRecurring);
  EXPECT_EQ(filters.minAmount(), query.minAmount);
  EXPECT_EQ(filters.maxAmount(), query.maxAmount);
  // A query made from filters puts no cap on the number of rows.
  EXPECT_EQ(std::nullopt, query.limit);
}

}  // namespace
}  // namespace vandrelle
