/*
 * Checks InvestmentHolding's liability test, how it turns appreciation rates into annual ones, and
 * its copyWith. Every test builds its holdings from one helper that varies only the asset class
 * and the rate. The fixture clears the process-wide custom asset classes after each test, so
 * classes registered by one test never reach the next.
 */
#include "app/models/investment_holding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/models/asset_class.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// Every other field is fixed and region is never set, so the "global" seen later is the holding's
// own default.
InvestmentHolding holding(const std::string& assetClass, std::optional<double> rate = std::nullopt,
                          const std::string& period = "annual") {
  return InvestmentHolding({.id = "h1",
                            .accountId = "a1",
                            .symbol = "VWCE",
                            .name = "All World",
                            .assetClass = assetClass,
                            .sector = "Mixed",
                            .units = 3,
                            .price = 100,
                            .currency = "EUR",
                            .costBasis = 250,
                            .appreciationRate = rate,
                            .appreciationRatePeriod = period,
                            .lastUpdated = localDate(2024, 2, 1),
                            .acquisitionDate = localDate(2023, 1, 15)});
}

class InvestmentHoldingTest : public ::testing::Test {
 protected:
  // Custom asset classes live in static AssetClass state rather than in the fixture, so they must
  // be reset here.
  void TearDown() override { AssetClass::setCustomAssetClasses({}); }
};

TEST_F(InvestmentHoldingTest, DebtWordsInAnyCaseOrALiabilityClassMakeItALiability) {
  // student_debt is registered as a liability class and art as an ordinary one, so the class flag
  // is covered as well as the words.
  AssetClass::setCustomAssetClasses({AssetClass("student_debt", "Student Debt", true), AssetClass("art", "Art")});
  struct Case {
    const char* assetClass;
    bool expected;
  };
  // The table expects mortgage, debt, liability and loan to match in any letter case,
  // credit_card_debt to match only as spelled, and unknown or empty classes to count as assets.
  const Case cases[] = {
      {"mortgage", true}, {"MORTGAGE", true}, {"Debt", true},      {"liability", true},      {"loan", true},
      {"credit_card_debt", true}, {"student_debt", true}, {"Credit_Card_Debt", false}, {"art", false},
      {"stocks", false},  {"no_such_class", false}, {"", false},
  };
  // The streamed class name labels whichever case fails.
  for (const auto& c : cases) EXPECT_EQ(c.expected, holding(c.assetClass).isLiability()) << c.assetClass;
}

TEST_F(InvestmentHoldingTest, AnnualAppreciationRate) {
  struct Case {
    std::optional<double> rate;
    const char* period;
    std::optional<double> expected;
  };
  // Only the exact text "monthly" is multiplied by 12, so 0.5 gives 6.0 and -1.0 gives -12.0.
  // "Monthly", "annual" and unknown periods pass the rate through, and a missing rate stays
  // missing whatever the period.
  const Case cases[] = {
      {std::nullopt, "monthly", std::nullopt},
      {0.5, "monthly", 6.0},
      {0.5, "Monthly", 0.5},
      {4.0, "annual", 4.0},
      {4.0, "weird", 4.0},
      {-1.0, "monthly", -12.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, holding("real_estate", c.rate, c.period).annualAppreciationRate()) << c.period;
  }
}

TEST_F(InvestmentHoldingTest, CopyWithKeepsFieldsWithoutValue) {
  const auto original = holding("stocks", 2.0);
  // An empty update must return a holding whose fields match the original one by one.
  const auto kept = original.copyWith({});
  EXPECT_EQ(original.acquisitionDate(), kept.acquisitionDate());
  EXPECT_EQ(original.lastUpdated(), kept.lastUpdated());
  EXPECT_EQ(250, kept.costBasis());
  EXPECT_EQ(100, kept.price());
  EXPECT_EQ(3, kept.units());

  // C++ designated initialisers must follow the update type's member order, which is why these
  // fields appear in a different order from the constructor's.
  const auto changed = original.copyWith({.acquisitionDate = localDate(2022, 6, 1),
                                          .costBasis = 300,
                                          .lastUpdated = localDate(2024, 5, 1),
                                          .price = 110,
                                          .units = 4});
  EXPECT_EQ(localDate(2022, 6, 1), changed.acquisitionDate());
  EXPECT_EQ(localDate(2024, 5, 1), changed.lastUpdated());
  EXPECT_EQ(300, changed.costBasis());
  EXPECT_EQ(110, changed.price());
  EXPECT_EQ(4, changed.units());
  EXPECT_EQ("h1", changed.id());
  EXPECT_EQ("VWCE", changed.symbol());
  EXPECT_EQ("Mixed", changed.sector());
  // Fields left out of the update keep their values, including the default region and the rate
  // with its period.
  EXPECT_EQ("global", changed.region());
  EXPECT_EQ(2.0, changed.appreciationRate());
  EXPECT_EQ("annual", changed.appreciationRatePeriod());
}

}  // namespace
}  // namespace vandrelle
