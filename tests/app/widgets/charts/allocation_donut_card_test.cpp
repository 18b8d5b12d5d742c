/*
 * Checks what the asset and debt allocation cards show for given records. It covers which classes
 * and debt kinds appear, their shares and amounts in the display currency, the compact and wide
 * layouts on either side of 420 pixels, the empty card, accessible names and history views.
 * Records go in through showCards or setInputs. History months and ranges come from the store that
 * the history fixture seeds, and they load asynchronously, so those tests pump until loading ends.
 */
#include "app/widgets/charts/allocation_donut_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/widgets/charts/allocation_chart_fixture.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::ScreenWorld;
using AllocationChartTest = testkit::AllocationChartTest;

TEST_F(AllocationChartTest, CheckingAccountIsAllCashAndNoDebt) {
  // A single checking account of 1,000 is all cash, so the asset card has one section at 100% and
  // the debt card has nothing to show.
  showCards({account("checking", "checking", 1000)}, {});
  EXPECT_EQ("Allocation by Asset Class", WidgetFinder::labelText(assets(), "chart_title"));
  EXPECT_EQ((std::vector<std::string>{"Cash"}), legendTexts(assets(), "legend_name"));
  EXPECT_EQ((std::vector<std::string>{"100%  (€1000)"}), legendTexts(assets(), "legend_figures"));
  EXPECT_EQ("Total Assets", WidgetFinder::labelText(assets(), "total_caption"));
  EXPECT_EQ("€1000", WidgetFinder::labelText(assets(), "total_amount"));
  ASSERT_EQ(1u, assets().donut().painter().sections().size());
  EXPECT_EQ("100%", assets().donut().painter().sections()[0].title);

  // An empty card shows only its empty text, with no title and no history button.
  EXPECT_TRUE(debts().empty());
  EXPECT_EQ("No debts found.", WidgetFinder::labelText(debts(), "empty_text"));
  EXPECT_TRUE(showing(debts(), "empty_text"));
  EXPECT_FALSE(showing(debts(), "chart_title")) << "the empty card has no header";
  EXPECT_FALSE(WidgetFinder::isShowing(debts().historyButton()));
}

TEST_F(AllocationChartTest, DebtsByKindLargestFirst) {
  showCards(someAccounts(), someHoldings());
  EXPECT_EQ("Debt Allocation", WidgetFinder::labelText(debts(), "chart_title"));
  // Largest first: 1,500 of 1,700 is 88.2% and 200 of 1,700 is 11.8%, each shown rounded with the
  // amount in brackets. The checking account's -200 appears as Overdraft.
  EXPECT_EQ((std::vector<std::string>{"Line of Credit", "Overdraft"}), legendTexts(debts(), "legend_name"));
  EXPECT_EQ((std::vector<std::string>{"88%  (€1500)", "12%  (€200)"}), legendTexts(debts(), "legend_figures"));
  EXPECT_EQ("€1700", WidgetFinder::labelText(debts(), "total_amount"));
  EXPECT_EQ("Total Debt", WidgetFinder::labelText(debts(), "total_caption"));
  EXPECT_EQ((std::vector<std::string>{"Stocks", "Art"}), legendTexts(assets(), "legend_name"))
      << "the broker account counts only through its holdings";
  // Shares use absolute amounts: 6,000 of 6,500 is 92.3% and 500 of 6,500 is 7.7%, while the
  // card's total nets them to 5,500.
  EXPECT_EQ((std::vector<std::string>{"92%  (€6000)", "8%  (€500)"}), legendTexts(assets(), "legend_figures"));
}

