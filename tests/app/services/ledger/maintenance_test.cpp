#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/services/ledger/full_state_fixture.h"
#include "app/services/ledger/record_mappers.h"

namespace vandrelle::testkit {
namespace {

using Json = nlohmann::ordered_json;

class MaintenanceTest : public FullStateTest {
 protected:
  void storeAccount(const std::string& id, const std::string& name, const std::string& type = "checking") {
    storeRow(DriftAccount{.id = id, .name = name, .type = type, .currency = "EUR", .assetClass = "cash",
                          .region = "global"});
  }
  void storeHolding(const std::string& id, const std::string& accountId, const std::string& symbol,
                    const std::string& name, const std::string& assetClass = "stocks") {
    storeRow(DriftInvestmentHolding{.id = id, .accountId = accountId, .symbol = symbol, .name = name,
                                    .assetClass = assetClass, .region = "global", .units = 1, .price = 10,
                                    .currency = "EUR"});
  }
  void storeTransaction(const std::string& id, const std::string& accountId, const std::string& metadata,
                        const std::optional<std::string>& linkedHoldingId = std::nullopt) {
    storeRow(DriftTransaction{.id = id, .accountId = accountId, .amount = 5, .date = "2024-04-01T00:00:00.000",
                              .description = "Buy", .category = "Investments", .currency = "EUR", .tags = "",
                              .metadata = metadata, .linkedHoldingId = linkedHoldingId});
  }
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
  const TypeCase cases[] = {{"investment", "broker"},   {"asset", "broker"},
                            {"credit_card", "line_of_credit"}, {"loan", "line_of_credit"},
                            {"mortgage", "line_of_credit"},    {"Investment", "Investment"},
                            {"savings", "savings"},            {"debt", "debt"}};
  for (const auto& c : cases) storeAccount(std::string("a-") + c.stored, "Account", c.stored);
  storeHolding("h1", "a-savings", "BTC", "Bitcoin", "crypto");
  storeHolding("h2", "a-savings", "ETH", "Ether", "Crypto");
  storeHolding("h3", "deleted-account", "X", "Orphan");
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
  EXPECT_EQ("cryptos", holdings[0].assetClass);
  EXPECT_EQ("Crypto", holdings[1].assetClass);
  EXPECT_EQ(1u, rowsOf<DriftHoldingSnapshot>().size()) << "only the holding row goes";
}

TEST_F(MaintenanceTest, PendingLinksResolveByIdThenByAccountAndSymbolAndReplaceTheirKeys) {
  storeAccount("a1", "Main Broker");
  storeAccount("a2", "Other");
  storeHolding("h1", "a1", "AAPL", "Apple");
  storeHolding("h2", "a2", "AAPL", "Apple Inc");
  storeHolding("h3", "a1", "VWCE", "Vanguard All-World");
  storeTransaction("t-id", "a1", R"({"import_source":"csv","import_linked_holding_id":"h3"})");
  storeTransaction("t-account", "a1",
                   R"({"import_linked_holding_id":"missing","import_linked_holding_symbol":"aapl",)"
                   R"("import_linked_holding_name":"","import_linked_holding_account":"main-broker"})");
  storeTransaction("t-ambiguous", "a1", R"({"import_linked_holding_symbol":"AAPL"})");
  storeTransaction("t-linked", "a1", R"({"import_linked_holding_id":"h3"})", "h1");
  storeTransaction("t-plain", "a1", R"({"import_source":"csv"})");

  EXPECT_EQ(2, await(DatabaseService::resolvePendingLinkedTransactions()));

  const auto byId = storedTransaction("t-id");
  EXPECT_EQ(std::optional<std::string>("h3"), byId->linkedHoldingId);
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

}  // namespace
}  // namespace vandrelle::testkit
