/*
 * Checks the five static row builders of SyncService in isolation, each turning one record plus a
 * user id into the JSON row sent to its table. The tests pin the exact column set per table and
 * the conversions: tags joined by commas, metadata sent as an object, dates as ISO text with
 * milliseconds. They also pin null for unset optional values, and the std::invalid_argument thrown
 * for a non-finite number, whose message names the table, the row id and the column. No backend or
 * store is involved.
 */
#include "app/services/cloud/sync_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// The holding sets a monthly appreciation period, which no holding column carries.
const Account kAccount({.id = "a1", .name = "Main", .type = "checking", .balance = 12.5, .currency = "USD"});
const InvestmentHolding kHolding({.id = "h1", .accountId = "a1", .symbol = "VWCE", .name = "World",
                                  .assetClass = "etf", .units = 2, .price = 100, .currency = "EUR",
                                  .appreciationRatePeriod = "monthly"});
// The date carries 250 ms and the metadata two members, so both can be seen surviving the
// conversion.
const Transaction kTransaction({.id = "t1",
                                .accountId = "a1",
                                .amount = 9.99,
                                .date = localDateTime(2024, 3, 31, 18, 5, 7, 250),
                                .description = "Coffee",
                                .category = "Food & Drink",
                                .currency = "EUR",
                                .metadata = nlohmann::ordered_json{{"import_source", "csv"}, {"rows", 2}},
                                .tags = {"x", "y"}});
const DriftAccountSnapshot kAccountSnapshot{.id = "as1", .accountId = "a1", .month = "2024-03", .balance = 7,
                                            .currency = "EUR", .source = "manual"};
const DriftHoldingSnapshot kHoldingSnapshot{.id = "hs1", .holdingId = "h1", .month = "2024-03", .units = 2,
                                            .pricePerUnit = 99.5, .currency = "EUR", .source = "auto"};

// Collects only top-level keys; keys nested inside metadata are not included.
std::set<std::string> keysOf(const nlohmann::json& row) {
  std::set<std::string> keys;
  for (const auto& [key, value] : row.items()) keys.insert(key);
  return keys;
}

TEST(SyncRowBuilders, EachTableSendsExactlyItsColumns) {
  const struct {
    const char* table;
    nlohmann::json row;
    std::set<std::string> keys;
  } cases[] = {
      {"accounts", SyncService::accountToCloudRow(kAccount, "u1"),
       {"user_id", "id", "name", "type", "balance", "currency", "institution", "last_synced", "asset_class", "region",
        "country_code", "target_allocation_pct"}},
      {"investment_holdings", SyncService::holdingToCloudRow(kHolding, "u1"),
       {"user_id", "id", "account_id", "symbol", "name", "asset_class", "region", "country_code", "sector", "units",
        "price", "currency", "cost_basis", "appreciation_rate", "last_updated", "acquisition_date"}},
      {"account_snapshots", SyncService::accountSnapshotToCloudRow(kAccountSnapshot, "u1"),
       {"user_id", "id", "account_id", "month", "balance", "currency", "source"}},
      {"holding_snapshots", SyncService::holdingSnapshotToCloudRow(kHoldingSnapshot, "u1"),
       {"user_id", "id", "holding_id", "month", "units", "price_per_unit", "currency", "source"}},
      {"transactions", SyncService::transactionToCloudRow(kTransaction, "u1"),
       {"user_id", "id", "account_id", "amount", "date", "description", "category", "is_income", "currency",
        "original_description", "is_reconciled", "receipt_path", "tags", "metadata", "linked_holding_id"}},
  };
  for (const auto& c : cases) {
    // A set comparison: a missing or extra column fails the test, while column order does not
    // matter.
    EXPECT_EQ(c.keys, keysOf(c.row)) << c.table;
    // user_id is taken from the argument, whatever the record holds.
    EXPECT_EQ("u1", c.row["user_id"]) << c.table;
  }
}

