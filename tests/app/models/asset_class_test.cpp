/*
 * Tests AssetClass's built-in list, lookup by id, how classes set by the user join the list, and
 * its JSON map form. The custom classes live in static state shared by all tests. The fixture
 * therefore clears them before and after each test, so that one test's setCustomAssetClasses
 * cannot leak into the next.
 */
#include "app/models/asset_class.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vandrelle {
namespace {

class AssetClassTest : public ::testing::Test {
 protected:
  void SetUp() override { AssetClass::setCustomAssetClasses({}); }
  void TearDown() override { AssetClass::setCustomAssetClasses({}); }
};

TEST_F(AssetClassTest, DefaultsInOrderWithTheirFlags) {
  struct Row {
    const char* id;
    const char* name;
    bool isLiability;
    bool usesAppreciationRate;
  };
  // The loop compares by index, so order matters; index 7, mortgage, is reused by the map test
  // below.
  const Row expected[] = {
      {"cash", "Cash", false, false},
      {"stocks", "Stocks", false, false},
      {"bonds", "Bonds", false, false},
      {"real_estate", "Real Estate", false, true},
      {"cryptos", "Cryptos", false, false},
      {"private_equity", "Private Equity", false, true},
      {"loan", "Loan", true, true},
      {"mortgage", "Mortgage", true, true},
      {"credit_card_debt", "Credit Card Debt", true, true},
  };
  const auto& defaults = AssetClass::defaultAssetClasses();
  ASSERT_EQ(std::size(expected), defaults.size());
  for (std::size_t i = 0; i < defaults.size(); ++i) {
    EXPECT_EQ(expected[i].id, defaults[i].id()) << i;
    EXPECT_EQ(expected[i].name, defaults[i].name()) << i;
    EXPECT_EQ(expected[i].isLiability, defaults[i].isLiability()) << expected[i].id;
    EXPECT_EQ(expected[i].usesAppreciationRate, defaults[i].usesAppreciationRate()) << expected[i].id;
  }
}

TEST_F(AssetClassTest, IdLookupIsExactPrefersDefaultsAndFallsBackToCash) {
  // The custom class with id cash shows that a default with the same id wins: getById("cash")
  // still gives name Cash, not My Cash.
  AssetClass::setCustomAssetClasses({AssetClass("art", "Art", false, true), AssetClass("cash", "My Cash", true)});
  struct Case {
    const char* id;
    const char* expectedName;
  };
  // Lookup is case-sensitive: "Stocks" is not "stocks" and falls back to cash, as do the empty and
  // unknown ids.
  const Case cases[] = {
      {"stocks", "Stocks"},
      {"Stocks", "Cash"},
      {"art", "Art"},
      {"cash", "Cash"},
      {"", "Cash"},
      {"unknown", "Cash"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expectedName, AssetClass::getById(c.id).name()) << '"' << c.id << '"';
}

TEST_F(AssetClassTest, UserClassIsFoundOnlyOnceSetAndAllListsItLast) {
  // Before any custom class is set, art is unknown and resolves to cash.
  EXPECT_EQ("cash", AssetClass::getById("art").id());
  AssetClass::setCustomAssetClasses({AssetClass("art", "Art")});
  EXPECT_EQ("art", AssetClass::getById("art").id());
  const auto all = AssetClass::allAssetClasses();
  // The nine defaults plus the one custom class.
  ASSERT_EQ(10u, all.size());
  EXPECT_EQ("art", all.back().id());
}

TEST_F(AssetClassTest, MapFormKeysInOrderAndRoundTrip) {
  const auto map = AssetClass::defaultAssetClasses()[7].toMap();
  // ordered_json keeps insertion order, so dump() shows the keys in the order toMap writes them.
  EXPECT_EQ(R"({"id":"mortgage","name":"Mortgage","isLiability":true,"usesAppreciationRate":true})", map.dump());
  EXPECT_EQ(map, AssetClass::fromMap(map).toMap());

  // A null isLiability and a missing usesAppreciationRate both read as false.
  const auto bare = AssetClass::fromMap(nlohmann::ordered_json::parse(R"({"id":"art","name":"Art","isLiability":null})"));
  EXPECT_FALSE(bare.isLiability());
  EXPECT_FALSE(bare.usesAppreciationRate());
}

TEST_F(AssetClassTest, FromMapRejectsWrongTypes) {
  // The cases are: a missing id, a name that is a number, a string where a bool belongs, and a
  // top-level value that is not an object.
  const char* maps[] = {
      R"({"name":"Art"})",
      R"({"id":"art","name":3})",
      R"({"id":"art","name":"Art","isLiability":"true"})",
      R"("art")",
  };
  for (const char* text : maps) {
    EXPECT_THROW(AssetClass::fromMap(nlohmann::ordered_json::parse(text)), std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace vandrelle