TEST_F(AllocationChartTest, CompactBelow420WideFrom420) {
  showCards(someAccounts(), someHoldings(), 419);
  // At 419 pixels the card is compact and 430 high. Layout settles after showing, so the test
  // pumps until the height is reached.
  ASSERT_TRUE(pumpUntil([&] { return assets().card().get_allocated_height() == 430; }));
  EXPECT_TRUE(assets().compact());
  EXPECT_TRUE(showing(assets(), "total_line"));
  EXPECT_FALSE(showing(assets(), "total_caption"));
  // Compact joins caption and total on one line, and 6,000 less the 500 of art gives 5,500.
  EXPECT_EQ("Total Assets · €5500", WidgetFinder::labelText(assets(), "total_line"));
  EXPECT_EQ("Total Debt · €1700", WidgetFinder::labelText(debts(), "total_line"));
  // The compact hole radius is 34, against 40 in the wide layout.
  EXPECT_DOUBLE_EQ(34, assets().donut().painter().holeRadius());
  int legendX = 0, legendY = 0;
  auto& legend = *WidgetFinder::findAllByName(assets(), "legend_row").front();
  // Coordinates are relative to the donut, so a y at or past its height puts the row below it.
  ASSERT_TRUE(legend.translate_coordinates(assets().donut(), 0, 0, legendX, legendY));
  EXPECT_GE(legendY, assets().donut().get_allocated_height()) << "the legend below the donut";

  // Showing the same page again at 420 switches it to wide without rebuilding the cards.
  world_.show(page(), 420, 1000);
  ASSERT_TRUE(pumpUntil([&] { return assets().card().get_allocated_height() == 320; }));
  EXPECT_EQ(320, debts().card().get_allocated_height());
  EXPECT_FALSE(showing(assets(), "total_line"));
  auto& caption = WidgetFinder::requireByName(assets(), "total_caption");
  auto& amount = WidgetFinder::requireByName(assets(), "total_amount");
  EXPECT_EQ("Total Assets", WidgetFinder::labelText(caption));
  EXPECT_EQ("€5500", WidgetFinder::labelText(amount));
  int captionX = 0, captionY = 0, amountX = 0, amountY = 0;
  ASSERT_TRUE(caption.translate_coordinates(assets(), 0, 0, captionX, captionY));
  ASSERT_TRUE(amount.translate_coordinates(assets(), 0, 0, amountX, amountY));
  EXPECT_LT(captionY, amountY) << "caption over amount";
  // Equal right edges mean the caption and the amount are right-aligned to each other.
  EXPECT_EQ(captionX + caption.get_allocated_width(), amountX + amount.get_allocated_width()) << "right-aligned";
  auto& wideLegend = *WidgetFinder::findAllByName(assets(), "legend_row").front();
  ASSERT_TRUE(wideLegend.translate_coordinates(assets().donut(), 0, 0, legendX, legendY));
  // An x at or past the donut's width puts the row to its right.
  EXPECT_GE(legendX, assets().donut().get_allocated_width()) << "the legend beside the donut";
  EXPECT_DOUBLE_EQ(40, assets().donut().painter().holeRadius());
}

TEST_F(AllocationChartTest, EmptyCards170Compact200Wide) {
  showCards({}, {}, 419);
  // Empty cards are 170 high when compact and 200 when wide.
  ASSERT_TRUE(pumpUntil([&] { return assets().card().get_allocated_height() == 170; }));
  EXPECT_EQ(170, debts().card().get_allocated_height());
  EXPECT_EQ("Add investment accounts or holdings to see allocation.", WidgetFinder::labelText(assets(), "empty_text"));
  EXPECT_TRUE(showing(assets(), "empty_text"));
  EXPECT_FALSE(showing(assets(), "chart_title"));
  world_.show(page(), 720, 1000);
  ASSERT_TRUE(pumpUntil([&] { return assets().card().get_allocated_height() == 200; }));
  EXPECT_EQ(200, debts().card().get_allocated_height());
}

TEST_F(AllocationChartTest, NewInputsRegroupAtOnce) {
  showCards({}, {});
  ASSERT_TRUE(assets().empty());
  for (AllocationDonutCard* card : {&assets(), &debts()})
    card->setInputs(someAccounts(), someHoldings(), "EUR", {{"EUR", 1.0}});
  EXPECT_TRUE(showing(assets(), "chart_title"));
  EXPECT_EQ((std::vector<std::string>{"Stocks", "Art"}), legendTexts(assets(), "legend_name"));
  ASSERT_TRUE(pumpUntil([&] { return debts().card().get_allocated_height() == 320; }));
}

TEST_F(AllocationChartTest, AmountsInTheDisplayCurrencyThroughTheRateMap) {
  showCards({}, {});
  Account dollars({.id = "usd", .name = "usd", .type = "savings", .balance = 125, .currency = "USD"});
  Account pounds({.id = "gbp", .name = "gbp", .type = "savings", .balance = 999, .currency = "GBP"});
  // Each amount is divided by its currency's rate: 125 USD / 1.25 = 100 EUR, which with the 100
  // EUR account gives 200. GBP has no entry in the map.
  assets().setInputs({dollars, pounds, account("eur", "checking", 100)}, {}, "EUR", {{"EUR", 1.0}, {"USD", 1.25}});
  EXPECT_EQ("€200", WidgetFinder::labelText(assets(), "total_amount")) << "pounds without a rate are left out";
  // With USD as the display currency and EUR at 0.8, 100 EUR / 0.8 = 125 USD.
  assets().setInputs({account("eur", "checking", 100)}, {}, "USD", {{"USD", 1.0}, {"EUR", 0.8}});
  EXPECT_EQ("$125", WidgetFinder::labelText(assets(), "total_amount"));
}

