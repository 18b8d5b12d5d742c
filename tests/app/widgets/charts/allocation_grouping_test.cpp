/*
 * Checks how groupAllocation sorts accounts and holdings into an assets donut and a debts donut,
 * each converted into EUR with the rates the fixture passes. The rows helper turns each grouping
 * into "label amount share" strings, so one expectation covers the key, its label, its signed
 * amount and its share. The fixture clears the custom asset classes before and after each test, so
 * a class registered by one test cannot change how another classifies.
 */
#include "app/widgets/charts/allocation_grouping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/models/asset_class.h"
#include "app/widgets/charts/asset_class_label.h"
#include "app/widgets/charts/chart_texts.h"
#include "platform/format/fixed_decimals.h"

namespace vandrelle {
namespace {

// The account's name repeats its id, and its currency defaults to EUR, the target currency used by
// every grouping here.
Account groupingAccount(const std::string& id, const std::string& type, double balance, const std::string& currency = "EUR") {
  return Account({.id = id, .name = id, .type = type, .balance = balance, .currency = currency});
}

// The holding's id joins the account id and the class, and its value is units times price. For
// example, 60 units at 100 give 6000.
InvestmentHolding groupingHolding(const std::string& accountId, const std::string& assetClass, double units, double price,
                          const std::string& currency = "EUR") {
  return InvestmentHolding({.id = accountId + "_" + assetClass,
                            .accountId = accountId,
                            .name = assetClass,
                            .assetClass = assetClass,
                            .units = units,
                            .price = price,
                            .currency = currency});
}

// "Label amount share" per key, in the donut's order.
std::vector<std::string> rows(const AllocationGrouping& grouping, AllocationSide side) {
  // Each row uses the label for the side, the signed amount with 0 decimals, and the absolute
  // amount's share of shareBase. For example, a -500 group over a base of 6500 prints "-500 8%".
  std::vector<std::string> texts;
  for (const AllocationGroup& group : grouping.groups) {
    texts.push_back(labelForAssetClass(group.key, side) + " " + formatFixed(group.amount, 0) + " " +
                    shareText(std::abs(group.amount), grouping.shareBase));
  }
  return texts;
}

// A registry of custom asset classes that persists between tests would make isDebtHolding depend
// on test order, so it is reset on both sides of each test.
class AllocationGroupingTest : public ::testing::Test {
 protected:
  void SetUp() override { AssetClass::setCustomAssetClasses({}); }
  void TearDown() override { AssetClass::setCustomAssetClasses({}); }

