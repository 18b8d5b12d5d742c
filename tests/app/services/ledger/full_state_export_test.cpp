#include <gtest/gtest.h>

#include <limits>

#include "tests/app/services/ledger/full_state_fixture.h"

namespace vandrelle::testkit {
namespace {

using FullStateExportTest = FullStateTest;

TEST_F(FullStateExportTest, AnEmptyStoreExportsTenEmptyListsAndOnlyTheApplicationPreferences) {
  setPreference("user_base_currency", "USD");
  setPreference("sb-127-auth-token", R"({"access_token":"secret"})");
  setPreference("goal_config_g1", R"({"accountIds":[]})");
  setPreference("unrelated_key", "x");

  EXPECT_EQ(
      R"({"accounts":[],"transactions":[],"budgets":[],"recurringTransactions":[],"savingsGoals":[],)"
      R"("linkedAccounts":[],"investmentHoldings":[],"accountSnapshots":[],"holdingSnapshots":[],)"
      R"("assetPriceCache":[],"preferences":{"user_base_currency":"USD","goal_config_g1":"{\"accountIds\":[]}"},)"
      R"("version":3,"exportedAt":"2024-04-15T12:00:00.000"})",
      exportText());
}

TEST_F(FullStateExportTest, RowsCarryEveryColumnWithRealsAsRealsAndTextAsItStands) {
  storeRow(DriftAccount{.id = "a1", .name = "Épargne – 東京", .type = "savings", .balance = 12, .currency = "EUR",
                        .assetClass = "cash", .region = "global"});
  storeRow(DriftSavingsGoal{.id = "g1", .name = "Trip \"north\"", .targetAmount = 0.1, .currency = "EUR",
                            .colorValue = 4287322667, .iconCodePoint = 58713});

  const std::string text = exportText();
  EXPECT_NE(std::string::npos,
            text.find(R"("accounts":[{"id":"a1","name":"Épargne – 東京","type":"savings","balance":12.0,)"
                      R"("currency":"EUR","institution":"","lastSynced":null,"assetClass":"cash","region":"global",)"
                      R"("countryCode":"","targetAllocationPct":0.0}])"))
      << text;
  EXPECT_NE(std::string::npos,
            text.find(R"("savingsGoals":[{"id":"g1","name":"Trip \"north\"","targetAmount":0.1,"currentAmount":0.0,)"
                      R"("targetDate":null,"currency":"EUR","colorValue":4287322667,"iconCodePoint":58713}])"))
      << text;
}

TEST_F(FullStateExportTest, ARealThatIsNotFiniteFailsTheExportNamingTheRow) {
  storeRow(DriftAccount{.id = "a1", .name = "Main", .type = "checking", .currency = "EUR", .assetClass = "cash",
                        .region = "global"});
  storeRow(DriftAccount{.id = "a2", .name = "Broken", .type = "checking",
                        .balance = std::numeric_limits<double>::infinity(), .currency = "EUR", .assetClass = "cash",
                        .region = "global"});

  const std::string error = exportError();
  EXPECT_NE(std::string::npos, error.find(R"(accounts row 2 (id "a2"))")) << error;
  EXPECT_NE(std::string::npos, error.find("balance is not a finite number")) << error;
}

TEST_F(FullStateExportTest, TextThatIsNotUtf8FailsTheExportNamingTheRowAndMember) {
  storeRow(DriftTransaction{.id = "t1", .accountId = "a1", .amount = 1, .date = "2024-04-01T00:00:00.000",
                            .description = "Caf\xE9", .category = "Food", .currency = "EUR"});

  const std::string error = exportError();
  EXPECT_NE(std::string::npos, error.find(R"(transactions row 1 (id "t1"): its description is not valid UTF-8)"))
      << error;
}

}  // namespace
}  // namespace vandrelle::testkit
