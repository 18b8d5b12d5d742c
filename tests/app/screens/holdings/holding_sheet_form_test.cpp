/*
 * Checks the holding sheet's form for broker, credit-line and equity accounts. It covers which
 * titles, labels and class entries appear and where focus starts. It also covers how changing
 * class alters the symbol and price, and how an edited holding fills the form. Other tests check
 * how the Annual/Monthly toggle converts the rate, the date picker's range, keyboard moves and the
 * sheet's width. Tests that loop over cases dismiss every modal and pump pending events before
 * opening the next sheet.
 */
#include <gdk/gdkkeysyms.h>
#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>

#include "app/providers/asset_class_provider.h"
#include "app/widgets/date_picker_dialog.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/holdings/holding_sheet_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

using HoldingSheetFormTest = HoldingSheetTest;

// For each case, every entry in labels must be showing and every entry in absent must not.
// shownClass is the class the drop-down selects first for that account kind.
TEST_F(HoldingSheetFormTest, OpensWithTheWordsOfTheAccountAndItsFirstClass) {
  struct Case {
    Account account;
    std::string title, classLabel, shownClass;
    std::vector<std::string> labels;
    std::vector<std::string> absent;
  };
  // A broker starts on Cash, with no ticker or date. A credit line is worded as a liability and
  // starts on Loan. Equity starts on Real Estate, with price, date and rate but no units.
  const std::vector<Case> cases{
      {broker(), "Add Holding", "Asset Class", "Cash", {"Amount", "Currency", "Name / Description", "Add Holding"},
       {"Symbol / Ticker", "Acquisition Date"}},
      {credit(), "Add Liability", "Liability Type", "Loan",
       {"Name / Description", "Original Debt Amount", "Currency", "Creation Date", "Tap to select",
        "Interest Rate (%)", "Used to calculate current balance", "Annual", "Monthly", "Add Liability"},
       {"Symbol / Ticker"}},
      {equity(), "Add Holding", "Asset Class", "Real Estate",
       {"Acquisition Price", "Acquisition Date", "Appreciation Rate (%)", "Used to calculate current value"},
       {"Symbol / Ticker", "Quantity / Units"}},
  };
  for (const auto& c : cases) {
    auto& panel = open(c.account);
    EXPECT_EQ(c.title, WidgetFinder::labelText(sheet(), "sheet_title")) << c.account.type();
    EXPECT_EQ(c.classLabel, WidgetFinder::labelText(panel, "asset_class_label")) << c.account.type();
    EXPECT_EQ(c.shownClass, shownEntry("asset_class")) << c.account.type();
    for (const auto& label : c.labels) EXPECT_TRUE(showsLabel(label)) << c.account.type() << ": " << label;
    for (const auto& label : c.absent) EXPECT_FALSE(showsLabel(label)) << c.account.type() << ": " << label;
    // Closes every modal and lets events settle so the next open finds only its own sheet.
    world_.modalHost().dismissAll();
    ASSERT_TRUE(pumpPending());
  }
}

// The class drop-down heads every form of the sheet: the keyboard starts there.
TEST_F(HoldingSheetFormTest, OpensWithTheFocusOnItsClassMenuItsFirstField) {
  // For each account kind the focus must reach the class menu or a widget inside it. The failure
  // message names the focused widget, or "nothing".
  for (const Account& account : {broker(), credit(), equity()}) {
    auto& panel = open(account);
    auto& menu = WidgetFinder::requireByName(panel, "asset_class");
    EXPECT_TRUE(pumpUntil([&] {
      Gtk::Widget* focus = world_.window().get_focus();
      return focus && (focus == &menu || focus->is_ancestor(menu));
    })) << account.type() << ": the focus is on "
        << (world_.window().get_focus() ? std::string(world_.window().get_focus()->get_name()) : "nothing");
    world_.modalHost().dismissAll();
    ASSERT_TRUE(pumpPending());
  }
}

TEST_F(HoldingSheetFormTest, ChoosingStocksShowsTheTickerFieldsAndTheHint) {
  open(broker());
  choose("asset_class", "Stocks");
  for (const char* label : {"Symbol / Ticker", "Name (optional)", "Quantity / Units", "Price (auto-filled)",
                            "Acquisition Date", "Tap to select"})
    EXPECT_TRUE(showsLabel(label)) << label;
  EXPECT_FALSE(showsLabel("Amount"));
  EXPECT_EQ("Symbol / Ticker", field("symbol").entry().get_accessible()->get_name());
  EXPECT_EQ("Acquisition Date: Tap to select",
            WidgetFinder::requireByName(panel(), "date_row").get_accessible()->get_name());

  // A second sheet is opened on top of the first. The helpers read the topmost modal, so they now
  // see the equity form.
  open(equity());
  EXPECT_EQ("e.g., 3.5 or -2.0", field("rate").entry().get_placeholder_text());
}

