/*
 * Sets up a test fixture that loads the preference store in its constructor. It also wraps the
 * full-state export and import so that tests handle documents and error messages as plain strings.
 * `exportError` turns anything the export throws into a message, and `importText` passes the
 * import's outcome through `errorOf`. `storeOneRowInEveryTable` writes one row per table, and the
 * rows are linked to each other: the transaction, account snapshot and linked account point at
 * account a1, and the transaction and holding snapshot point at holding h1. The preference helpers
 * go straight to `AppStorage`, so a test can set up and check keys apart from any document.
 */
#include "tests/app/services/ledger/full_state_fixture.h"

#include "app/services/app_storage.h"

namespace vandrelle::testkit {

// Every preference read or write in the tests depends on this initialisation, so the constructor
// waits for it before any test body runs.
FullStateTest::FullStateTest() { await(AppStorage::init()); }

std::string FullStateTest::exportText() { return await(DatabaseService::exportToJson()); }

std::string FullStateTest::exportError() {
  // The catch-all takes exceptions of any type, so a failing export becomes a message that the
  // test can compare instead of escaping the test body.
  try {
    exportText();
    return "";
  } catch (...) {
    return describe(std::current_exception());
  }
}

std::string FullStateTest::importText(const std::string& text) {
  return errorOf(DatabaseService::importFromJson(text));
}

void FullStateTest::setPreference(const std::string& key, const std::string& value) {
  await(AppStorage::setString(key, value));
}

// This read is not awaited, and a key that was never written comes back as nullopt. Several import
// tests rely on that to show a key was not imported.
std::optional<std::string> FullStateTest::preference(const std::string& key) { return AppStorage::getString(key); }

// Every value here is already in the form the import stores unchanged: lowercase types and asset
// classes, a set appreciation period, and full date-time texts. That is why an export, import and
// second export of these rows gives the same text.
void FullStateTest::storeOneRowInEveryTable() {
  storeRow(DriftAccount{.id = "a1", .name = "Main", .type = "broker", .balance = 1250.5, .currency = "EUR",
                        .institution = "Bank", .lastSynced = "2024-04-01T09:00:00.000", .assetClass = "cash",
                        .region = "global", .countryCode = "DE", .targetAllocationPct = 10});
  // The non-ASCII description, the comma-separated tags and the JSON object held as text in
  // metadata all have to survive the round trip exactly.
  storeRow(DriftTransaction{.id = "t1", .accountId = "a1", .amount = 42.25, .date = "2024-04-02T00:00:00.000",
                            .description = "Café", .category = "Food", .isIncome = false, .currency = "EUR",
                            .originalDescription = "CAFE 123", .isReconciled = true, .tags = "a,b",
                            .metadata = R"({"import_source":"csv"})", .linkedHoldingId = "h1"});
  storeRow(DriftBudget{.id = "b1", .category = "Food", .monthlyLimit = 400, .currency = "EUR",
                       .periodType = "monthly", .rolloverAmount = 0, .alertThresholds = "75,90,100"});
  storeRow(DriftRecurringTransaction{.id = "r1", .accountId = "a1", .amount = 9.99, .description = "Music",
                                     .category = "Fun", .currency = "EUR", .frequency = "monthly",
                                     .nextDate = "2024-05-01T00:00:00.000", .isActive = true});
  storeRow(DriftSavingsGoal{.id = "g1", .name = "Trip", .targetAmount = 3000, .currentAmount = 120,
                            .targetDate = "2025-01-01T00:00:00.000", .currency = "EUR", .colorValue = 4287322667,
                            .iconCodePoint = 58713});
  storeRow(DriftLinkedAccount{.id = "l1", .provider = "p", .providerConnectionId = "c", .providerAccountId = "x",
                              .localAccountId = "a1", .institutionName = "Bank", .institutionLogo = "logo",
                              .status = "active"});
  storeRow(DriftInvestmentHolding{.id = "h1", .accountId = "a1", .symbol = "AAPL", .name = "Apple",
                                  .assetClass = "stocks", .region = "us", .units = 3, .price = 150.5,
                                  .currency = "USD", .costBasis = 400, .appreciationRate = 7,
                                  .appreciationRatePeriod = "annual", .acquisitionDate = "2023-01-01T00:00:00.000"});
  storeRow(DriftAccountSnapshot{.id = "s1", .accountId = "a1", .month = "2024-03", .balance = 1000,
                                .currency = "EUR", .source = "manual"});
  storeRow(DriftHoldingSnapshot{.id = "hs1", .holdingId = "h1", .month = "2024-03", .units = 3,
                                .pricePerUnit = 140, .currency = "USD", .source = "auto"});
  // This is the only row keyed by ticker and date instead of an id field.
  storeRow(DriftAssetPriceCache{.ticker = "AAPL", .assetClass = "stocks", .date = "2024-03-31", .price = 140,
                                .lastUpdated = "2024-04-01T00:00:00.000"});
}

}  // namespace vandrelle::testkit
