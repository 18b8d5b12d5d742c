/*
 * Tests the composition chart helpers on accounts and holdings made by small builders, all valued
 * in EUR against kCompositionRates. compositionItems splits the records into asset and liability
 * items, with totals and colours. compositionLegend and compositionRingSections then turn those
 * items into legend rows and ring sections, so the later tests feed one call's output into the
 * next. The fixture registers a custom asset class before each test and clears it afterwards, and
 * the "car_loan" case depends on that.
 */
#include "app/widgets/charts/composition_items.h"

#include <gtest/gtest.h>

#include <utility>

#include "app/models/asset_class.h"
#include "app/widgets/charts/composition_rings.h"

namespace vandrelle {
namespace {

const Color kDanger = Color::fromRgb(0xE53935);
// USD at 1.25 means 100 USD counts as 80 EUR, because the amount is divided by the rate. JPY has a
// zero rate and GBP has no rate at all, so both stand for unusable rates.
const ExchangeRates kCompositionRates{{"EUR", 1}, {"USD", 1.25}, {"JPY", 0}};

// Names come out as "Account " + id, and the expected item names below rely on that; type defaults
// to checking and currency to EUR.
Account compositionAccount(const std::string& id, double balance, const std::string& type = "checking",
                const std::string& currency = "EUR") {
  return Account({.id = id, .name = "Account " + id, .type = type, .balance = balance, .currency = currency});
}

// The value is split into 2 units at value / 2, so units × price gives it back, e.g. 6000 → 2 ×
// 3000; an empty symbol leaves the name "Name ".
InvestmentHolding compositionHolding(const std::string& symbol, double value, const std::string& assetClass = "stocks",
                          const std::string& currency = "EUR", const std::string& accountId = "broker") {
  return InvestmentHolding({.id = "h-" + symbol, .accountId = accountId, .symbol = symbol, .name = "Name " + symbol,
                            .assetClass = assetClass, .units = 2, .price = value / 2, .currency = currency});
}

using Named = std::vector<std::pair<std::string, double>>;

// Keeps only name and value, in order, so comparisons check ordering and amounts but ignore
// colours.
Named named(const std::vector<CompositionItem>& items) {
  Named result;
  for (const auto& item : items) result.emplace_back(item.name, item.value);
  return result;
}

// Sets the user's asset classes for one test and empties them afterwards.
class CompositionItemsTest : public ::testing::Test {
 protected:
  CompositionItemsTest() { AssetClass::setCustomAssetClasses({AssetClass("car_loan", "Car credit")}); }
  ~CompositionItemsTest() override { AssetClass::setCustomAssetClasses({}); }
};

TEST_F(CompositionItemsTest, ItemsOfTheRecords) {
  struct Case {
    const char* label;
    std::vector<Account> accounts;
    std::vector<InvestmentHolding> holdings;
    Named assets;
    Named liabilities;
  };
  // Expected lists are in output order, and liabilities are given as positive amounts, so the -250
  // account appears as 250. In the broker case the 9000 broker account itself is absent and only
  // its holdings are listed.
  const Case cases[] = {
      {"empty store", {}, {}, {}, {}},
      {"a broker with two holdings shows only them",
       {compositionAccount("broker", 9000, "broker")},
       {compositionHolding("VWCE", 6000), compositionHolding("BTC", 3000, "cryptos")},
       {{"VWCE", 6000}, {"BTC", 3000}},
       {}},
      {"checking at 0 is not shown, at -250 it is a liability", {compositionAccount("zero", 0), compositionAccount("minus", -250)}, {}, {},
       {{"Account minus", 250}}},
      {"a missing or zero rate leaves the record out",
       {compositionAccount("yen", 900, "checking", "JPY"), compositionAccount("pounds", 80, "checking", "GBP"),
        compositionAccount("dollars", 125, "checking", "USD")},
       {compositionHolding("SONY", 500, "stocks", "JPY"), compositionHolding("VOD", 50, "stocks", "GBP")},
       {{"Account dollars", 100}},
       {}},
      {"a custom class whose id holds \"loan\" is a liability", {}, {compositionHolding("CAR", -4000, "car_loan")}, {},
       {{"CAR", 4000}}},
      {"letter case of the class does not matter", {}, {compositionHolding("HOME", -900, "Mortgage")}, {}, {{"HOME", 900}}},
      {"a non-liability at -10 is left out", {}, {compositionHolding("DOWN", -10)}, {}, {}},
      {"a liability at 0 is listed", {}, {compositionHolding("PAID", 0, "loan")}, {}, {{"PAID", 0}}},
      {"a holding without symbol goes by its name", {}, {compositionHolding("", 70)}, {{"Name ", 70}}, {}},
  };
  for (const auto& c : cases) {
    // In the rate case only the USD account survives, as 125 / 1.25 = 100 EUR; the JPY and GBP
    // records drop out together with their holdings.
    const auto items = compositionItems(c.accounts, c.holdings, "EUR", kCompositionRates, kDanger);
    EXPECT_EQ(c.assets, named(items.assets)) << c.label;
    EXPECT_EQ(c.liabilities, named(items.liabilities)) << c.label;
    // Totals must equal the sum of the expected list, e.g. 6000 + 3000 = 9000 for the broker case,
    // so a record left out of a list never counts in its total.
    double assets = 0, liabilities = 0;
    for (const auto& [name, value] : c.assets) assets += value;
    for (const auto& [name, value] : c.liabilities) liabilities += value;
    EXPECT_DOUBLE_EQ(assets, items.assetTotal) << c.label;
    EXPECT_DOUBLE_EQ(liabilities, items.liabilityTotal) << c.label;
  }
}

// Eight assets worth 100 to 800, plus one debt. Items come largest first, and asset colours repeat
// every seven, so item 7 takes colour 0 again.
TEST_F(CompositionItemsTest, ColoursRepeatAfterSevenAndTheLegendCountsTheRest) {
  std::vector<Account> accounts;
  for (int i = 1; i <= 8; ++i) accounts.push_back(compositionAccount(std::to_string(i), 100.0 * i));
  accounts.push_back(compositionAccount("debt", -50));
  const auto items = compositionItems(accounts, {}, "EUR", kCompositionRates, kDanger);

  ASSERT_EQ(8u, items.assets.size());
  EXPECT_EQ("Account 8", items.assets[0].name);
  EXPECT_EQ(compositionAssetColor(0), items.assets[7].color);
  EXPECT_EQ(Color::fromRgb(0x4CAF50), items.assets[0].color);
  EXPECT_EQ(Color::fromRgb(0xA5D6A7), items.assets[6].color);
  // The first liability takes the danger colour itself; index 1 is a different red, and index 7
  // returns to kDanger, as index 0 does.
  EXPECT_EQ(kDanger, items.liabilities[0].color);
  EXPECT_EQ(Color::fromRgb(0xEF5350), compositionLiabilityColor(1, kDanger));
  EXPECT_EQ(kDanger, compositionLiabilityColor(7, kDanger));

  // The legend lists five assets and folds the other three into "+3 more". Its figures give the
  // share of the side's total and the amount: 800 of 3600 is 22.2 %, shown as "22%  (€800)".
  const auto legend = compositionLegend(items, "€");
  std::vector<std::string> texts;
  for (const auto& row : legend) texts.push_back(row.text);
  EXPECT_EQ((std::vector<std::string>{"ASSETS", "Account 8", "Account 7", "Account 6", "Account 5", "Account 4",
                                      "+3 more", "LIABILITIES", "Account debt"}),
            texts);
  EXPECT_EQ("22%  (€800)", legend[1].figures);
  EXPECT_EQ("100%  (€50)", legend.back().figures);
}

TEST_F(CompositionItemsTest, SlicesOfFivePercentAndTwelvePercentCarryNoLabel) {
  // 5 % and 95 % assets; 12 % and 88 % liabilities.
  const auto items = compositionItems({compositionAccount("small", 50), compositionAccount("large", 950), compositionAccount("d1", -120),
                                       compositionAccount("d2", -880)},
                                      {}, "EUR", kCompositionRates, kDanger);
  // With no touched section (-1), the larger slice comes first and carries its percentage. The 5 %
  // slice gets an empty title at the style's plain radius, which is 36 for assets and 26 for
  // liabilities.
  const auto assets = compositionRingSections(items.assets, items.assetTotal, -1, kAssetRingStyle, "€");
  EXPECT_EQ("95%", assets[0].title);
  EXPECT_EQ("", assets[1].title);
  EXPECT_EQ(36, assets[1].radius);
  const auto liabilities =
      compositionRingSections(items.liabilities, items.liabilityTotal, -1, kLiabilityRingStyle, "€");
  EXPECT_EQ("88%", liabilities[0].title);
  EXPECT_EQ("", liabilities[1].title);
  EXPECT_EQ(26, liabilities[1].radius);

  // Touching index 1 swaps its percentage for the amount and enlarges it: radius 36 → 46, title
  // size 11, title offset 1.4.
  const auto touched = compositionRingSections(items.assets, items.assetTotal, 1, kAssetRingStyle, "€");
  EXPECT_EQ("€50", touched[1].title);
  EXPECT_EQ(46, touched[1].radius);
  EXPECT_EQ(11, touched[1].titleSize);
  EXPECT_EQ(1.4, touched[1].titleOffset);
  // An index beyond the items touches nothing.
  EXPECT_EQ(assets, compositionRingSections(items.assets, items.assetTotal, 9, kAssetRingStyle, "€"));
}

TEST_F(CompositionItemsTest, NetBelowZeroAndTheLiabilityRingSide) {
  const auto items = compositionItems({compositionAccount("cash", 100), compositionAccount("card", -400)}, {}, "EUR", kCompositionRates, kDanger);
  EXPECT_DOUBLE_EQ(-300, items.net());

  struct Case {
    double a;
    double b;
  };
  // The pairs pin the side to 0.72 × a at 300, 100 and 40 (giving 216, 72 and 28.8), but to 120 at
  // both 150 and 120.
  for (const Case c : {Case{300, 216}, Case{150, 120}, Case{120, 120}, Case{100, 72}, Case{40, 28.8}})
    EXPECT_DOUBLE_EQ(c.b, liabilityRingSide(c.a)) << c.a;
}

TEST_F(CompositionItemsTest, LiveLeavesOutWhatAnAverageCountsUnconverted) {
  // A currency with no rate or a zero rate yields no amount, unlike history averaging, which adds
  // such amounts unconverted. An amount already in the display currency needs no rate, even with
  // an empty table.
  EXPECT_FALSE(compositionAmount(100, "XYZ", "EUR", kCompositionRates).has_value());
  EXPECT_FALSE(compositionAmount(100, "JPY", "EUR", kCompositionRates).has_value());
  EXPECT_DOUBLE_EQ(80, *compositionAmount(100, "USD", "EUR", kCompositionRates));
  EXPECT_DOUBLE_EQ(100, *compositionAmount(100, "EUR", "EUR", {}));
}

}  // namespace
}  // namespace vandrelle