TEST_F(AllocationChartTest, AccessibleNamesForCardChartSectionsAndLegend) {
  showCards(someAccounts(), someHoldings());
  EXPECT_EQ("Asset allocation panel", std::string(assets().get_accessible()->get_name()));
  EXPECT_EQ("Debt allocation panel", std::string(debts().get_accessible()->get_name()));
  auto chart = debts().donut().get_accessible();
  EXPECT_EQ("Debt allocation chart", std::string(chart->get_name()));
  // ATK's C calls take a non-const object, hence the cast on the wrapper's object.
  auto* atkChart = const_cast<AtkObject*>(chart->gobj());
  EXPECT_EQ(ATK_ROLE_CHART, atk_object_get_role(atkChart));
  ASSERT_EQ(2, atk_object_get_n_accessible_children(atkChart));
  std::vector<std::string> sections;
  for (int i = 0; i < 2; ++i) {
    // atk_object_ref_accessible_child returns a new reference, which is released right after the
    // name is read.
    AtkObject* section = atk_object_ref_accessible_child(atkChart, i);
    sections.push_back(atk_object_get_name(section));
    g_object_unref(section);
  }
  // Section names carry the kind and the share; the legend rows below add the amount as well.
  EXPECT_EQ((std::vector<std::string>{"Line of Credit 88%", "Overdraft 12%"}), sections);
  std::vector<std::string> rows;
  for (Gtk::Widget* row : WidgetFinder::findAllByName(debts(), "legend_row"))
    rows.push_back(row->get_accessible()->get_name());
  EXPECT_EQ((std::vector<std::string>{"Line of Credit 88%  (€1500)", "Overdraft 12%  (€200)"}), rows);
  EXPECT_EQ("Asset allocation chart", std::string(assets().donut().get_accessible()->get_name()));
}

TEST_F(AllocationChartTest, HistoryMonthWithoutRecordsShowsTheEmptyCardWithoutHeaderUntilBuiltAnew) {
  showCards(someAccounts(), someHoldings());
  // This month key has no seeded records. showHistory starts an asynchronous load, so the card
  // reports loading and shows its spinner at once.
  assets().showHistory("2026-10");
  EXPECT_TRUE(assets().loading());
  EXPECT_TRUE(showing(assets(), "chart_spinner"));
  EXPECT_EQ("Allocation by Asset Class", WidgetFinder::labelText(assets(), "chart_title"))
      << "the title waits for the result";
  ASSERT_TRUE(pumpUntil([&] { return !assets().loading(); }));
  // After the load the key is kept, and the card shows the month's empty result.
  EXPECT_EQ(std::optional<std::string>("2026-10"), assets().historyKey());
  EXPECT_TRUE(assets().empty()) << "the store holds no account in October";
  EXPECT_TRUE(showing(assets(), "empty_text"));
  EXPECT_FALSE(showing(assets(), "chart_title"));
  EXPECT_FALSE(showing(assets(), "history_title"));
  EXPECT_FALSE(WidgetFinder::isShowing(assets().historyButton())) << "no way back to live on this card";
  ASSERT_TRUE(pumpUntil([&] { return assets().card().get_allocated_height() == 200; }));

  // New live inputs go to this card only, and it stays on its history month and stays empty.
  assets().setInputs(someAccounts(), someHoldings(), "EUR", {{"EUR", 1.0}});
  EXPECT_TRUE(assets().empty()) << "new inputs keep the history choice";
  EXPECT_EQ((std::vector<std::string>{"Line of Credit", "Overdraft"}), legendTexts(debts(), "legend_name"))
      << "the other card stays live";

  // showCards builds a new page with new cards, and these start without a history key.
  showCards(someAccounts(), someHoldings());
  EXPECT_EQ(std::nullopt, assets().historyKey()) << "a card built anew starts live";
  EXPECT_EQ((std::vector<std::string>{"Stocks", "Art"}), legendTexts(assets(), "legend_name"));
}

