/*
 * Checks how each store row type converts to and from JSON and text. One fully set row of every
 * table goes through insert and select, then through toJson, JSON text and fromJson, and must come
 * back equal with the same hash. Further tests fix the member order and kinds that toJson writes,
 * the value kinds fromJson accepts for each field, and the toString form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "app/database/app_database.h"
#include "app/database/data_errors.h"
#include "app/database/real_text.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;
using testkit::TempDataHome;

// One row of every table with every field set; reals whole and fractional.
const auto kFullRows = std::make_tuple(
    DriftAccount{.id = "a1", .name = "Main", .type = "checking", .balance = 12, .currency = "USD",
                 .institution = "Bank", .lastSynced = "2024-03-05T14:30:00.000", .assetClass = "cash",
                 .region = "europe", .countryCode = "DE", .targetAllocationPct = 12.5},
    DriftInvestmentHolding{.id = "h1", .accountId = "a2", .symbol = "VWCE", .name = "All World",
                           .assetClass = "etf", .region = "global", .countryCode = "", .sector = "mixed",
                           .units = 3.25, .price = 101.1, .currency = "EUR", .costBasis = 300,
                           .appreciationRate = 4.5, .appreciationRatePeriod = "monthly",
                           .lastUpdated = "2024-03-05T14:30:00.000123", .acquisitionDate = "2023-01-01T00:00:00.000"},
    DriftTransaction{.id = "t1", .accountId = "a1", .amount = 42.1, .date = "2024-03-05T00:00:00.000",
                     .description = "Groceries", .category = "Food", .isIncome = false, .currency = "EUR",
                     .originalDescription = "REWE 123", .isReconciled = true, .receiptPath = "/tmp/r.jpg",
                     .tags = "food,weekly", .metadata = R"({"k":"v"})", .linkedHoldingId = "h1"},
    DriftBudget{.id = "b1", .category = "Groceries", .monthlyLimit = 400, .currency = "EUR", .periodType = "weekly",
                .rolloverAmount = 20.5, .alertThresholds = "50,100", .isEnvelopeBudget = true},
    DriftRecurringTransaction{.id = "r1", .accountId = "a1", .amount = 9.99, .description = "Music",
                              .category = "Subscriptions", .isIncome = true, .currency = "EUR",
                              .frequency = "yearly", .nextDate = "2024-04-01T00:00:00.000", .isActive = false,
                              .linkedHoldingId = "h1"},
    DriftSavingsGoal{.id = "g1", .name = "Trip", .targetAmount = 2000, .currentAmount = 250.75,
                     .targetDate = "2025-06-01T00:00:00.000", .currency = "EUR", .colorValue = 4287322667,
                     .iconCodePoint = 58713},
    DriftLinkedAccount{.id = "l1", .provider = "bank", .providerConnectionId = "c1", .providerAccountId = "p1",
                       .localAccountId = "a1", .institutionName = "Bank", .institutionLogo = "logo",
                       .lastSynced = "2024-03-05T14:30:00.000", .status = "active"},
    DriftAccountSnapshot{.id = "s1", .accountId = "a1", .month = "2024-03", .balance = -5, .currency = "EUR",
                         .source = "manual"},
    DriftHoldingSnapshot{.id = "hs1", .holdingId = "h1", .month = "2024-03", .units = 3, .pricePerUnit = 0.1,
                         .currency = "USD", .source = "auto"},
    DriftAssetPriceCache{.ticker = "VWCE", .assetClass = "etf", .date = "2024-03-05", .price = 101.1,
                         .lastUpdated = "2024-03-05T14:30:00.000"});

// Dumping to text and parsing again makes numbers pass through their written form, so a whole real
// such as 12 must still read back as a real.
template <StoreRow Row>
Row throughJsonText(const Row& row) {
  return fromJson<Row>(Json::parse(toJson(row).dump()));
}

TEST(RowJson, EveryTableRoundTripsThroughTheStoreAndJsonText) {
  TempDataHome home;
  AppDatabase database(openConnection());
  // The fold over the comma operator runs the lambda once per row, in tuple order.
  std::apply(
      [&](const auto&... rows) {
        (
            [&](const auto& row) {
              using Row = std::decay_t<decltype(row)>;
              // Each row type names its own table, so one lambda serves all ten rows.
              const auto& table = Row::TableType::instance();
              SCOPED_TRACE(table.name());
              // Insert and select share one run; the store starts empty in the fresh data home, so
              // the select returns just this row.
              auto stored = database.run([&](SqlSession& s) {
                table.insert(s, row);
                return table.select(s);
              }).wait();
              // The stored row must equal the inserted one field for field, which covers the
              // mapping of every column.
              ASSERT_EQ(1u, stored.size());
              EXPECT_EQ(row, stored[0]) << toString(stored[0]);
              EXPECT_EQ(row, throughJsonText(stored[0])) << toJson(stored[0]).dump();
              // The hash must survive the JSON trip too, not only equality.
              EXPECT_EQ(hashCode(row), hashCode(throughJsonText(row)));
            }(rows),
            ...);
      },
      kFullRows);
}

TEST(RowJson, MembersKeepColumnOrderAndKinds) {
  // Only the required fields are set; the rest keep their defaults: false flags, empty tags and
  // empty optionals.
  const DriftTransaction sparse{.id = "t1", .accountId = "a1", .amount = 12, .date = "2024-03-05T00:00:00.000",
                                .description = "Rent", .category = "Housing", .currency = "EUR"};
  // Members follow column order, the whole amount 12 is written as 12.0, and empty optional fields
  // appear as null rather than being left out.
  EXPECT_EQ(R"({"id":"t1","accountId":"a1","amount":12.0,"date":"2024-03-05T00:00:00.000",)"
            R"("description":"Rent","category":"Housing","isIncome":false,"currency":"EUR",)"
            R"("originalDescription":null,"isReconciled":false,"receiptPath":null,"tags":"",)"
            R"("metadata":null,"linkedHoldingId":null})",
            toJson(sparse).dump());
  EXPECT_EQ(sparse, throughJsonText(sparse));

  // colorValue is an integer field, so its large value is written as a plain integer with no
  // decimal point.
  const DriftSavingsGoal goal = std::get<DriftSavingsGoal>(kFullRows);
  EXPECT_EQ(R"({"id":"g1","name":"Trip","targetAmount":2000.0,"currentAmount":250.75,)"
            R"("targetDate":"2025-06-01T00:00:00.000","currency":"EUR","colorValue":4287322667,)"
            R"("iconCodePoint":58713})",
            toJson(goal).dump());
}

// The JSON of a row with one member replaced (or removed, for a null `value`
// given as `kRemove`).
const Json kRemove = Json::value_t::discarded;
template <StoreRow Row>
Json withMember(const Row& row, const std::string& key, const Json& value) {
  Json object = toJson(row);
  // A discarded value marks removal, so that null stays usable as a real replacement value.
  if (value.is_discarded()) {
    object.erase(key);
  } else {
    // Assigning through the key also adds a member the row lacks, which the unknown-key case
    // needs.
    object[key] = value;
  }
  return object;
}

// Only RowTypeError becomes an outcome; any other exception escapes and fails the test.
std::string jsonReadOutcome(const std::function<std::string()>& read) {
  try {
    return read();
  } catch (const RowTypeError&) {
    return "type error";
  }
}

struct TypeRuleCase {
  const char* label;
  std::function<std::string()> read;
  const char* expected;
};

// Short alias for use inside the case lambdas, which capture nothing.
const auto& full = kFullRows;
// Together the cases fix the rules: an integer may fill a real field (3 reads as 3.0) but a real
// never fills an integer field, even when whole; flags take only JSON booleans; a missing or null
// value is an error for a non-null field and reads as empty for a nullable one; unknown keys are
// ignored; and a value too large for a signed 64-bit integer is rejected.
const TypeRuleCase kTypeRules[] = {
    {"integer number in a real field",
     [] { return realText(fromJson<DriftHoldingSnapshot>(withMember(std::get<DriftHoldingSnapshot>(full), "units", 3)).units); },
     "3.0"},
    {"whole real in an integer field",
     [] { return std::to_string(fromJson<DriftSavingsGoal>(withMember(std::get<DriftSavingsGoal>(full), "colorValue", 7.0)).colorValue); },
     "type error"},
    {"integer in an integer field",
     [] { return std::to_string(fromJson<DriftSavingsGoal>(withMember(std::get<DriftSavingsGoal>(full), "colorValue", 7)).colorValue); },
     "7"},
    {"number in a boolean field",
     [] { return std::to_string(fromJson<DriftTransaction>(withMember(std::get<DriftTransaction>(full), "isIncome", 1)).isIncome); },
     "type error"},
    {"string in a boolean field",
     [] { return std::to_string(fromJson<DriftTransaction>(withMember(std::get<DriftTransaction>(full), "isIncome", "true")).isIncome); },
     "type error"},
    {"missing non-null text",
     [] { return fromJson<DriftTransaction>(withMember(std::get<DriftTransaction>(full), "tags", kRemove)).tags; },
     "type error"},
    {"null in a non-null real",
     [] { return realText(fromJson<DriftTransaction>(withMember(std::get<DriftTransaction>(full), "amount", nullptr)).amount); },
     "type error"},
    {"missing nullable text",
     [] { return fromJson<DriftTransaction>(withMember(std::get<DriftTransaction>(full), "metadata", kRemove)).metadata.value_or("none"); },
     "none"},
    {"number in a text field",
     [] { return fromJson<DriftAccount>(withMember(std::get<DriftAccount>(full), "name", 5)).name; },
     "type error"},
    {"text in a real field",
     [] { return realText(fromJson<DriftAccount>(withMember(std::get<DriftAccount>(full), "balance", "12")).balance); },
     "type error"},
    {"integer above the 64-bit range",
     [] { return std::to_string(fromJson<DriftSavingsGoal>(withMember(std::get<DriftSavingsGoal>(full), "iconCodePoint", Json::parse("18446744073709551615"))).iconCodePoint); },
     "type error"},
    {"unknown key",
     [] { return std::to_string(fromJson<DriftAccount>(withMember(std::get<DriftAccount>(full), "futureColumn", 1)) == std::get<DriftAccount>(full)); },
     "1"},
    {"not an object",
     [] { return fromJson<DriftBudget>(Json::array()).id; },
     "type error"},
};

TEST(RowJson, FromJsonAcceptsOnlyEachFieldsOwnKind) {
  for (const auto& c : kTypeRules) EXPECT_EQ(c.expected, jsonReadOutcome(c.read)) << c.label;
}

// Reals print with a decimal point even when whole (400.0, 0.0) and flags print as words.
TEST(RowText, BudgetReadsAsItsFieldsInColumnOrder) {
  const DriftBudget budget{.id = "b1", .category = "Groceries", .monthlyLimit = 400, .currency = "EUR",
                           .periodType = "monthly", .rolloverAmount = 0, .alertThresholds = "90",
                           .isEnvelopeBudget = false};
  EXPECT_EQ("DriftBudget(id: b1, category: Groceries, monthlyLimit: 400.0, currency: EUR, periodType: monthly, "
            "rolloverAmount: 0.0, alertThresholds: 90, isEnvelopeBudget: false)",
            toString(budget));
}

}  // namespace
}  // namespace vandrelle
