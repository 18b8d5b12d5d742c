/*
 * Checks, without a window, the pure helpers behind the holding sheet: how typed class text
 * becomes a catalogue id, which classes an account type offers, the facts and labels a class
 * yields, rate-period conversion, the currency menu, decimal entry filtering, and the save plan
 * built from the form's values. Most tests are tables of cases run in a loop, with each case
 * streamed into the failure message so a failing row names itself. The save-plan tests share one
 * fixture. It derives class facts from the default classes for a non-liability account and pins
 * the clock to one day, so the planned write kind and stored fields can be compared exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/holdings/decimal_entry_filter.h"
#include "app/screens/holdings/holding_class_facts.h"
#include "app/screens/holdings/holding_classes.h"
#include "app/screens/holdings/holding_currencies.h"
#include "app/screens/holdings/holding_form_texts.h"
#include "app/screens/holdings/holding_save_plan.h"
#include "app/screens/holdings/rate_period_toggle.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle::holding_sheet {
namespace {

// Reduces classes to their ids so whole expected lists compare with one EXPECT_EQ and print
// readably when they differ.
std::vector<std::string> idsOf(const std::vector<AssetClass>& classes) {
  std::vector<std::string> ids;
  for (const auto& assetClass : classes) ids.push_back(assetClass.id());
  return ids;
}

// The defaults with a user class of each kind after them.
std::vector<AssetClass> visibleWithCustom() {
  // The custom classes go after the defaults, so the expected lists below show them last, in this
  // order.
  auto visible = AssetClass::defaultAssetClasses();
  // The two flags decide where a custom class is offered: in the cases below, tax_debt (first flag
  // set) appears for a line of credit, art (second flag set) for equity and gold (neither) for a
  // broker.
  visible.emplace_back("art", "Art", false, true);
  visible.emplace_back("gold", "Gold", false, false);
  visible.emplace_back("tax_debt", "Tax Debt", true, false);
  return visible;
}

// The cases show the rules: case is folded, outer blanks are trimmed, and spaces, hyphens and tabs
// become underscores. A few loose names map to catalogue ids ("crypto" to "cryptos", "private
// equity fund" to "private_equity"). Empty text stays empty.
TEST(HoldingClasses, NormalizeClassIdBringsLooseTextToCatalogueIds) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Private-Equity", "private_equity"}, {"crypto", "cryptos"},      {"Real Estate", "real_estate"},
      {"  STOCKS ", "stocks"},              {"Credit Card Debt", "credit_card_debt"},
      {"private equity fund", "private_equity"}, {"real-estate", "real_estate"}, {"cryptos", "cryptos"},
      {"my\tclass", "my_class"},            {"", ""},
  };
  // Streaming the input names the failing case, since the table has no labels.
  for (const auto& [text, want] : cases) EXPECT_EQ(want, normalizeClassId(text)) << text;
}

TEST(HoldingClasses, OfferedClassesFollowTheAccountType) {
  const auto visible = visibleWithCustom();
  // The results keep the visible order. Debt classes and the liability custom class go only to a
  // line of credit. A checking account gets every non-debt class, defaults first and then art and
  // gold, but never mortgage or tax_debt.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"line_of_credit", {"loan", "mortgage", "credit_card_debt", "tax_debt"}},
      {"broker", {"cash", "stocks", "bonds", "cryptos", "gold"}},
      {"equity", {"real_estate", "private_equity", "art"}},
      {"checking", {"cash", "stocks", "bonds", "real_estate", "cryptos", "private_equity", "art", "gold"}},
  };
  for (const auto& [type, want] : cases) EXPECT_EQ(want, idsOf(offeredClasses(visible, type))) << type;
}

TEST(HoldingClasses, InitialClassIsTheNormalisedEditedClassWhenOfferedElseTheFirstOffered) {
  const auto visible = AssetClass::defaultAssetClasses();
  // A copy with cryptos removed stands for a class the user has hidden.
  auto withoutCryptos = visible;
  std::erase_if(withoutCryptos, [](const AssetClass& c) { return c.id() == "cryptos"; });
  struct Case {
    std::optional<std::string> edited;
    std::string accountType;
    std::vector<AssetClass> visible;
    std::string want;
  };
  // The edited class wins only when its normalised id is among the offered ones; otherwise the
  // first offered class is taken. With an empty visible list the result still follows the account
  // type: loan for a line of credit and stocks for a broker, even when bonds was edited.
  const std::vector<Case> cases{
      {std::nullopt, "broker", visible, "cash"},
      {std::nullopt, "line_of_credit", visible, "loan"},
      {std::nullopt, "equity", visible, "real_estate"},
      {"Private-Equity", "equity", visible, "private_equity"},
      {"crypto", "broker", visible, "cryptos"},
      {"Real Estate", "equity", visible, "real_estate"},
      {"", "broker", visible, "cash"},
      {"crypto", "broker", withoutCryptos, "cash"},        // hidden
      {"vanished_class", "broker", visible, "cash"},      // removed
      {"stocks", "equity", visible, "real_estate"},       // not offered here
      {std::nullopt, "line_of_credit", {}, "loan"},
      {"bonds", "broker", {}, "stocks"},
  };
  for (const auto& c : cases) {
    // offeredClasses runs per case, so each case's own visible list decides what is offered.
    EXPECT_EQ(c.want, initialClassId(c.edited, offeredClasses(c.visible, c.accountType), c.accountType))
        << c.edited.value_or("-") << " in " << c.accountType;
  }
}

TEST(HoldingClassFacts, FollowTheFoundClassAndTheAccount) {
  const auto visible = visibleWithCustom();
  struct Case {
    std::string id;
    bool liabilityAccount;
    bool cash, appreciating, marketPriced, valueOnly;
  };
  // The account changes the facts for art: in a liability account it is value-only, elsewhere only
  // appreciating. Mortgage is value-only even outside a liability account. tax_debt in a line of
  // credit has none of the four facts.
  const std::vector<Case> cases{
      {"cash", false, true, false, false, false},      {"stocks", false, false, false, true, false},
      {"real_estate", false, false, true, false, false}, {"loan", true, false, true, false, true},
      {"mortgage", false, false, true, false, true},   {"art", true, false, true, false, true},
      {"art", false, false, true, false, false},       {"tax_debt", true, false, false, false, false},
      {"unknown", false, false, false, true, false},  // found as the first visible class, cash, yet not "cash"
  };
  for (const auto& c : cases) {
    const auto facts = classFacts(c.id, visible, c.liabilityAccount);
    // The label tells the two art cases apart when one fails.
    const std::string label = c.id + (c.liabilityAccount ? " in a line of credit" : "");
    EXPECT_EQ(c.cash, facts.cash) << label;
    EXPECT_EQ(c.appreciating, facts.appreciating) << label;
    EXPECT_EQ(c.marketPriced, facts.marketPriced) << label;
    EXPECT_EQ(c.valueOnly, facts.valueOnly) << label;
  }
}

TEST(HoldingFormTexts, NameEveryFieldForTheClassAndTheAccount) {
  const auto visible = visibleWithCustom();
  struct Case {
    std::string id;
    bool liability, editing;
    std::string title, classLabel, nameLabel, valueLabel, dateTitle, rateLabel, rateSupport, saveLabel;
  };
  // The title and save label follow the liability and editing flags. The value label follows the
  // class: "Price (auto-filled)" for market-priced stocks, "Amount" for cash, "Acquisition Price"
  // for an appreciating asset. A liability changes the class, date and rate wording.
  const std::vector<Case> cases{
      {"stocks", false, false, "Add Holding", "Asset Class", "Name (optional)", "Price (auto-filled)",
       "Acquisition Date", "Appreciation Rate (%)", "Used to calculate current value", "Add Holding"},
      {"cash", false, true, "Edit Holding", "Asset Class", "Name / Description", "Amount", "Acquisition Date",
       "Appreciation Rate (%)", "Used to calculate current value", "Update Holding"},
      {"loan", true, false, "Add Liability", "Liability Type", "Name / Description", "Original Debt Amount",
       "Creation Date", "Interest Rate (%)", "Used to calculate current balance", "Add Liability"},
      {"real_estate", false, false, "Add Holding", "Asset Class", "Name / Description", "Acquisition Price",
       "Acquisition Date", "Appreciation Rate (%)", "Used to calculate current value", "Add Holding"},
      {"tax_debt", true, true, "Edit Liability", "Liability Type", "Name / Description", "Price (USD)",
       "Creation Date", "Interest Rate (%)", "Used to calculate current balance", "Update Liability"},
  };
  for (const auto& c : cases) {
    // The currency passed here is what shows in tax_debt's "Price (USD)".
    const auto texts = holdingFormTexts(classFacts(c.id, visible, c.liability), c.liability, c.editing, "USD");
    EXPECT_EQ(c.title, texts.title) << c.id;
    EXPECT_EQ(c.classLabel, texts.classLabel) << c.id;
    EXPECT_EQ(c.nameLabel, texts.nameLabel) << c.id;
    EXPECT_EQ(c.valueLabel, texts.valueLabel) << c.id;
    EXPECT_EQ(c.dateTitle, texts.dateTitle) << c.id;
    EXPECT_EQ(c.rateLabel, texts.rateLabel) << c.id;
    EXPECT_EQ(c.rateSupport, texts.rateSupport) << c.id;
    EXPECT_EQ(c.saveLabel, texts.saveLabel) << c.id;
  }
  // A debt id without a rate in a plain account: "Outstanding Balance" or "Estimated Value".
  HoldingClassFacts plainDebt{.valueOnly = true};
  // Every other fact of plainDebt keeps its default, so only the liability flag differs between
  // the two calls, and the EUR code never shows.
  EXPECT_EQ("Outstanding Balance", holdingFormTexts(plainDebt, true, false, "EUR").valueLabel);
  EXPECT_EQ("Estimated Value", holdingFormTexts(plainDebt, false, false, "EUR").valueLabel);
}

TEST(HoldingFormTexts, TheDateRowShowsDayMonthYearWithoutLeadingZeros) {
  // No date gives the prompt text instead of a date.
  EXPECT_EQ("Tap to select", acquisitionDayText(std::nullopt));
  EXPECT_EQ("5/3/2024", acquisitionDayText(localDate(2024, 3, 5)));
  // The time of day is dropped; 23:59 still prints its own day, not the next one.
  EXPECT_EQ("31/12/1999", acquisitionDayText(localDateTime(1999, 12, 31, 23, 59, 0)));
}

TEST(RatePeriodToggle, ConvertsOnlyARealChangeOfAReadableRate) {
  struct Case {
    std::string text;
    bool wasAnnual, nowAnnual;
    std::string want;
  };
  // Annual to monthly divides by 12 and keeps four decimals: 3.5 / 12 = 0.29166… gives "0.2917".
  // Monthly to annual multiplies by 12 and keeps two: 0.2917 × 12 = 3.5004 gives "3.50". The same
  // period on both sides, unreadable text and empty text come back unchanged. Negative rates
  // convert too.
  const std::vector<Case> cases{
      {"6", true, false, "0.5000"}, {"0.5", false, true, "6.00"}, {"3.5", true, false, "0.2917"},
      {"0.2917", false, true, "3.50"}, {"6", true, true, "6"},   {"0.5", false, false, "0.5"},
      {"abc", true, false, "abc"}, {"", false, true, ""},       {"-2.4", true, false, "-0.2000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.want, toggledRateText(c.text, c.wasAnnual, c.nowAnnual)) << c.text << " " << c.wasAnnual;
}

// The menu is a fixed list of 21 codes in this order. A current code outside it, such as ZAR, is
// added at the end. A code already listed, such as USD, adds nothing.
TEST(HoldingCurrencyMenu, OffersTheTwentyOneCodesAndKeepsAnotherOne) {
  const std::vector<std::string> codes{"EUR", "USD", "GBP", "CHF", "JPY", "CAD", "AUD", "SEK", "NOK", "DKK", "PLN",
                                       "CZK", "HUF", "RON", "INR", "BRL", "CNY", "KRW", "TRY", "MXN", "SGD"};
  EXPECT_EQ(codes, holdingCurrencyMenu("USD"));
  auto withZar = codes;
  withZar.push_back("ZAR");
  EXPECT_EQ(withZar, holdingCurrencyMenu("ZAR"));
}

TEST(DecimalEntryFilter, TakesDigitsAndAPointAndASignOnlyWhereAllowed) {
  // The second argument allows a leading minus; without it "-2" is refused. A comma is never a
  // decimal point here.
  EXPECT_TRUE(isDecimalInput("12.50", false));
  EXPECT_FALSE(isDecimalInput("-2", false));
  EXPECT_TRUE(isDecimalInput("-2.0", true));
  EXPECT_FALSE(isDecimalInput("1,5", true));
  EXPECT_FALSE(isDecimalInput("abc", true));
}

// Both accounts are in EUR, so a holding that takes the account's currency can be told apart from
// one that keeps a USD form value.
class HoldingSavePlanTest : public ::testing::Test {
 protected:
  const Account broker_ = Account({.id = "b", .name = "Broker", .type = "broker", .currency = "EUR"});
  const Account equity_ = Account({.id = "e", .name = "House", .type = "equity", .currency = "EUR"});
  const std::vector<AssetClass> visible_ = AssetClass::defaultAssetClasses();
  // A fixed now keeps the planned timeline the same on every run.
  const LocalDateTime now_ = localDate(2026, 12, 14);
  // An empty edited holding means the plan is for a new one.
  const std::optional<InvestmentHolding> none_;

  // Facts always come from the default classes in a non-liability account, and the fixed new id
  // shows when the plan inserts rather than updates.
  HoldingSavePlan plan(const HoldingFormValues& values, const Account& account,
                       const std::optional<InvestmentHolding>& edited, std::optional<LocalDateTime> oldDate = {}) {
    const auto facts = classFacts(values.classId, visible_, false);
    return planHoldingSave(values, facts,
                           {.account = account, .edited = edited, .newId = "new-id", .oldDate = oldDate, .now = now_});
  }

  // The price 320000 differs from the cost basis 300000, so the edit tests can show the plan keeps
  // the stored price.
  static InvestmentHolding house() {
    return InvestmentHolding({.id = "h", .accountId = "e", .name = "Flat", .assetClass = "real_estate", .units = 1,
                              .price = 320000, .currency = "EUR", .costBasis = 300000, .appreciationRate = 3,
                              .acquisitionDate = localDate(2024, 1, 15)});
  }
  // The typed value equals the flat's cost basis. The 18:00 time falls on the flat's stored day,
  // so by default nothing that matters to a rebuild differs.
  static HoldingFormValues houseValues() {
    return {.nameText = "Flat", .valueText = "300000", .rateText = "3", .classId = "real_estate", .currency = "EUR",
            .acquisitionDate = localDateTime(2024, 1, 15, 18, 0, 0)};
  }
};

TEST_F(HoldingSavePlanTest, CashStoresTheAmountAsUnitsAtPriceOne) {
  // valueText "1.0" does not set the price: cash is stored as 500 units at price 1.
  const auto result =
      plan({.nameText = "Savings", .unitsText = "500", .valueText = "1.0", .classId = "cash", .currency = "USD"},
           broker_, none_);
  ASSERT_TRUE(result.save);
  const auto& holding = result.save->holding;
  EXPECT_EQ("new-id", holding.id());
  EXPECT_EQ(500, holding.units());
  EXPECT_EQ(1, holding.price());
  EXPECT_EQ(1, holding.costBasis());
  // Cash keeps the form's USD although the broker account is EUR; the stock case below takes the
  // account's currency.
  EXPECT_EQ("USD", holding.currency());
  EXPECT_EQ("", holding.symbol());
  EXPECT_EQ(HoldingWrite::insert, result.save->write);
}

TEST_F(HoldingSavePlanTest, AMarketPricedHoldingTakesTheAccountCurrencyAndTheTypedSymbol) {
  // The symbol is upper-cased but keeps its trailing blank. With no name typed, the raw symbol
  // text becomes the name. " 3 " still reads as 3 units.
  const auto result = plan({.symbolText = "aapl ", .unitsText = " 3 ", .valueText = "187.40", .classId = "stocks",
                            .currency = "USD", .acquisitionDate = localDate(2024, 5, 1)},
                           broker_, none_);
  ASSERT_TRUE(result.save);
  const auto& holding = result.save->holding;
  EXPECT_EQ("AAPL ", holding.symbol());
  EXPECT_EQ("aapl ", holding.name());
  EXPECT_EQ("EUR", holding.currency());
  EXPECT_EQ(187.4, holding.costBasis());
  EXPECT_EQ(std::nullopt, holding.appreciationRate());
  // A new market-priced holding is inserted and then has its gaps filled. It has no appreciation
  // rate.
  EXPECT_EQ(HoldingWrite::insertThenGapFilling, result.save->write);
}

TEST_F(HoldingSavePlanTest, AnEditedStockKeepsItsRegionAndCostButTakesTheAccountCurrency) {
  const auto stock = InvestmentHolding({.id = "s", .accountId = "b", .symbol = "SAP", .name = "SAP",
                                        .assetClass = "stocks", .region = "europe", .countryCode = "DE",
                                        .sector = "Software", .units = 2, .price = 120, .currency = "USD",
                                        .costBasis = 100});
  // The form sends no country or sector, so the stored ones are cleared, while the region typed in
  // the form is kept.
  const auto result = plan({.symbolText = "sap", .nameText = "SAP SE", .unitsText = "3", .valueText = "130",
                            .classId = "stocks", .currency = "USD", .region = "europe"},
                           broker_, stock);
  ASSERT_TRUE(result.save);
  const auto& holding = result.save->holding;
  EXPECT_EQ("s", holding.id());
  EXPECT_EQ("SAP", holding.symbol());
  EXPECT_EQ("europe", holding.region());
  EXPECT_EQ("", holding.countryCode());
  EXPECT_EQ("", holding.sector());
  EXPECT_EQ("EUR", holding.currency());
  // The cost basis stays at the edited holding's 100, while the typed 130 becomes the price.
  EXPECT_EQ(100, holding.costBasis());
  EXPECT_EQ(130, holding.price());
  EXPECT_EQ(HoldingWrite::update, result.save->write);
}

TEST_F(HoldingSavePlanTest, MissingTextsOrUnreadableNumbersPlanNothing) {
  // The unreadable value comes before any date check: the real-estate case has no date yet does
  // not report lacksDate.
  const std::vector<HoldingFormValues> cases{
      {.unitsText = "1", .valueText = "2", .classId = "stocks"},                        // no symbol
      {.symbolText = "A", .unitsText = "x", .valueText = "2", .classId = "stocks"},     // units
      {.unitsText = "5", .classId = "cash"},                                            // no name
      {.nameText = "Flat", .valueText = "1,5", .classId = "real_estate"},               // value
  };
  for (const auto& values : cases) {
    const auto result = plan(values, broker_, none_);
    EXPECT_FALSE(result.save) << values.classId;
    EXPECT_FALSE(result.lacksDate) << values.classId;
  }
  // A name of one blank counts as given; the presence check does not trim.
  EXPECT_TRUE(plan({.nameText = " ", .unitsText = "5", .classId = "cash"}, broker_, none_).save) << "blanks count";
}

TEST_F(HoldingSavePlanTest, AnAppreciatingClassWithoutADateAsksForOne) {
  auto values = houseValues();
  values.acquisitionDate.reset();
  const auto result = plan(values, equity_, none_);
  // Only lacksDate is set, so the sheet can prompt for a date rather than report a bad field.
  EXPECT_TRUE(result.lacksDate);
  EXPECT_FALSE(result.save);
}

TEST_F(HoldingSavePlanTest, AnEditedAppreciatingHoldingIsRebuiltOnlyForANewCostBasisOrDay) {
  struct Case {
    const char* label;
    std::string valueText;
    std::string rateText;
    bool annual;
    std::optional<LocalDateTime> date;
    std::optional<LocalDateTime> oldDate;
    HoldingWrite want;
  };
  const auto day = localDate(2024, 1, 15);
  // A rebuild is planned only when the cost basis or the day differs from oldDate. The day is
  // compared with oldDate rather than the holding's stored date: in "inferred day kept" both are
  // the 1st while the flat says the 15th, and no rebuild is planned. No old date at all always
  // rebuilds.
  const std::vector<Case> cases{
      {"nothing changed", "300000", "3", true, day, day, HoldingWrite::update},
      {"rate only", "300000", "4", true, day, day, HoldingWrite::update},
      {"period only", "300000", "0.25", false, day, day, HoldingWrite::update},
      {"new cost basis", "310000", "3", true, day, day, HoldingWrite::updateThenRebuild},
      {"new day", "300000", "3", true, localDate(2024, 1, 16), day, HoldingWrite::updateThenRebuild},
      {"inferred day kept", "300000", "3", true, localDate(2024, 1, 1), localDate(2024, 1, 1), HoldingWrite::update},
      {"first date", "300000", "3", true, day, std::nullopt, HoldingWrite::updateThenRebuild},
  };
  for (const auto& c : cases) {
    auto values = houseValues();
    values.valueText = c.valueText;
    values.rateText = c.rateText;
    values.annual = c.annual;
    values.acquisitionDate = c.date;
    const auto result = plan(values, equity_, house(), c.oldDate);
    ASSERT_TRUE(result.save) << c.label;
    EXPECT_EQ(c.want, result.save->write) << c.label;
    // Whatever the write kind, the price stays the stored 320000 rather than the typed value.
    EXPECT_EQ(320000, result.save->holding.price()) << c.label << ": the price comes from the timeline";
    EXPECT_EQ("h", result.save->holding.id()) << c.label;
  }
}

TEST_F(HoldingSavePlanTest, AMonthlyRateIsPassedAnnualised) {
  auto values = houseValues();
  values.rateText = "0.25";
  values.annual = false;
  const auto result = plan(values, equity_, none_);
  ASSERT_TRUE(result.save);
  // A new holding with a rate is inserted and then gets its appreciation timeline.
  EXPECT_EQ(HoldingWrite::insertThenAppreciation, result.save->write);
  EXPECT_EQ("monthly", result.save->holding.appreciationRatePeriod());
  // 0.25 a month × 12 = 3 a year, while the holding itself keeps the monthly period.
  EXPECT_DOUBLE_EQ(3, result.save->annualRate);
  // The timeline starts from the typed value, 300000.
  EXPECT_EQ(300000, result.save->timelineBase);
}

}  // namespace
}  // namespace vandrelle::holding_sheet