// Bonds keep the typed symbol. Cash clears it and sets the price to 1.0, and switching back to
// Stocks does not restore MSFT or 410.
TEST_F(HoldingSheetFormTest, AClassWithoutMarketPriceClearsTheSymbolAndCashSetsThePriceToOne) {
  open(broker());
  choose("asset_class", "Stocks");
  type("symbol", "MSFT");
  type("value", "410");
  choose("asset_class", "Bonds");
  EXPECT_EQ("MSFT", text("symbol")) << "bonds have a market price";
  choose("asset_class", "Cash");
  choose("asset_class", "Stocks");
  EXPECT_EQ("", text("symbol"));
  EXPECT_EQ("1.0", text("value"));
}

TEST_F(HoldingSheetFormTest, EditingALoanShowsItsCostBasisAndUpdateWords) {
  // For a loan the value field shows the cost basis, 12000.0, not the price 9100.5. The monthly
  // period selects toggle index 1, and the date shows as day/month/year, 5/3/2024.
  const auto loan = InvestmentHolding({.id = "l", .accountId = "c", .name = "Car loan", .assetClass = "loan",
                                       .units = 1, .price = 9100.5, .currency = "EUR", .costBasis = 12000,
                                       .appreciationRate = 4.5, .appreciationRatePeriod = "monthly",
                                       .acquisitionDate = localDate(2024, 3, 5)});
  open(credit(), loan);
  EXPECT_EQ("Edit Liability", WidgetFinder::labelText(sheet(), "sheet_title"));
  EXPECT_TRUE(showsLabel("Update Liability"));
  EXPECT_EQ("Car loan", text("name"));
  EXPECT_EQ("12000.0", text("value"));
  EXPECT_EQ("4.5", text("rate"));
  EXPECT_TRUE(showsLabel("5/3/2024"));
  auto& period = WidgetFinder::requireByName(panel(), "rate_period_1");
  EXPECT_TRUE(dynamic_cast<Gtk::ToggleButton&>(period).get_active()) << "Monthly";
}

TEST_F(HoldingSheetFormTest, EditingShowsTheNormalisedClassOrTheFirstOffered) {
  // With bonds removed from the offered classes, a stored "bonds" or an unknown class falls back
  // to the broker's first entry, Cash. Other stored forms map to menu names, such as crypto to
  // Cryptos and Private-Equity to Private Equity.
  assetClassesProvider.notifierIn(world_.container()).removeClass("bonds");
  struct Case {
    Account account;
    std::string stored, shown;
  };
  const std::vector<Case> cases{
      {broker(), "crypto", "Cryptos"},          {equity(), "Private-Equity", "Private Equity"},
      {equity(), "Real Estate", "Real Estate"}, {broker(), "bonds", "Cash"},
      {broker(), "gone", "Cash"},
  };
  for (const auto& c : cases) {
    open(c.account, InvestmentHolding({.id = "h", .accountId = c.account.id(), .symbol = "X", .name = "Old",
                                       .assetClass = c.stored, .units = 1, .price = 1, .currency = "EUR"}));
    EXPECT_EQ(c.shown, shownEntry("asset_class")) << c.stored;
    world_.modalHost().dismissAll();
    ASSERT_TRUE(pumpPending());
  }
}

TEST_F(HoldingSheetFormTest, AnEditedCurrencyOutsideTheMenuIsAddedShownAndKept) {
  const auto land = InvestmentHolding({.id = "z", .accountId = "e", .name = "Farm", .assetClass = "real_estate",
                                       .units = 1, .price = 5, .currency = "ZAR", .costBasis = 5,
                                       .appreciationRate = 2, .acquisitionDate = localDate(2025, 1, 1)});
  // The account and holding are seeded so that save updates a stored row in account e. The
  // currency is then read back from the database.
  world_.seedAccount(equity());
  world_.seedHolding(land);
  open(equity(), land);
  EXPECT_EQ("ZAR", shownEntry("currency"));
  type("name", "Farm land");
  save();
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ("ZAR", holdingsOf("e").at(0).currency());
}

