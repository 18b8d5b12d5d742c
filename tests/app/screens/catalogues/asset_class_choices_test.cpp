/*
 * Checks the pure helpers behind the asset class catalogue by calling them directly with
 * hand-built AssetClass lists, no widgets involved. They derive a new class's id from its typed
 * name and refuse ids already present. They also copy the two flags, build the tag line, tell
 * default ids apart, give the empty-tab text and split classes by tab.
 */
#include "app/screens/catalogues/asset_class_choices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vandrelle::asset_class_choices {
namespace {

// One id case: the typed name, the classes already there, and the expected id.
struct IdCase {
  const char* typed;
  std::vector<AssetClass> existing;
  std::optional<std::string> id;  // none: refused
};

const std::vector<AssetClass> kUserFund = {AssetClass("my_fund", "My Fund")};

TEST(AssetClassChoices, DerivesTheIdFromTheNameAndRefusesATakenOne) {
  // Ids come from lowercasing and turning each space into an underscore: "Real Estate Fund" gives
  // "real_estate_fund" and "  " gives "__". Hyphens and accented letters are kept. Empty names are
  // refused, and so are "Cash" and "my fund", which clash with an existing id.
  const std::vector<IdCase> cases = {
      {"Real Estate Fund", {}, "real_estate_fund"},
      {"Crypto-ETF", {}, "crypto-etf"},
      {"  ", {}, "__"},
      {"Épargne", {}, "épargne"},
      {"", {}, std::nullopt},
      {"Cash", AssetClass::defaultAssetClasses(), std::nullopt},
      {"My Fund", kUserFund, std::nullopt},
      {"my fund", kUserFund, std::nullopt},
      {"My Fund 2", kUserFund, "my_fund_2"},
  };
  for (const auto& c : cases) {
    const auto made = newAssetClass({.typedName = c.typed}, c.existing);
    ASSERT_EQ(c.id.has_value(), made.has_value()) << '"' << c.typed << '"';
    if (!made) continue;
    EXPECT_EQ(*c.id, made->id()) << c.typed;
    EXPECT_EQ(c.typed, made->name()) << "the name is kept as typed";
  }
}

TEST(AssetClassChoices, NewClassTakesTheTwoFlags) {
  const auto made = newAssetClass({.typedName = "Art", .isLiability = true, .usesAppreciationRate = true}, {});
  ASSERT_TRUE(made.has_value());
  EXPECT_TRUE(made->isLiability());
  EXPECT_TRUE(made->usesAppreciationRate());
}

TEST(AssetClassChoices, TagsNameTheDefaultsAndTheRateInThatOrder) {
  // The fourth constructor argument sets the appreciation flag. "System Default" comes first,
  // joined by " • ", and a class with neither tag gives "".
  EXPECT_EQ("System Default • Appreciation Rate", tags(AssetClass("real_estate", "Real Estate", false, true)));
  EXPECT_EQ("System Default", tags(AssetClass("cash", "Cash")));
  EXPECT_EQ("Appreciation Rate", tags(AssetClass("vineyard", "Vineyard", false, true)));
  EXPECT_EQ("", tags(AssetClass("vineyard", "Vineyard")));
}

TEST(AssetClassChoices, EveryDefaultIdCountsAsSystemDefault) {
  for (const AssetClass& assetClass : AssetClass::defaultAssetClasses())
    EXPECT_TRUE(isDefaultId(assetClass.id())) << assetClass.id();
  // Only ids count: the name "Cash" is not a default id.
  EXPECT_FALSE(isDefaultId("Cash"));
}

TEST(AssetClassChoices, EmptyTabTextNamesTheKind) {
  EXPECT_EQ("No asset classes found.", emptyTabText(false));
  EXPECT_EQ("No liability classes found.", emptyTabText(true));
}

TEST(AssetClassChoices, ClassesOfTabKeepTheGivenOrder) {
  // The third argument marks a liability, so a and c go to the liabilities tab in their given
  // order.
  const std::vector<AssetClass> visible = {AssetClass("a", "A", true), AssetClass("b", "B"), AssetClass("c", "C", true)};
  const auto liabilities = classesOfTab(visible, true);
  ASSERT_EQ(2u, liabilities.size());
  EXPECT_EQ("a", liabilities[0].id());
  EXPECT_EQ("c", liabilities[1].id());
  ASSERT_EQ(1u, classesOfTab(visible, false).size());
}

}  // namespace
}  // namespace vandrelle::asset_class_choices