TEST(SyncRowBuilders, TransactionRowJoinsTagsSendsMetadataAsAnObjectAndDatesAsIsoText) {
  const auto row = SyncService::transactionToCloudRow(kTransaction, "u1");
  // The tags x and y are joined with a comma and no space.
  EXPECT_EQ("x,y", row["tags"]);
  EXPECT_EQ((nlohmann::json{{"import_source", "csv"}, {"rows", 2}}), row["metadata"]);
  // 18:05:07 and 250 ms print as 18:05:07.250, with no zone suffix.
  EXPECT_EQ("2024-03-31T18:05:07.250", row["date"]);
  EXPECT_EQ(false, row["is_income"]);
  EXPECT_EQ("Food & Drink", row["category"]);
  EXPECT_EQ(9.99, row["amount"]);
}

TEST(SyncRowBuilders, AbsentOptionalValuesAreNull) {
  const Transaction bare({.id = "t2", .accountId = "a1", .amount = 1, .date = localDate(2024, 1, 2)});
  const auto transaction = SyncService::transactionToCloudRow(bare, "u1");
  for (const char* column : {"original_description", "receipt_path", "metadata", "linked_holding_id"})
    EXPECT_TRUE(transaction[column].is_null()) << column;
  // No tags gives an empty string, not null, unlike the optional columns above.
  EXPECT_EQ("", transaction["tags"]);
  const auto holding = SyncService::holdingToCloudRow(kHolding, "u1");
  // kHolding sets no rate, update time or acquisition date.
  for (const char* column : {"appreciation_rate", "last_updated", "acquisition_date"})
    EXPECT_TRUE(holding[column].is_null()) << column;
  // kAccount leaves last_synced unset.
  EXPECT_TRUE(SyncService::accountToCloudRow(kAccount, "u1")["last_synced"].is_null());
}

TEST(SyncRowBuilders, PresentOptionalValuesAreSent) {
  const InvestmentHolding dated({.id = "h2", .accountId = "a1", .appreciationRate = 3.5,
                                 .lastUpdated = localDateTime(2024, 4, 1, 9, 30),
                                 .acquisitionDate = localDate(2020, 1, 10)});
  const auto row = SyncService::holdingToCloudRow(dated, "u1");
  EXPECT_EQ(3.5, row["appreciation_rate"]);
  EXPECT_EQ("2024-04-01T09:30:00.000", row["last_updated"]);
  // A date without a time is sent as midnight with zero milliseconds.
  EXPECT_EQ("2020-01-10T00:00:00.000", row["acquisition_date"]);
}

TEST(SyncRowBuilders, NumberThatIsNotFiniteIsRefusedNamingTableRowAndColumn) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Positive infinity, negative infinity and NaN are all refused, in four different tables.
  const struct {
    std::function<nlohmann::json()> build;
    const char* message;
  } cases[] = {
      {[&] { return SyncService::accountToCloudRow(Account({.id = "a9", .balance = infinity}), "u1"); },
       "Cannot push accounts row a9: balance is not a finite number"},
      {[&] {
         return SyncService::holdingToCloudRow(InvestmentHolding({.id = "h9", .appreciationRate = nan}), "u1");
       },
       "Cannot push investment_holdings row h9: appreciation_rate is not a finite number"},
      {[&] {
         return SyncService::transactionToCloudRow(Transaction({.id = "t9", .amount = -infinity}), "u1");
       },
       "Cannot push transactions row t9: amount is not a finite number"},
      {[&] {
         return SyncService::holdingSnapshotToCloudRow(DriftHoldingSnapshot{.id = "hs9", .pricePerUnit = nan}, "u1");
       },
       "Cannot push holding_snapshots row hs9: price_per_unit is not a finite number"},
  };
  for (const auto& c : cases) {
    try {
      c.build();
      // Reached only if build returns without throwing.
      ADD_FAILURE() << "no error for: " << c.message;
    } catch (const std::invalid_argument& e) {
      // The message is exactly "Cannot push <table> row <id>: <column> is not a finite number".
      EXPECT_EQ(std::string(c.message), e.what());
    }
  }
}

}  // namespace
}  // namespace vandrelle