  static AllocationGrouping group(AllocationSide side, const std::vector<Account>& accounts,
                                  const std::vector<InvestmentHolding>& holdings) {
    // An amount is divided by its currency's rate, so 125 USD becomes 100 EUR. A rate of 0 (JPY)
    // or no rate at all (GBP) leaves the amount out instead of dividing by zero.
    return groupAllocation(side, accounts, holdings, "EUR", {{"EUR", 1.0}, {"USD", 1.25}, {"JPY", 0.0}});
  }
};

// The custom class below shows that a class id containing "loan" is still a debt even when its
// liability flag is false.
TEST_F(AllocationGroupingTest, AccountsAndHoldingsInBothDonuts) {
  // A class of the user's whose id holds "loan" but carries no liability flag.
  AssetClass::setCustomAssetClasses({AssetClass("AutoLoan", "Auto Loan", false)});
  // One case feeds both sides. assetTotal is the assets grouping's printedTotal, and debtTotal is
  // the debts grouping's printedTotal and also its shareBase.
  struct Case {
    const char* what;
    std::vector<Account> accounts;
    std::vector<InvestmentHolding> holdings;
    std::vector<std::string> assets;
    double assetTotal;
    std::vector<std::string> debts;
    double debtTotal;
  };
  // Worked numbers: 6000 and -500 print a total of 5500 but take shares of 6000/6500=92% and
  // 500/6500=8%. Mortgage 900 counts as a debt even though it is positive, and 900+100+40=1040
  // gives 87%, 10% and 4%. 250 USD/1.25=200 in stocks and 125 USD/1.25=100 in cash give 67% and
  // 33%. A line of credit at +50 appears on both sides, as "Debt" among assets.
  const Case cases[] = {
      {"checking at 1,000", {groupingAccount("c", "checking", 1000)}, {}, {"Cash 1000 100%"}, 1000, {}, 0},
      {"checking at -200", {groupingAccount("c", "checking", -200)}, {}, {}, 0, {"Overdraft 200 100%"}, 200},
      {"line of credit at -1,500",
       {groupingAccount("l", "line_of_credit", -1500)},
       {},
       {},
       0,
       {"Line of Credit 1500 100%"},
       1500},
      {"line of credit at +50", {groupingAccount("l", "line_of_credit", 50)}, {}, {"Debt 50 100%"}, 50,
       {"Line of Credit 50 100%"}, 50},
      {"broker at -300", {groupingAccount("b", "broker", -300)}, {}, {}, 0, {"Margin Debt 300 100%"}, 300},
      {"broker above 0 is no debt", {groupingAccount("b", "broker", 300)}, {}, {"Cash 300 100%"}, 300, {}, 0},
      {"brokers with holdings count only their holdings",
       {groupingAccount("b1", "broker", 5000), groupingAccount("b2", "broker", -300)},
       {groupingHolding("b1", "stocks", 10, 100), groupingHolding("b2", "loan", 1, 400)},
       {"Stocks 1000 100%"},
       1000,
       {"Loan 400 100%"},
       400},
      {"mortgage holding", {}, {groupingHolding("house", "mortgage", 1, -250000)}, {}, 0, {"Mortgage 250000 100%"}, 250000},
      {"custom class containing loan", {}, {groupingHolding("car", "AutoLoan", 1, 8000)}, {}, 0, {"Autoloan 8000 100%"}, 8000},
      {"stocks beside another class below 0",
       {},
       {groupingHolding("b", "stocks", 60, 100), groupingHolding("b", "collectibles", 1, -500)},
       {"Stocks 6000 92%", "Collectibles -500 8%"},
       5500,
       {},
       0},
      {"classes lower-cased and summed",
       {},
       {groupingHolding("a", "Stocks", 1, 100), groupingHolding("b", "stocks", 1, 50)},
       {"Stocks 150 100%"},
       150,
       {},
       0},
      {"holding worth exactly 0 adds no key", {}, {groupingHolding("b", "bonds", 0, 100)}, {}, 0, {}, 0},
      {"debt account at 0 adds no key", {groupingAccount("l", "line_of_credit", 0)}, {}, {}, 0, {}, 0},
      {"debt types by lower-cased type",
       {groupingAccount("m", "Mortgage", 900), groupingAccount("k", "credit_card", -100), groupingAccount("s", "savings", -40)},
       {},
       {"Cash 900 100%"},
       900,
       {"Mortgage 900 87%", "Credit Card 100 10%", "Savings 40 4%"},
       1040},
      {"amounts in another currency divided by its rate; none or 0 left out",
       {groupingAccount("u", "checking", 125, "USD"), groupingAccount("y", "checking", 9000, "JPY"), groupingAccount("g", "checking", 7, "GBP")},
       {groupingHolding("b", "stocks", 1, 250, "USD"), groupingHolding("b", "bonds", 1, 10, "GBP")},
       {"Stocks 200 67%", "Cash 100 33%"},
       300,
       {},
       0},
  };
  // Each case runs through both sides. Debt amounts appear as positive sizes, so the debts'
  // printed total and share base match in every case here.
  for (const auto& c : cases) {
    const AllocationGrouping assets = group(AllocationSide::kAssets, c.accounts, c.holdings);
    EXPECT_EQ(c.assets, rows(assets, AllocationSide::kAssets)) << c.what;
    EXPECT_DOUBLE_EQ(c.assetTotal, assets.printedTotal) << c.what;
    const AllocationGrouping debts = group(AllocationSide::kDebts, c.accounts, c.holdings);
    EXPECT_EQ(c.debts, rows(debts, AllocationSide::kDebts)) << c.what;
    EXPECT_DOUBLE_EQ(c.debtTotal, debts.printedTotal) << c.what;
    EXPECT_DOUBLE_EQ(c.debtTotal, debts.shareBase) << c.what;
  }
}

// shareBase adds absolute amounts (6000+500=6500), while printedTotal adds the signed amounts
// (6000-500=5500). percentOf divides by the former, so 6000/6500 gives 92.3077.
TEST_F(AllocationGroupingTest, AssetShareBaseIsTheSumOfAbsoluteAmounts) {
  const AllocationGrouping assets =
      group(AllocationSide::kAssets, {}, {groupingHolding("b", "stocks", 60, 100), groupingHolding("b", "art", 1, -500)});
  EXPECT_DOUBLE_EQ(6500, assets.shareBase);
  EXPECT_DOUBLE_EQ(5500, assets.printedTotal);
  EXPECT_NEAR(92.3077, assets.percentOf(assets.groups[0]), 1e-4);
  EXPECT_NEAR(7.6923, assets.percentOf(assets.groups[1]), 1e-4);
}

// All three keys have an absolute amount of 100, so none outranks another. Holdings are met before
// accounts, which puts bonds and art ahead of the cash key that the checking account produces.
TEST_F(AllocationGroupingTest, EqualAmountsKeepTheOrderFirstMet) {
  const AllocationGrouping assets = group(AllocationSide::kAssets, {groupingAccount("c", "checking", 100)},
                                          {groupingHolding("b", "bonds", 1, 100), groupingHolding("b", "art", 1, -100)});
  EXPECT_EQ((std::vector<AllocationGroup>{{"bonds", 100}, {"art", -100}, {"cash", 100}}), assets.groups)
      << "holdings first, then accounts";
}

// The custom class "Tab" is a debt only under its exact id. Otherwise the words loan, mortgage or
// debt mark a debt in any case, while "liability", the empty class and plain classes do not.
TEST_F(AllocationGroupingTest, LiabilityTestLooksTheClassUpExactlyAsStored) {
  AssetClass::setCustomAssetClasses({AssetClass("Tab", "Bar Tab", true)});
  struct Case {
    const char* assetClass;
    bool debt;
  };
  const Case cases[] = {
      {"Tab", true},           {"tab", false},  // another id: an unknown class is cash
      {"loan", true},          {"mortgage", true},  {"credit_card_debt", true},
      {"Mortgage", true},      // by the word, in any case
      {"studentLOAN", true},   {"bad_debt_fund", true}, {"stocks", false},
      {"cash", false},         {"", false},     {"liability", false},
  };
  // One unit at a price of 1 keeps the value positive, so only the class decides the result.
  for (const auto& c : cases) EXPECT_EQ(c.debt, isDebtHolding(groupingHolding("a", c.assetClass, 1, 1))) << c.assetClass;
}

// A loan holding appears among debts and never among assets, and the stocks holding appears among
// assets only.
TEST_F(AllocationGroupingTest, AHoldingAddsToOneDonutOnly) {
  const std::vector<InvestmentHolding> holdings = {groupingHolding("b", "stocks", 1, 100), groupingHolding("b", "loan", 1, 30)};
  EXPECT_EQ((std::vector<AllocationGroup>{{"stocks", 100}}),
            group(AllocationSide::kAssets, {}, holdings).groups);
  EXPECT_EQ((std::vector<AllocationGroup>{{"loan", 30}}), group(AllocationSide::kDebts, {}, holdings).groups);
}

}  // namespace
}  // namespace vandrelle