TEST_F(HoldingSheetFormTest, TheRateToggleConvertsTheTypedRate) {
  open(equity());
  // Each step types a rate, or keeps the shown text when empty, then clicks period 0 (annual) or 1
  // (monthly). Annual to monthly divides by 12 to four places: 6 gives 0.5000 and 3.5 gives
  // 0.2917. Monthly to annual multiplies by 12 to two places: 0.5 gives 6.00 and 0.2917 gives
  // 3.50. Clicking the side already selected changes nothing, and a lone "-" is left as typed.
  const std::vector<std::tuple<std::string, std::size_t, std::string>> steps{
      {"6", 1, "0.5000"}, {"", 1, "0.5000"}, {"0.5", 0, "6.00"}, {"3.5", 1, "0.2917"},
      {"", 0, "3.50"},    {"-", 1, "-"},     {"", 0, "-"},
  };
  for (const auto& [typed, segment, want] : steps) {
    if (!typed.empty()) type("rate", typed);
    WidgetFinder::click(WidgetFinder::requireByName(panel(), "rate_period_" + std::to_string(segment)));
    EXPECT_EQ(want, text("rate")) << typed << " then " << segment;
  }
  type("rate", "6");
  WidgetFinder::click(WidgetFinder::requireByName(panel(), "rate_period_0"));
  EXPECT_EQ("6", text("rate")) << "the selected side again";
}

// The holding's 1995 date lies before the picker's 2000 start, so the range reaches back to it. OK
// is enabled on 1995-06-01 and 1999-12-31 but disabled on 1995-05-31. The test expects today to be
// 2026-12-14, so the next day is out of range.
TEST_F(HoldingSheetFormTest, ThePickerRunsFrom2000ToTodayAndHoldsAnEarlierStart) {
  const auto old = InvestmentHolding({.id = "o", .accountId = "e", .name = "Old flat", .assetClass = "real_estate",
                                      .units = 1, .price = 5, .currency = "EUR", .costBasis = 5,
                                      .appreciationRate = 2, .acquisitionDate = localDate(1995, 6, 1)});
  open(equity(), old);
  ASSERT_TRUE(WidgetFinder::activate(panel(), "date_row"));
  auto* picker = dynamic_cast<DatePickerDialog*>(world_.modalHost().topContent());
  ASSERT_NE(nullptr, picker);
  using std::chrono::local_days;
  EXPECT_EQ(local_days(std::chrono::year(1995) / 6 / 1), picker->shownDay());
  auto& ok = WidgetFinder::requireByName(*picker, "date_picker_ok");
  EXPECT_TRUE(ok.get_sensitive()) << "the initial day, before 2000";
  picker->showDay(local_days(std::chrono::year(1995) / 5 / 31));
  EXPECT_FALSE(ok.get_sensitive()) << "before the initial day";
  picker->showDay(local_days(std::chrono::year(1999) / 12 / 31));
  EXPECT_TRUE(ok.get_sensitive()) << "the range reaches back to the initial day";
  picker->showDay(local_days(std::chrono::year(2026) / 12 / 15));
  EXPECT_FALSE(ok.get_sensitive()) << "after today";
  picker->showDay(local_days(std::chrono::year(2026) / 12 / 14));
  EXPECT_TRUE(ok.get_sensitive());
  ASSERT_TRUE(WidgetFinder::activate(ok));
  // The chosen day is shown in day/month/year form.
  ASSERT_TRUE(pumpUntil([&] { return showsLabel("14/12/2026"); }));
}

// Tab from the name field must land on the units field, the next field in a broker's Cash form.
TEST_F(HoldingSheetFormTest, TabMovesFromFieldToFieldAndEscapeClosesTheSheet) {
  open(broker());
  auto& name = field("name").entry();
  name.grab_focus();
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Tab);
  ASSERT_TRUE(pumpUntil([&] { return field("units").entry().is_focus(); }));
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Escape);
  ASSERT_TRUE(waitUntilClosed());
}

TEST_F(HoldingSheetFormTest, AWideWindowKeepsTheSheetWhole) {
  // Shows the world again at 1000 pixels wide. The equity panel must fit within that width.
  world_.show(*Gtk::manage(new Gtk::Box()), 1000, 860);
  auto& panel = open(equity());
  type("name", "Beach house");
  type("value", "420000");
  type("rate", "2.5");
  ASSERT_TRUE(waitForNextFrame(world_.window()));
  saveScreenshot(world_.window(), "holding_sheet_real_estate_wide_light.png");
  EXPECT_LE(panel.get_allocated_width(), 1000);
  int minimum = 0;
  int natural = 0;
  // open returns the new credit panel on top. Its minimum width must fit the default window width
  // less 48 pixels.
  open(credit()).get_preferred_width(minimum, natural);
  EXPECT_LE(minimum, ScreenWorld::kDefaultWidth - 48) << "fits a narrow window beside the sheet's margins";
}

}  // namespace
}  // namespace vandrelle::testkit
