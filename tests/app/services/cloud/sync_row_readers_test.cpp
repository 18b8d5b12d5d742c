/*
 * Checks the five readers that turn a pulled JSON row into a record. Each row is read, then passed
 * back through the matching row builder, so every field is compared as one JSON object. The cases
 * cover missing and null columns, which take fixed defaults, integers read as reals, and other
 * values read as their text. They also cover date parsing with fallbacks, tag splitting, strict
 * booleans, metadata kept only when it is an object, and the CloudRowError raised when a number
 * column holds another type. The clock is pinned so an unreadable transaction date reads as a
 * known now.
 */
#include "app/services/cloud/sync_service.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/services/cloud/cloud_row_fields.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// The pinned time that a missing or unreadable transaction date falls back to.
const LocalDateTime kReadNow = localDateTime(2024, 4, 15, 12, 0);

// Each reader's record in its remote form (the row builders'), so that one
// expected object states every field at once.
nlohmann::json readAccount(const nlohmann::json& row) {
  // The builder's user id "u" is the user_id that every expected object below carries.
  return SyncService::accountToCloudRow(SyncService::accountFromCloudRow(row), "u");
}
nlohmann::json readHolding(const nlohmann::json& row) {
  return SyncService::holdingToCloudRow(SyncService::holdingFromCloudRow(row), "u");
}
nlohmann::json readTransaction(const nlohmann::json& row) {
  return SyncService::transactionToCloudRow(SyncService::transactionFromCloudRow(row), "u");
}
nlohmann::json readAccountSnapshot(const nlohmann::json& row) {
  // The companion's fields are unwrapped with value(), so this relies on the reader setting every
  // field, defaults included.
  const auto snapshot = SyncService::accountSnapshotCompanionFromCloudRow(row);
  return SyncService::accountSnapshotToCloudRow(
      DriftAccountSnapshot{snapshot.id.value(), snapshot.accountId.value(), snapshot.month.value(),
                           snapshot.balance.value(), snapshot.currency.value(), snapshot.source.value()},
      "u");
}
nlohmann::json readHoldingSnapshot(const nlohmann::json& row) {
  const auto snapshot = SyncService::holdingSnapshotCompanionFromCloudRow(row);
  return SyncService::holdingSnapshotToCloudRow(
      DriftHoldingSnapshot{snapshot.id.value(), snapshot.holdingId.value(), snapshot.month.value(),
                           snapshot.units.value(), snapshot.pricePerUnit.value(), snapshot.currency.value(),
                           snapshot.source.value()},
      "u");
}

// `base` with the members of `changes` replaced.
nlohmann::json with(nlohmann::json base, const nlohmann::json& changes) {
  // Replaces top-level members only: a nested object in `changes` replaces the whole member.
  for (const auto& [key, value] : changes.items()) base[key] = value;
  return base;
}

// What the account reader yields for a missing or null column, as seen through the builder: empty
// text, 0 for numbers, null for last_synced, and defaults of its own for type, currency, asset
// class and region.
const nlohmann::json kAccountDefaults = {
    {"user_id", "u"},         {"id", ""},       {"name", ""},          {"type", "checking"},
    {"balance", 0.0},         {"currency", "EUR"}, {"institution", ""}, {"last_synced", nullptr},
    {"asset_class", "cash"},  {"region", "global"}, {"country_code", ""}, {"target_allocation_pct", 0.0}};
// Holdings default their asset class to "stocks", where accounts default to "cash".
const nlohmann::json kHoldingDefaults = {
    {"user_id", "u"},       {"id", ""},           {"account_id", ""},        {"symbol", ""},
    {"name", ""},           {"asset_class", "stocks"}, {"region", "global"}, {"country_code", ""},
    {"sector", ""},         {"units", 0.0},       {"price", 0.0},            {"currency", "EUR"},
    {"cost_basis", 0.0},    {"appreciation_rate", nullptr}, {"last_updated", nullptr},
    {"acquisition_date", nullptr}};
// A transaction with no usable date gets the pinned now, and its category defaults to
// "Uncategorized".
const nlohmann::json kTransactionDefaults = {
    {"user_id", "u"},          {"id", ""},           {"account_id", ""},
    {"amount", 0.0},           {"date", toIsoString(kReadNow)}, {"description", ""},
    {"category", "Uncategorized"}, {"is_income", false}, {"currency", "EUR"},
    {"original_description", nullptr}, {"is_reconciled", false}, {"receipt_path", nullptr},
    {"tags", ""},              {"metadata", nullptr}, {"linked_holding_id", nullptr}};
