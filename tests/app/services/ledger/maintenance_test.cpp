/*
 * Tests the ledger maintenance steps on rows written straight into the store: storeRow puts raw
 * Drift records in, a DatabaseService maintenance call runs, and rowsOf reads the rows back.
 * Covered are the legacy account-type fold, resolving pending holding links from import metadata,
 * shrinking duplicate automatic snapshots, and the background chain that runs the steps in order
 * and logs a failing step to stderr instead of throwing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/services/ledger/holdings_fixture.h"
#include "tests/app/services/ledger/store_rows.h"

namespace vandrelle::testkit {
namespace {

using Json = nlohmann::ordered_json;

// Market data answers from a local server, since linking and gap filling may
// ask for prices.
class MaintenanceTest : public HoldingsTest {
 protected:
  // An EUR account row with the cash asset class; only the type varies between cases.
  void storeAccount(const std::string& id, const std::string& name, const std::string& type = "checking") {
    storeRow(DriftAccount{.id = id, .name = name, .type = type, .currency = "EUR", .assetClass = "cash",
                          .region = "global"});
  }
  // A holding row of one unit at 10 EUR; symbol, name and asset class are the fields the link
  // resolver and the type fold look at.
  void storeHoldingRow(const std::string& id, const std::string& accountId, const std::string& symbol,
                       const std::string& name, const std::string& assetClass = "stocks") {
    storeRow(DriftInvestmentHolding{.id = id, .accountId = accountId, .symbol = symbol, .name = name,
                                    .assetClass = assetClass, .region = "global", .units = 1, .price = 10,
                                    .currency = "EUR"});
  }
  // A 5 EUR purchase on 1 April 2024; `metadata` is the raw JSON the link resolver reads and
  // `linkedHoldingId` an already stored link.
  void storeTransaction(const std::string& id, const std::string& accountId, const std::string& metadata,
                        const std::optional<std::string>& linkedHoldingId = std::nullopt) {
    storeRow(DriftTransaction{.id = id, .accountId = accountId, .amount = 5, .date = "2024-04-01T00:00:00.000",
                              .description = "Buy", .category = "Investments", .currency = "EUR", .tags = "",
                              .metadata = metadata, .linkedHoldingId = linkedHoldingId});
  }
  void storeAutoSnapshot(const std::string& id, const std::string& holdingId, const std::string& month,
                         double units, double price) {
    storeRow(DriftHoldingSnapshot{.id = id, .holdingId = holdingId, .month = month, .units = units,
                                  .pricePerUnit = price, .currency = "EUR", .source = "auto"});
  }
  // An account snapshot with balance 1; its `source` decides whether duplicate cleanup may remove
  // it.
  void storeAccountRow(const std::string& id, const std::string& accountId, const std::string& month,
                       const std::string& source) {
    storeRow(DriftAccountSnapshot{.id = id, .accountId = accountId, .month = month, .balance = 1, .currency = "EUR",
                                  .source = source});
  }
  // Scans every stored transaction row and returns the first with the id, or nullopt.
  std::optional<DriftTransaction> storedTransaction(const std::string& id) {
    for (auto& row : rowsOf<DriftTransaction>())
      if (row.id == id) return row;
    return std::nullopt;
  }
};

TEST_F(MaintenanceTest, NormalizeAccountTypesFoldsLegacyValuesAndDeletesHoldingsWithoutAccount) {
  struct TypeCase {
    const char* stored;
    const char* expected;
  };
  // Only exact legacy values fold ("investment" to broker, credit and loan kinds to
  // line_of_credit); "Investment" and "debt" stay as stored, unlike in the import normalizer.
  const TypeCase cases[] = {{"investment", "broker"},   {"asset", "broker"},
                            {"credit_card", "line_of_credit"}, {"loan", "line_of_credit"},
                            {"mortgage", "line_of_credit"},    {"Investment", "Investment"},
                            {"savings", "savings"},            {"debt", "debt"}};
  // Each account id is "a-" plus its stored type, which the check below uses to find its case.
  for (const auto& c : cases) storeAccount(std::string("a-") + c.stored, "Account", c.stored);
  storeHoldingRow("h1", "a-savings", "BTC", "Bitcoin", "crypto");
  storeHoldingRow("h2", "a-savings", "ETH", "Ether", "Crypto");
  // h3's account does not exist, so the fold deletes it; its manual snapshot hs stays behind.
  storeHoldingRow("h3", "deleted-account", "X", "Orphan");
  storeRow(DriftHoldingSnapshot{.id = "hs", .holdingId = "h3", .month = "2024-03", .units = 1, .pricePerUnit = 1,
                                .currency = "EUR", .source = "manual"});

  await(DatabaseService::normalizeAccountTypes());

  for (const auto& account : rowsOf<DriftAccount>()) {
    const auto c = std::find_if(std::begin(cases), std::end(cases),
                                [&](const TypeCase& c) { return account.id == std::string("a-") + c.stored; });
    ASSERT_NE(std::end(cases), c) << account.id;
    EXPECT_EQ(c->expected, account.type) << c->stored;
  }
  const auto holdings = rowsOf<DriftInvestmentHolding>();
  ASSERT_EQ(2u, holdings.size());
  // Only the exact "crypto" is renamed to "cryptos"; "Crypto" keeps its case.
  EXPECT_EQ("cryptos", holdings[0].assetClass);
  EXPECT_EQ("Crypto", holdings[1].assetClass);
  EXPECT_EQ(1u, rowsOf<DriftHoldingSnapshot>().size()) << "only the holding row goes";
}

TEST_F(MaintenanceTest, PendingLinksResolveByIdThenByAccountAndSymbolAndReplaceTheirKeys) {
  storeAccount("a1", "Main Broker");
  storeAccount("a2", "Other");
  storeHoldingRow("h1", "a1", "AAPL", "Apple");
  storeHoldingRow("h2", "a2", "AAPL", "Apple Inc");
  storeHoldingRow("h3", "a1", "VWCE", "Vanguard All-World");
  storeTransaction("t-id", "a1", R"({"import_source":"csv","import_linked_holding_id":"h3"})");
  // The id "missing" matches nothing, so symbol "aapl" in any case, together with the account key
  // "main-broker" for the account named "Main Broker", narrows the two AAPL holdings to h1.
  storeTransaction("t-account", "a1",
                   R"({"import_linked_holding_id":"missing","import_linked_holding_symbol":"aapl",)"
                   R"("import_linked_holding_name":"","import_linked_holding_account":"main-broker"})");
  // A symbol alone matches both h1 and h2, so this one stays unlinked with its metadata untouched.
  storeTransaction("t-ambiguous", "a1", R"({"import_linked_holding_symbol":"AAPL"})");
  // Already linked: the stored h1 stands even though the metadata names h3, and it is not counted.
  storeTransaction("t-linked", "a1", R"({"import_linked_holding_id":"h3"})", "h1");
  storeTransaction("t-plain", "a1", R"({"import_source":"csv"})");

  EXPECT_EQ(2, await(DatabaseService::resolvePendingLinkedTransactions()));

  const auto byId = storedTransaction("t-id");
  EXPECT_EQ(std::optional<std::string>("h3"), byId->linkedHoldingId);
  // The link keys, the empty name included, are removed and the fixed clock time is recorded as
  // resolved_at; other keys such as import_source stay.
  EXPECT_EQ(Json::parse(R"({"import_source":"csv","import_linked_holding_resolved_at":"2024-04-15T12:00:00.000"})"),
            Json::parse(*byId->metadata));
  const auto byAccount = storedTransaction("t-account");
  EXPECT_EQ(std::optional<std::string>("h1"), byAccount->linkedHoldingId);
  EXPECT_EQ(Json::parse(R"({"import_linked_holding_resolved_at":"2024-04-15T12:00:00.000"})"),
            Json::parse(*byAccount->metadata));
  const auto ambiguous = storedTransaction("t-ambiguous");
  EXPECT_EQ(std::nullopt, ambiguous->linkedHoldingId);
  EXPECT_EQ(R"({"import_linked_holding_symbol":"AAPL"})", ambiguous->metadata);
  EXPECT_EQ(std::optional<std::string>("h1"), storedTransaction("t-linked")->linkedHoldingId);
  EXPECT_EQ(std::nullopt, storedTransaction("t-plain")->linkedHoldingId);

  EXPECT_EQ(0, await(DatabaseService::resolvePendingLinkedTransactions())) << "nothing is left to link";
}

template <class Row>
std::vector<std::string> idsOfRows() {
  std::vector<std::string> ids;
  for (const auto& row : rowsOf<Row>()) ids.push_back(row.id);
  return ids;
}

// Within one month and source "auto" only the first row survives: s1 over s2 and x1 over x2 and
// x3. Manual rows and other months are kept.
TEST_F(MaintenanceTest, DuplicateAutomaticRowsShrinkToTheFirstAndTheHoldingIsResyncedAfterEach) {
  storeAccount("a1", "Broker");
  // Starts at 9 units at 9, so the resync below is visible.
  storeRow(DriftInvestmentHolding{.id = "h1", .accountId = "a1", .symbol = "", .name = "Flat", .assetClass = "cash",
                                  .region = "global", .units = 9, .price = 9, .currency = "EUR"});
  storeAccountRow("s1", "a1", "2024-01", "auto");
  storeAccountRow("s2", "a1", "2024-01", "auto");
  storeAccountRow("s3", "a1", "2024-01", "manual");
  storeAccountRow("s4", "a1", "2024-02", "auto");
  storeRow(DriftHoldingSnapshot{.id = "m1", .holdingId = "h1", .month = "2024-01", .units = 5, .pricePerUnit = 5,
                                .currency = "EUR", .source = "manual"});
  storeAutoSnapshot("x1", "h1", "2024-03", 1, 10);
  storeAutoSnapshot("x2", "h1", "2024-03", 2, 20);
  storeAutoSnapshot("x3", "h1", "2024-03", 3, 30);

  await(DatabaseService::cleanupDuplicateAutoSnapshots());

  EXPECT_EQ((std::vector<std::string>{"s1", "s3", "s4"}), idsOfRows<DriftAccountSnapshot>());
  EXPECT_EQ((std::vector<std::string>{"m1", "x1"}), idsOfRows<DriftHoldingSnapshot>());
  // After cleanup the holding shows x1's 1 unit at 10, not m1's 5 at 5 nor the stored 9 at 9, and
  // the account balance becomes 1 × 10.
  const auto holding = storedHolding("h1");
  EXPECT_EQ(1, holding.units());
  EXPECT_EQ(10, holding.price());
  EXPECT_EQ(10, rowsOf<DriftAccount>().front().balance) << "the account follows its holdings";
}

// The lines of `captured` that the maintenance wrote.
std::vector<std::string> maintenanceLines(const std::string& captured) {
  // Only lines with the maintenance error prefix are kept, so other stderr output cannot fail the
  // tests.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < captured.size()) {
    const auto end = captured.find('\n', start);
    // With no newline left, end is npos and substr clamps the length to the rest of the text, so
    // the last line is still checked before the break.
    const std::string line = captured.substr(start, end - start);
    if (line.starts_with("Background maintenance error: ")) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// A single run must create the recurring entry for 1 April and link t1 to "Gold" through the name
// "gold". It must also leave one 2024-03 automatic row, with gap filling adding 2024-02 and
// 2024-04.
TEST_F(MaintenanceTest, BackgroundMaintenanceRunsEveryStepInOrderAndLogsNothing) {
  storeAccount("a1", "Broker");
  storeHoldingRow("h1", "a1", "", "Gold", "cash");
  storeRow(DriftRecurringTransaction{.id = "r1", .accountId = "a1", .amount = 5, .description = "Savings plan",
                                     .category = "Investments", .currency = "EUR", .frequency = "monthly",
                                     .nextDate = "2024-04-01T00:00:00.000", .isActive = true});
  storeTransaction("t1", "a1", R"({"import_linked_holding_name":"gold"})");
  storeAccountRow("s1", "a1", "2024-01", "manual");
  storeAccountRow("s2", "a1", "2024-03", "auto");
  storeAccountRow("s3", "a1", "2024-03", "auto");

  // Stderr is captured because a failing step is reported there, not thrown from the task.
  testing::internal::CaptureStderr();
  await(DatabaseService::runBackgroundMaintenance());
  const std::string captured = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(maintenanceLines(captured).empty()) << captured;
  EXPECT_TRUE(storedTransaction("rt-r1-2024-04-01T00:00:00.000")) << "the recurring engine ran";
  EXPECT_EQ(std::optional<std::string>("h1"), storedTransaction("t1")->linkedHoldingId);
  EXPECT_EQ((std::vector<std::string>{"2024-01 manual 1", "2024-02 auto 1", "2024-03 auto 1", "2024-04 auto 1"}),
            accountRows("a1"))
      << "the duplicate went before the gaps were filled";
}

// The awaited task completes without throwing. The bad next date shows up only as one log line,
// and linking, which comes later in the chain, never touches t1.
TEST_F(MaintenanceTest, AFailingStepWritesOneLogLineAndStopsTheChain) {
  storeAccount("a1", "Broker");
  storeHoldingRow("h1", "a1", "", "Gold", "cash");
  // A series whose next date no read can take: the recurring engine fails.
  storeRow(DriftRecurringTransaction{.id = "r1", .accountId = "a1", .amount = 5, .description = "Plan",
                                     .category = "Investments", .currency = "EUR", .frequency = "monthly",
                                     .nextDate = "someday", .isActive = true});
  storeTransaction("t1", "a1", R"({"import_linked_holding_name":"gold"})");

  testing::internal::CaptureStderr();
  await(DatabaseService::runBackgroundMaintenance());
  const std::string captured = testing::internal::GetCapturedStderr();

  EXPECT_EQ((std::vector<std::string>{R"(Background maintenance error: Invalid date-time text: "someday")"}),
            maintenanceLines(captured))
      << captured;
  EXPECT_EQ(std::nullopt, storedTransaction("t1")->linkedHoldingId) << "no step after the failed one ran";
}

}  // namespace
}  // namespace vandrelle::testkit
