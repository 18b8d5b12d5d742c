/*
 * Each test loops over kThemes: it applies the theme, opens the sheet in one state, saves a
 * picture under a name that carries the theme, and closes everything so the next theme starts from
 * a fresh sheet.
 */
#include <string>

#include "app/widgets/theme_host.h"
#include "platform/clock/iso_date_time.h"
#include "tests/app/screens/holdings/holding_sheet_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// Screenshots of the sheet for a stock, a property and a debt in both
// themes, kept in test-artifacts/ for a person to look at; nothing is
// compared pixel by pixel.
class HoldingSheetScreenshotTest : public HoldingSheetTest {};

TEST_F(HoldingSheetScreenshotTest, StockHolding) {
  // A canned quote for AAPL lets the price field fill without a network.
  answerQuote("AAPL", 187.4);
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    open(broker());
    choose("asset_class", "Stocks");
    type("symbol", "AAPL");
    type("name", "Apple Inc.");
    type("units", "12");
    // The shot waits until the quote has filled the price, formatted to two decimals.
    ASSERT_TRUE(pumpUntil([&] { return text("value") == "187.40"; }));
    saveShot(std::string("holding_sheet_stock_") + name + ".png");
    closeAll();
  }
}

TEST_F(HoldingSheetScreenshotTest, RealEstateHolding) {
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    // Opening with a holding shows the edit form of a dated property with a rate.
    open(equity(), InvestmentHolding({.id = "flat", .accountId = "e", .name = "City flat",
                                      .assetClass = "real_estate", .units = 1, .price = 318000, .currency = "EUR",
                                      .costBasis = 300000, .appreciationRate = 3,
                                      .acquisitionDate = localDate(2024, 1, 15)}));
    // Nothing is typed, so the shot shows the stored values as the edit form loads them.
    saveShot(std::string("holding_sheet_real_estate_") + name + ".png");
    closeAll();
  }
}

TEST_F(HoldingSheetScreenshotTest, Liability) {
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    // The credit account makes the sheet a liability form.
    open(credit());
    type("name", "Car loan");
    type("value", "18500");
    type("rate", "4.9");
    saveShot(std::string("holding_sheet_liability_") + name + ".png");
    closeAll();
  }
}

}  // namespace
}  // namespace vandrelle::testkit