// Snapshots default to the "auto" source and an empty month.
const nlohmann::json kAccountSnapshotDefaults = {{"user_id", "u"}, {"id", ""},         {"account_id", ""},
                                                 {"month", ""},    {"balance", 0.0},   {"currency", "EUR"},
                                                 {"source", "auto"}};
const nlohmann::json kHoldingSnapshotDefaults = {{"user_id", "u"},  {"id", ""},    {"holding_id", ""},
                                                 {"month", ""},     {"units", 0.0}, {"price_per_unit", 0.0},
                                                 {"currency", "EUR"}, {"source", "auto"}};

// Every column of `defaults` but user_id sent as null.
nlohmann::json allNull(const nlohmann::json& defaults) {
  // user_id is left out because the builder always writes the "u" it is given, so a value in the
  // row could not show in the result.
  nlohmann::json row = nlohmann::json::object();
  for (const auto& [key, value] : defaults.items())
    if (key != "user_id") row[key] = nullptr;
  return row;
}

class SyncRowReaders : public ::testing::Test {
 protected:
  // Pins the clock for each test and resets it afterwards, so the pinned now does not carry over
  // into other suites.
  SyncRowReaders() { Clock::setNowForTesting(kReadNow); }
  ~SyncRowReaders() override { Clock::reset(); }
};

TEST_F(SyncRowReaders, ReadRowsByTheRulesOfEachColumnKind) {
  using Reader = std::function<nlohmann::json(const nlohmann::json&)>;
  // Each case gives a row as it might be pulled and the expected result after reading and
  // rebuilding; the label names the rule under test.
  const struct {
    const char* label;
    Reader read;
    nlohmann::json row;
    nlohmann::json expected;
  } cases[] = {
      {"account, nothing sent", readAccount, nlohmann::json::object(), kAccountDefaults},
      {"account, nulls sent", readAccount, allNull(kAccountDefaults), kAccountDefaults},
      {"holding, nothing sent", readHolding, nlohmann::json::object(), kHoldingDefaults},
      {"holding, nulls sent", readHolding, allNull(kHoldingDefaults), kHoldingDefaults},
      {"transaction, nothing sent", readTransaction, nlohmann::json::object(), kTransactionDefaults},
      {"transaction, nulls sent", readTransaction, allNull(kTransactionDefaults), kTransactionDefaults},
      {"account snapshot, nothing sent", readAccountSnapshot, nlohmann::json::object(), kAccountSnapshotDefaults},
      {"account snapshot, nulls sent", readAccountSnapshot, allNull(kAccountSnapshotDefaults),
       kAccountSnapshotDefaults},
      {"holding snapshot, nothing sent", readHoldingSnapshot, nlohmann::json::object(), kHoldingSnapshotDefaults},
      {"holding snapshot, nulls sent", readHoldingSnapshot, allNull(kHoldingSnapshotDefaults),
       kHoldingSnapshotDefaults},
      {"integers are real numbers", readAccount, {{"balance", 12}, {"target_allocation_pct", -3}},
       with(kAccountDefaults, {{"balance", 12.0}, {"target_allocation_pct", -3.0}})},
      {"other values as their text", readAccount, {{"name", 12}, {"institution", true}, {"id", 7.5}},
       with(kAccountDefaults, {{"name", "12"}, {"institution", "true"}, {"id", "7.5"}})},
      {"present dates parsed", readHolding,
       {{"last_updated", "2024-04-01T09:30:00.000"}, {"acquisition_date", "2020-01-10"},
        {"appreciation_rate", 4}},
       with(kHoldingDefaults, {{"last_updated", "2024-04-01T09:30:00.000"},
                               {"acquisition_date", "2020-01-10T00:00:00.000"},
                               {"appreciation_rate", 4.0}})},
      {"unparsable dates give none", readHolding, {{"last_updated", "yesterday"}, {"acquisition_date", 12}},
       kHoldingDefaults},
      {"unparsable last_synced gives none", readAccount, {{"last_synced", "31/03/2024"}}, kAccountDefaults},
      {"unparsable transaction date gives now", readTransaction, {{"date", "soon"}}, kTransactionDefaults},
      {"tags lose their empty parts, not their spaces", readTransaction, {{"tags", ",a,,b, c"}},
       with(kTransactionDefaults, {{"tags", "a,b, c"}})},
      {"only the boolean true is true", readTransaction, {{"is_income", "true"}, {"is_reconciled", 1}},
       kTransactionDefaults},
      {"booleans", readTransaction, {{"is_income", true}, {"is_reconciled", false}},
       with(kTransactionDefaults, {{"is_income", true}})},
      {"metadata object kept", readTransaction, {{"metadata", {{"a", 1}, {"b", {{"c", "d"}}}}}},
       with(kTransactionDefaults, {{"metadata", {{"a", 1}, {"b", {{"c", "d"}}}}}})},
      {"metadata of another kind gives none", readTransaction, {{"metadata", "{\"a\":1}"}}, kTransactionDefaults},
      {"metadata array gives none", readTransaction, {{"metadata", {1, 2}}}, kTransactionDefaults},
      {"optional texts", readTransaction,
       {{"original_description", "CARD 1234"}, {"receipt_path", ""}, {"linked_holding_id", "h1"}},
       with(kTransactionDefaults,
            {{"original_description", "CARD 1234"}, {"receipt_path", ""}, {"linked_holding_id", "h1"}})},
  };
  // Worked cases: balance 12 reads as 12.0, and name 12, institution true and id 7.5 read as "12",
  // "true" and "7.5". "2020-01-10" parses to midnight, while "yesterday" or 12 as a date gives
  // null, but "soon" as a transaction date gives the pinned now. The tags ",a,,b, c" keep a, b and
  // " c". The text "true" and the number 1 read as false. Metadata given as a string or an array
  // reads as null, and an empty receipt_path stays empty text, not null.
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.read(c.row)) << c.label;
}