// December is the series' only month, so every range averages it alone.
class AllocationChartHistoryTest : public testkit::AllocationChartTest {
 protected:
  // Seeds a default account, a line of credit and a broker account, with a salary, a purchase and
  // a deposit in one month and a stocks holding of 1,000.
  AllocationChartHistoryTest() {
    world_.seedAccount(ScreenWorld::account("cash"));
    world_.seedAccount(ScreenWorld::account("credit", "EUR", "line_of_credit"));
    world_.seedAccount(ScreenWorld::account("broker", "EUR", "broker"));
    world_.seedTransactions({
        ScreenWorld::transaction("salary", "cash", 1200, true, "Salary", "EUR", localDate(2026, 12, 3)),
        ScreenWorld::transaction("sofa", "credit", 300, false, "Shopping", "EUR", localDate(2026, 12, 4)),
        ScreenWorld::transaction("deposit", "broker", 800, true, "Salary", "EUR", localDate(2026, 12, 5)),
    });
    world_.seedHolding(holding("shares", "broker", "stocks", 1000));
  }
};

TEST_F(AllocationChartHistoryTest, RangeAveragesShowUnderTheirKeyAndLiveComesBack) {
  // The live input is a checking account of 50, so the history views can be told apart from live.
  showCards({account("live", "checking", 50)}, {});
  ASSERT_TRUE(pumpUntil([&] { return assets().historyButton().offered(); }));
  for (AllocationDonutCard* card : {&assets(), &debts()}) {
    // last_6m is a range key, and with a single month in the series its average equals that
    // month's figures.
    card->showHistory("last_6m");
    ASSERT_TRUE(pumpUntil([&] { return !card->loading(); }));
    EXPECT_EQ("History: last_6m", WidgetFinder::labelText(*card, "history_title"));
    EXPECT_TRUE(showing(*card, "history_title"));
    EXPECT_FALSE(showing(*card, "chart_title"));
  }
  EXPECT_EQ((std::vector<std::string>{"Cash", "Stocks"}), legendTexts(assets(), "legend_name"))
      << "the broker account counts through its holding only";
  // The salary gives cash 1,200 and the shares 1,000, 2,200 in all. 1,200 / 2,200 = 54.5%, which
  // rounds to 55%. The broker's deposit of 800 is not counted.
  EXPECT_EQ((std::vector<std::string>{"55%  (€1200)", "45%  (€1000)"}), legendTexts(assets(), "legend_figures"));
  EXPECT_EQ("€2200", WidgetFinder::labelText(assets(), "total_amount"));
  EXPECT_EQ((std::vector<std::string>{"Line of Credit"}), legendTexts(debts(), "legend_name"));
  // The sofa bought on the line of credit is its only debt, 300.
  EXPECT_EQ("€300", WidgetFinder::labelText(debts(), "total_amount"));

  assets().historyButton().openMenu();
  // The LIVE entry switches back without a load, so the live 50 shows at once.
  ASSERT_TRUE(WidgetFinder::activate(assets().historyButton().menu(), "history_entry_LIVE"));
  EXPECT_EQ(std::nullopt, assets().historyKey());
  EXPECT_FALSE(assets().loading());
  EXPECT_EQ((std::vector<std::string>{"Cash"}), legendTexts(assets(), "legend_name"));
  EXPECT_EQ("€50", WidgetFinder::labelText(assets(), "total_amount"));
}

TEST_F(AllocationChartHistoryTest, AMonthShowsItsRecordsAsTheyStood) {
  showCards({account("live", "checking", 50)}, {});
  // A single month key shows that month's records as they stood, here the same figures as the
  // range.
  assets().showHistory("2026-12");
  ASSERT_TRUE(pumpUntil([&] { return !assets().loading(); }));
  EXPECT_EQ("History: 2026-12", WidgetFinder::labelText(assets(), "history_title"));
  EXPECT_EQ((std::vector<std::string>{"Cash", "Stocks"}), legendTexts(assets(), "legend_name"));
  EXPECT_EQ("€2200", WidgetFinder::labelText(assets(), "total_amount"));

  // A month before any seeded transaction.
  assets().showHistory("2026-11");
  ASSERT_TRUE(pumpUntil([&] { return !assets().loading(); }));
  EXPECT_EQ("History: 2026-11", WidgetFinder::labelText(assets(), "history_title"));
  // In November the salary and the deposit had not come, and the shares had
  // no snapshot: the broker account counts by its balance then, its
  // holding's 1,000 less the deposit of 800.
  EXPECT_EQ((std::vector<std::string>{"100%  (€200)"}), legendTexts(assets(), "legend_figures"));
  EXPECT_EQ((std::vector<std::string>{"Cash"}), legendTexts(assets(), "legend_name"));
}

}  // namespace
}  // namespace vandrelle