TEST_F(SyncRowReaders, TagsAreSplitOnCommasWithoutTrimming) {
  // Empty parts before, between and after commas are dropped; a leading space stays with its tag.
  const auto transaction = SyncService::transactionFromCloudRow({{"tags", ",a,,b, c"}});
  EXPECT_EQ((std::vector<std::string>{"a", "b", " c"}), transaction.tags());
  // An empty string and a string of commas both give no tags.
  EXPECT_TRUE(SyncService::transactionFromCloudRow({{"tags", ""}}).tags().empty());
  EXPECT_TRUE(SyncService::transactionFromCloudRow({{"tags", ",,"}}).tags().empty());
}

TEST_F(SyncRowReaders, PulledHoldingTakesTheAnnualPeriod) {
  const auto holding = SyncService::holdingFromCloudRow({{"id", "h1"}, {"appreciation_rate", 1.5}});
  // The period is not read from the row, so a pulled holding gets "annual" whatever was pushed.
  EXPECT_EQ("annual", holding.appreciationRatePeriod());
  EXPECT_EQ(1.5, holding.appreciationRate());
}

TEST_F(SyncRowReaders, NumberColumnHoldingAnotherTypeIsRefusedNamingTableRowAndColumn) {
  using Read = std::function<void()>;
  // Each case puts a non-number in a number column: text, a boolean, an array or an object.
  const struct {
    Read read;
    const char* message;
  } cases[] = {
      {[] { SyncService::transactionFromCloudRow({{"id", "t1"}, {"amount", "12"}}); },
       "Cannot read transactions row t1: amount is not a number (\"12\")"},
      {[] { SyncService::accountFromCloudRow({{"id", "a1"}, {"balance", true}}); },
       "Cannot read accounts row a1: balance is not a number (true)"},
      {[] { SyncService::holdingFromCloudRow({{"id", "h1"}, {"appreciation_rate", {1}}}); },
       "Cannot read investment_holdings row h1: appreciation_rate is not a number ([1])"},
      {[] { SyncService::accountSnapshotCompanionFromCloudRow({{"id", "s1"}, {"balance", "0"}}); },
       "Cannot read account_snapshots row s1: balance is not a number (\"0\")"},
      {[] { SyncService::holdingSnapshotCompanionFromCloudRow({{"units", {{"n", 1}}}}); },
       "Cannot read holding_snapshots row : units is not a number ({\"n\":1})"},
  };
  for (const auto& c : cases) {
    try {
      c.read();
      ADD_FAILURE() << "no error for: " << c.message;
    } catch (const CloudRowError& e) {
      // The message carries the table, the row id and the offending value as JSON text. With no id
      // column, as in the holding snapshot case, the id part is empty, giving "row :".
      EXPECT_EQ(std::string(c.message), e.what());
    }
  }
}

}  // namespace
}  // namespace vandrelle
